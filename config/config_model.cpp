/*
 * Reads the ad strategy and feature switches from storage when the model initialises, while three
 * commands fill in the version config and the four variant sets. The sets are read from config
 * files through LoadSet, and SetOfVariant hands them out by number.
 */
#include "config/config_model.h"

#include "config/config_utillity.h"

namespace Tavol::Common {
namespace {

// Takes the name from the static kFileName because no object exists yet to ask for FileName().
template <typename T>
std::shared_ptr<T> LoadSet() {
    return std::make_shared<T>(ConfigUtillity::LoadConfig<T>(std::string(T::kFileName)));
}

}  // namespace

// Falls back to the model's own storage while no shared utility is set, so callers need no null
// test.
StorageUtility& ConfigModel::Storage() { return mStorageUtility ? *mStorageUtility : mOwnStorage; }

void ConfigModel::OnInit() {
    // Must come before the two loads, which reach the utility through Storage().
    mStorageUtility = GetUtility<StorageUtility>();
    AdsConfig = Storage().LoadJson(kAdsConfigKey, AppConfig::AdsConfigDefault);
    CommonConfig = Storage().LoadJson(kCommonConfigKey, AppConfig::CommonConfig);
}

void ConfigModel::SaveAdsConfig() { Storage().SaveJson(kAdsConfigKey, AdsConfig); }
void ConfigModel::SaveCommonConfig() { Storage().SaveJson(kCommonConfigKey, CommonConfig); }

std::shared_ptr<const BoardPuzzleCommonConfig> ConfigModel::SetOfVariant(int variant) const {
    // Inside the model these names mean its members, not the types of the same name.
    switch (variant) {
        case 1: return BoardPuzzleCommonConfigA;
        case 2: return BoardPuzzleCommonConfigB;
        case 3: return BoardPuzzleCommonConfigC;
        case 4: return BoardPuzzleCommonConfigD;
        default: return nullptr;
    }
}

void LoadVersionConfigCommand::HandleModelData() {
    GetModel<ConfigModel>()->Version = ConfigUtillity::LoadVersionConfig();
}

void InitBoardPuzzleCommonConfigCommand::HandleModelData() {
    ConfigModel* model = GetModel<ConfigModel>();
    model->BoardPuzzleCommonConfigA = LoadSet<BoardPuzzleCommonConfigA>();
    model->BoardPuzzleCommonConfigB = LoadSet<BoardPuzzleCommonConfigB>();
    model->BoardPuzzleCommonConfigC = LoadSet<BoardPuzzleCommonConfigC>();
    model->BoardPuzzleCommonConfigD = LoadSet<BoardPuzzleCommonConfigD>();
}

void UpdateBoardPuzzleCommonConfigCommand::HandleModelData() {
    ConfigModel* model = GetModel<ConfigModel>();
    // Loading makes a new object, so whoever still holds the previous set keeps its old values. A
    // name that matches none of the four changes nothing.
    if (mFileName == BoardPuzzleCommonConfigA::kFileName) model->BoardPuzzleCommonConfigA = LoadSet<BoardPuzzleCommonConfigA>();
    else if (mFileName == BoardPuzzleCommonConfigB::kFileName) model->BoardPuzzleCommonConfigB = LoadSet<BoardPuzzleCommonConfigB>();
    else if (mFileName == BoardPuzzleCommonConfigC::kFileName) model->BoardPuzzleCommonConfigC = LoadSet<BoardPuzzleCommonConfigC>();
    else if (mFileName == BoardPuzzleCommonConfigD::kFileName) model->BoardPuzzleCommonConfigD = LoadSet<BoardPuzzleCommonConfigD>();
}

}  // namespace Tavol::Common
