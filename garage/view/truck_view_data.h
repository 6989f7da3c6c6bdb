#pragma once
// Authored data of a vehicle template: each part's scene object with its
// fly-in start, each lift item's two poses, and the two dictionaries that key
// them by id. A dictionary's stored form is its pair list (authored order);
// the map is rebuilt from the list after loading, the first pair of a key
// winning (later duplicates stay in the list, unused).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace Tavol::Common {

struct TruckPartViewData {
    Engine::Handle<Engine::GameObject> partObj;
    glm::vec3 installAniStartPos{0.0f};
};

struct TruckLiftItem {
    Engine::Handle<Engine::GameObject> ctn_liftItem;
    glm::vec3 defaultPos{0.0f};
    glm::vec3 defaultRotation{0.0f};
    glm::vec3 defaultScale{1.0f};
    glm::vec3 maxPos{0.0f};
    glm::vec3 maxRotation{0.0f};
    glm::vec3 maxScale{1.0f};
};

template <class V>
struct SerializableKeyValuePairOf {
    std::string Key;
    V Value;
};
using SerializableKeyValuePair = SerializableKeyValuePairOf<TruckPartViewData>;
using SerializableKeyTruckLiftValuePair = SerializableKeyValuePairOf<TruckLiftItem>;

template <class V>
class SerializableDictionaryOf {
public:
    std::vector<SerializableKeyValuePairOf<V>> keyValuePairs;
    std::map<std::string, V> dictionary;

    // Rebuilds the map from the pair list (the first pair of a key wins).
    void OnAfterDeserialize() {
        dictionary.clear();
        for (const auto& pair : keyValuePairs) dictionary.emplace(pair.Key, pair.Value);
    }
    void OnBeforeSerialize() {}
    // A present key changes nothing.
    void Add(const std::string& key, V value) {
        if (dictionary.count(key)) return;
        dictionary.emplace(key, value);
        keyValuePairs.push_back({key, std::move(value)});
    }
    bool TryGetValue(const std::string& key, V& value) const {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return false;
        value = it->second;
        return true;
    }
    const V* Find(const std::string& key) const {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? nullptr : &it->second;
    }
    std::map<std::string, V>& ToDictionary() { return dictionary; }
};
using SerializableTruckPartViewDataDictionary = SerializableDictionaryOf<TruckPartViewData>;
using SerializableTruckLiftDictionary = SerializableDictionaryOf<TruckLiftItem>;

// A sample holder of one part dictionary; no behaviour.
class Example : public Engine::Component {
public:
    SerializableTruckPartViewDataDictionary myDictionary;
};

}  // namespace Tavol::Common
