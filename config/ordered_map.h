#pragma once
// A map that walks its entries in insertion order, as the tables' readers
// expect (a spin slot's prize is its first reward entry; a season pass walks
// its levels in file order). Lookups are linear while the map is small, which
// is the common case for reward maps, and hashed once it grows.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cfg {

template <typename K, typename V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds the entry at the end; false (and no change) when the key is present.
    bool Insert(K key, V value) {
        if (Find(key)) return false;
        mEntries.emplace_back(std::move(key), std::move(value));
        if (!mIndex.empty()) {
            mIndex.emplace(mEntries.back().first, mEntries.size() - 1);
        } else if (mEntries.size() > kLinearLimit) {
            for (std::size_t i = 0; i < mEntries.size(); ++i) mIndex.emplace(mEntries[i].first, i);
        }
        return true;
    }

    // The value under key, or nullptr. Valid until the next Insert.
    const V* Find(const K& key) const {
        if (!mIndex.empty()) {
            auto it = mIndex.find(key);
            return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
        }
        for (const auto& entry : mEntries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    const value_type& front() const { return mEntries.front(); }

    void Reserve(std::size_t n) { mEntries.reserve(n); }

private:
    static constexpr std::size_t kLinearLimit = 8;
    std::vector<value_type> mEntries;
    std::unordered_map<K, std::size_t> mIndex;  // empty while the map is small
};

}  // namespace cfg
