#pragma once
// TruckOrderedMap: the garage's progress maps, keyed by vehicle or step id,
// walking their entries in insertion order. The stored JSON writes the
// members in that order, and "the last step bought" is the entry added last,
// so neither may be sorted by key. Lookups are linear: a vehicle has a few
// dozen steps at most.
//
// JSON: an object whose member names are the keys in decimal ("1", "12");
// reading accepts only decimal integer names and keeps the file's order.
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/json_utils.h"

namespace Tavol::Common {

template <typename V>
class TruckOrderedMap {
public:
    using value_type = std::pair<int, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    TruckOrderedMap() = default;
    TruckOrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) (*this)[entry.first] = entry.second;
    }

    // The value under key, added at the end (default-made) when missing.
    V& operator[](int key) {
        if (V* found = Find(key)) return *found;
        mEntries.emplace_back(key, V{});
        return mEntries.back().second;
    }
    V* Find(int key) {
        auto it = std::find_if(mEntries.begin(), mEntries.end(), [key](const value_type& e) { return e.first == key; });
        return it == mEntries.end() ? nullptr : &it->second;
    }
    const V* Find(int key) const { return const_cast<TruckOrderedMap*>(this)->Find(key); }
    // The value under key; std::out_of_range when it is absent.
    const V& at(int key) const {
        if (const V* found = Find(key)) return *found;
        throw std::out_of_range("no entry " + std::to_string(key));
    }
    V& at(int key) { return const_cast<V&>(static_cast<const TruckOrderedMap&>(*this).at(key)); }
    bool ContainsKey(int key) const { return Find(key) != nullptr; }
    size_t count(int key) const { return ContainsKey(key) ? 1 : 0; }
    // False when the key is absent.
    bool Remove(int key) {
        auto it = std::find_if(mEntries.begin(), mEntries.end(), [key](const value_type& e) { return e.first == key; });
        if (it == mEntries.end()) return false;
        mEntries.erase(it);
        return true;
    }
    void clear() { mEntries.clear(); }

    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    // The entry added last; the map must not be empty.
    const value_type& back() const { return mEntries.back(); }

    bool operator==(const TruckOrderedMap& other) const = default;

private:
    std::vector<value_type> mEntries;
};

template <typename V>
void to_json(Tavol::Framework::Json& json, const TruckOrderedMap<V>& map) {
    json = Tavol::Framework::Json::object();
    for (const auto& [key, value] : map) json[std::to_string(key)] = Tavol::Framework::JsonUtils::WriteValue(value);
}

template <typename V>
void from_json(const Tavol::Framework::Json& json, TruckOrderedMap<V>& map) {
    map.clear();
    if (json.is_null()) return;
    if (!json.is_object()) throw Tavol::Framework::JsonError("expected an object keyed by id, got " +
                                                            std::string(json.type_name()));
    for (const auto& [name, item] : json.items()) {
        int key = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), key);
        if (name.empty() || ec != std::errc() || end != name.data() + name.size()) {
            throw Tavol::Framework::JsonError("the member name \"" + name + "\" is not an id");
        }
        if (map.ContainsKey(key)) throw Tavol::Framework::JsonError("the id " + name + " appears twice");
        Tavol::Framework::JsonUtils::ReadValue(item, map[key]);
    }
}

}  // namespace Tavol::Common
