/*
 * Passes typed values to and from the key-value store. Before it reads, each load has
 * CheckStoredType compare the kind held under the key with the one it is about to ask for.
 */
#include "framework/storage_utility.h"

namespace Tavol::Common {

using Tavol::Framework::CheckStoredType;
using StoreType = Engine::KeyValueStore::Type;

Tavol::Framework::IArchitecture* StorageUtility::GetArchitecture() const {
    // Calling an empty std::function throws, so it is tested first.
    return mArchitecture ? mArchitecture() : nullptr;
}

void StorageUtility::SaveInt(std::string_view key, int value) { Engine::Prefs().SetInt(key, value); }

int StorageUtility::LoadInt(std::string_view key, int defaultValue) {
    // Comes before the read so that a value of another kind is logged and backed up while it is
    // still there, before a later save replaces it.
    CheckStoredType(key, StoreType::Int);
    return Engine::Prefs().GetInt(key, defaultValue);
}

void StorageUtility::SaveString(std::string_view key, std::string_view value) { Engine::Prefs().SetString(key, value); }

std::string StorageUtility::LoadString(std::string_view key, std::string_view value) {
    CheckStoredType(key, StoreType::String);
    return Engine::Prefs().GetString(key, value);
}

void StorageUtility::SaveFloat(std::string_view key, float value) { Engine::Prefs().SetFloat(key, value); }

float StorageUtility::LoadFloat(std::string_view key, float value) {
    CheckStoredType(key, StoreType::Float);
    return Engine::Prefs().GetFloat(key, value);
}

void StorageUtility::SaveBool(std::string_view key, bool value) { Engine::Prefs().SetInt(key, value ? 1 : 0); }

bool StorageUtility::LoadBool(std::string_view key, bool value) {
    CheckStoredType(key, StoreType::Int);
    return Engine::Prefs().GetInt(key, value ? 1 : 0) == 1;
}

}  // namespace Tavol::Common
