#pragma once
// The tables the panel manager keeps its open panels in: UIKitTable<T>, a
// collection whose add, remove, clear and dispose go through hooks, and
// UIKitTableIndex<TKey, TDataItem>, an index of items by a key computed from
// each item. The index keeps its keys in the order they first came and each
// key's items in the order they were added; its lists come from ListPool.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/list_pool.h"

namespace Tavol::Framework {

template <typename T>
class UIKitTable {
public:
    virtual ~UIKitTable() = default;

    void Add(const T& item) { OnAdd(item); }
    void Remove(const T& item) { OnRemove(item); }
    void Clear() { OnClear(); }
    void Dispose() { OnDispose(); }
    // Every item, in the table's own order.
    std::vector<T> Items() { return GetEnumerator(); }

protected:
    virtual void OnAdd(const T& item) = 0;
    virtual void OnRemove(const T& item) = 0;
    virtual void OnClear() = 0;
    virtual std::vector<T> GetEnumerator() = 0;
    virtual void OnDispose() = 0;
};

template <typename TKey, typename TDataItem>
class UIKitTableIndex {
public:
    using List = std::unique_ptr<std::vector<TDataItem>>;
    using Entries = std::vector<std::pair<TKey, List>>;

    explicit UIKitTableIndex(std::function<TKey(const TDataItem&)> getKeyByDataItem)
        : mGetKeyByDataItem(std::move(getKeyByDataItem)) {}
    // The lists are freed, not pooled: an index may outlive the pool at exit.
    ~UIKitTableIndex() = default;
    UIKitTableIndex(const UIKitTableIndex&) = delete;
    UIKitTableIndex& operator=(const UIKitTableIndex&) = delete;

    // Key -> list of items, keys in the order they first came.
    const Entries& Dictionary() const { return mEntries; }

    // Appends the item to its key's list, making the entry for a new key.
    void Add(const TDataItem& item) {
        const TKey key = mGetKeyByDataItem(item);
        auto found = mSlots.find(key);
        if (found == mSlots.end()) {
            found = mSlots.emplace(key, mEntries.size()).first;
            mEntries.emplace_back(key, ListPool<TDataItem>::Get());
        }
        mEntries[found->second].second->push_back(item);
    }
    // Removes the item from its key's list; the list stays, even empty.
    // Throws std::out_of_range when the item's key has no entry.
    void Remove(const TDataItem& item) {
        const TKey key = mGetKeyByDataItem(item);
        auto found = mSlots.find(key);
        if (found == mSlots.end()) throw std::out_of_range("UIKitTableIndex: no entry for the item's key");
        std::vector<TDataItem>& list = *mEntries[found->second].second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item) {
                list.erase(it);
                return;
            }
        }
    }
    // The key's items; empty for a key without an entry.
    const std::vector<TDataItem>& Get(const TKey& key) const {
        static const std::vector<TDataItem> none;
        auto found = mSlots.find(key);
        return found == mSlots.end() ? none : *mEntries[found->second].second;
    }
    // The key's list to change in place (dropping gone items), or null.
    std::vector<TDataItem>* Find(const TKey& key) {
        auto found = mSlots.find(key);
        return found == mSlots.end() ? nullptr : mEntries[found->second].second.get();
    }
    bool Contains(const TKey& key) const { return mSlots.count(key) > 0; }
    // Empties every list, then removes every entry (the lists do not go back to the pool).
    void Clear() {
        for (auto& [key, list] : mEntries) list->clear();
        mEntries.clear();
        mSlots.clear();
    }
    // Hands every list back to the pool and removes every entry.
    void Dispose() {
        for (auto& [key, list] : mEntries) ListPool<TDataItem>::Release(std::move(list));
        mEntries.clear();
        mSlots.clear();
    }

private:
    std::function<TKey(const TDataItem&)> mGetKeyByDataItem;
    Entries mEntries;
    std::unordered_map<TKey, size_t> mSlots;
};

}  // namespace Tavol::Framework
