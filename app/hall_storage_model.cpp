/*
 * Loads and saves the consent flag through the architecture's storage utility, or through the
 * model's own when there is no architecture or none is registered.
 */
#include "app/hall_storage_model.h"

#include "engine/platform/kv_store.h"

namespace Tavol::Common {

StorageUtility& HallStorageModel::Storage() {
    StorageUtility* registered = GetArchitecture() ? GetUtility<StorageUtility>() : nullptr;
    return registered ? *registered : mOwnStorage;
}

bool HallStorageModel::LoadPrivacyCheck(bool defaultValue) {
    // Asks the preference store directly, so a missing key returns before Storage() is used.
    if (!Engine::Prefs().HasKey(kPrivacyCheckKey)) return defaultValue;
    return Storage().LoadBool(kPrivacyCheckKey, defaultValue);
}

void HallStorageModel::SavePrivacyCheck(bool value) { Storage().SaveBool(kPrivacyCheckKey, value); }

}  // namespace Tavol::Common
