#pragma once
// A key-value store for tests that records every write, so a test can tell
// "wrote the same value again" from "wrote nothing". Install it with
// RecordingPrefs::Install(); the fixture restores an in-memory store after.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/kv_store.h"

namespace Tavol::Testing {

class RecordingPrefs final : public Engine::KeyValueStore {
public:
    using Value = std::variant<int32_t, float, std::string>;
    struct Write {
        std::string key;
        Value value;
    };

    // Installs a fresh recording store as Engine::Prefs() and returns it.
    static RecordingPrefs& Install() {
        auto store = std::make_unique<RecordingPrefs>();
        RecordingPrefs& ref = *store;
        Engine::SetPrefs(std::move(store));
        return ref;
    }

    // Puts a value in without recording it (the state "left by an earlier run").
    void Seed(std::string key, Value value) { mValues[std::move(key)] = std::move(value); }
    std::vector<Write> WritesTo(std::string_view key) const {
        std::vector<Write> result;
        for (const Write& w : writes) {
            if (w.key == key) result.push_back(w);
        }
        return result;
    }

    std::vector<Write> writes;

    bool HasKey(std::string_view key) const override { return mValues.count(std::string(key)) != 0; }
    Type TypeOf(std::string_view key) const override {
        auto it = mValues.find(std::string(key));
        if (it == mValues.end()) return Type::None;
        if (std::holds_alternative<int32_t>(it->second)) return Type::Int;
        if (std::holds_alternative<float>(it->second)) return Type::Float;
        return Type::String;
    }
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override { return Get(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override { return Get(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return Get(key, std::string(defaultValue));
    }
    void SetInt(std::string_view key, int32_t value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }
    void DeleteKey(std::string_view key) override { mValues.erase(std::string(key)); }
    void DeleteAll() override { mValues.clear(); }
    bool Commit() override { return true; }
    size_t DirtyCount() const override { return 0; }

private:
    template <typename T>
    T Get(std::string_view key, T defaultValue) const {
        auto it = mValues.find(std::string(key));
        if (it == mValues.end() || !std::holds_alternative<T>(it->second)) return defaultValue;
        return std::get<T>(it->second);
    }
    void Set(std::string_view key, Value value) {
        writes.push_back({std::string(key), value});
        mValues[std::string(key)] = std::move(value);
    }

    std::map<std::string, Value> mValues;
};

}  // namespace Tavol::Testing
