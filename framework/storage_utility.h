#pragma once
// The models' face of the key-value store (Engine::Prefs()) for plain values
// and JSON blobs. Registered in the architecture as a utility and reached with
// GetUtility<StorageUtility>(); it keeps no state of its own.
//
// Bools are stored as int 1/0 and read true exactly when the int is 1. A JSON
// blob is a record's JSON text (json_utils.h) under one key; the model writes
// the whole blob again after each change it makes. A blob that does not parse
// does not stop the model that loads it: the failure is logged, the text kept
// under "<key>.corrupt" (see stored_property.h), and the default returned;
// so is a value of another kind than the load asks for.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/kv_store.h"
#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

class StorageUtility : public Tavol::Framework::IUtility {
public:
    // `architecture` answers the game's architecture (the game passes
    // GameArchitecture::Interface); without one GetArchitecture is null.
    explicit StorageUtility(std::function<Tavol::Framework::IArchitecture*()> architecture = {})
        : mArchitecture(std::move(architecture)) {}

    Tavol::Framework::IArchitecture* GetArchitecture() const;

    void SaveInt(std::string_view key, int value);
    int LoadInt(std::string_view key, int defaultValue);
    void SaveString(std::string_view key, std::string_view value);
    std::string LoadString(std::string_view key, std::string_view value);
    void SaveFloat(std::string_view key, float value);
    float LoadFloat(std::string_view key, float value);
    void SaveBool(std::string_view key, bool value);
    bool LoadBool(std::string_view key, bool value);

    template <typename T>
    void SaveJson(std::string_view key, const T& jsonObj) {
        Engine::Prefs().SetString(key, Tavol::Framework::JsonUtils::ToJson(jsonObj));
    }

    // The record stored under key; defaultObject when the key is absent, holds
    // empty text or holds text that does not parse as a T.
    template <typename T>
    T LoadJson(std::string_view key, T defaultObject) {
        if (!Tavol::Framework::CheckStoredType(key, Engine::KeyValueStore::Type::String)) return defaultObject;
        const std::string text = Engine::Prefs().GetString(key, {});
        if (text.empty()) return defaultObject;
        try {
            return Tavol::Framework::JsonUtils::FormJson<T>(text, "the stored value " + std::string(key));
        } catch (const Tavol::Framework::JsonError& e) {
            Tavol::Framework::KeepCorruptStoredText(key, text, e.what());
            return defaultObject;
        }
    }

private:
    std::function<Tavol::Framework::IArchitecture*()> mArchitecture;
};

}  // namespace Tavol::Common
