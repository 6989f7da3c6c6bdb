// The JSON blobs the game keeps in its key-value store, read back as the
// models read them at start-up: one text under every blob key, then each
// model that owns a blob is made and initialised in a small architecture of
// its own, and the ad counts and the unlock map are loaded as their owners
// load them. A blob that cannot be read must give the model's default (and
// be kept aside), never a crash.
#include <memory>
#include <string>
#include <string_view>

#include "app/user_model.h"
#include "config/config_model.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "fuzz/fuzz_support.h"
#include "garage/data/truck_model.h"
#include "hall/guide_model.h"
#include "liveops/free_pack_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "services/ad_sdk.h"

namespace {

using namespace Tavol::Common;

class BlobWorld final : public Tavol::Framework::ArchitectureBase {
public:
    BlobWorld() {
        Init();
        InitPending();
    }
    ~BlobWorld() override { Tavol::Framework::Timer::RemoveAll(); }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<StorageUtility>());
        RegisterUtility(std::make_shared<Tavol::Framework::TimeUtility>());
        RegisterModel(std::make_shared<ConfigModel>());
        RegisterModel(std::make_shared<LevelModel>());
        RegisterModel(std::make_shared<GameDataModel>());
        RegisterModel(std::make_shared<GuideModel>());
        RegisterModel(std::make_shared<TruckModel>());
        RegisterModel(std::make_shared<FreePackModel>());
        RegisterModel(std::make_shared<NutsTreasureModel>());
    }
};

constexpr std::string_view kBlobKeys[] = {
    ConfigModel::kAdsConfigKey,
    ConfigModel::kCommonConfigKey,
    LevelModel::kEnterLevelDicKey,
    LevelModel::kPropUseThisLevelDicKey,
    GameDataModel::kPropDicKey,
    GameDataModel::kPropCatchDicKey,
    GuideModel::COMPLETE_GUIDE_MAP,
    TruckConst::TruckPerVehicleDatasDic,
    TruckConst::TruckAssetUrlDic,
    FreePackModel::FREE_PACK_REWARD_CONFIG,
    NutsTreasureModel::NUTS_TREASURE_STORAGE_CONFIG,
    UserModel::kUnlockDicKey,
    AdSdkManager::kAdTypeCountKey,
    AdSdkManager::kAdLocationCountKey,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzSupport::Text(data, size);
    Engine::SetPrefs(nullptr);  // a fresh store in memory
    for (std::string_view key : kBlobKeys) Engine::Prefs().SetString(key, text);
    {
        BlobWorld world;
    }
    try {
        UnlockDicFromJson(text);
    } catch (const Tavol::Framework::JsonError&) {
        // UserModel keeps the text aside and starts from an empty map
    }
    AdSdkManager::Instance()->OnSingletonInit();
    return 0;
}
