#pragma once
// A cache of reusable objects filed under a sign (the vehicle install effect
// keeps its effect objects here), plus single values under a key and spare
// lists filed under their item type. One shared instance; frame-loop only.
//
// Objects are held as GameSimplePool::Item, a shared object of any type that
// compares by identity and can be read back as its own type.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tavol::Framework {

class GameSimplePool {
public:
    class Item {
    public:
        Item() = default;
        template <typename T>
        Item(std::shared_ptr<T> object)  // NOLINT(google-explicit-constructor): any shared object is an item
            : mObject(std::move(object)), mType(mObject ? &typeid(T) : nullptr) {}

        // The object as T, or null when it is another kind (or none).
        template <typename T>
        std::shared_ptr<T> As() const {
            if (!mType || *mType != typeid(T)) return nullptr;
            return std::static_pointer_cast<T>(mObject);
        }
        explicit operator bool() const { return static_cast<bool>(mObject); }
        friend bool operator==(const Item& a, const Item& b) { return a.mObject == b.mObject; }

    private:
        std::shared_ptr<void> mObject;
        const std::type_info* mType = nullptr;
    };

    static GameSimplePool& Instance();

    // ---- objects by sign ---------------------------------------------------
    // Takes the object cached last under sign; empty when there is none.
    Item GetItem(const std::string& sign);
    // Appends the item under sign; an item already there is not added again (logged).
    void CacheItem(const std::string& sign, Item item);
    // The list of sign itself, or null.
    std::vector<Item>* GetItems(const std::string& sign);
    bool CheckItemHasCache(const std::string& sign, const Item& item) const;
    // Calls clearFunc once per object cached under key, then empties that list.
    void ClearOnePool(const std::string& key, const std::function<void()>& clearFunc);

    // ---- single values by key ----------------------------------------------
    Item GetCacheVale(const std::string& key) const;
    void SetCacheValue(const std::string& key, Item value);
    // Empties the signs and the values.
    void ClearAllCache();

    // ---- spare lists by item type ------------------------------------------
    // Clears the list and caches it under its item type.
    template <typename T>
    void CacheOneList(std::shared_ptr<std::vector<T>> list) {
        if (!list) return;
        list->clear();
        CacheItem(ListSign<T>(), Item(std::move(list)));
    }
    // Caches every list of the map, then clears the map.
    template <typename Map>
    void cacheDicChildList(Map& dic) {
        for (auto& [key, list] : dic) CacheOneList(list);
        dic.clear();
    }
    // Caches every list of the group, then clears the group.
    template <typename T>
    void cacheGroupChildList(std::vector<std::shared_ptr<std::vector<T>>>& groupList) {
        for (auto& list : groupList) CacheOneList(list);
        groupList.clear();
    }
    // A cached list of T, or a new one. A cached object of another kind is dropped.
    template <typename T>
    std::shared_ptr<std::vector<T>> getOrCreateOneList() {
        if (auto list = GetItem(ListSign<T>()).template As<std::vector<T>>()) return list;
        return std::make_shared<std::vector<T>>();
    }

private:
    template <typename T>
    static std::string ListSign() {
        return typeid(std::vector<T>).name();
    }

    std::unordered_map<std::string, std::vector<Item>> _pools;
    std::unordered_map<std::string, Item> _cacheValue;
};

}  // namespace Tavol::Framework
