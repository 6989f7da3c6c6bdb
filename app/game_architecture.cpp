#include "app/game_architecture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/device_plan_queries.h"
#include "app/hall_profile_source.h"
#include "app/hall_storage_model.h"
#include "app/user_model.h"
#include "framework/log_utils.h"
#include "services/config_controller.h"
#include "config/config_model.h"
#include "config/config_utillity.h"
#include "framework/file_utillity.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "hall/guide_model.h"
#include "hall/nuts_pass_pop_panels.h"
#include "hall/order_delivery.h"
#include "hall/pay_util_sdk.h"
#include "hall/setting_model.h"
#include "hall/terms_panels.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/board/level_check.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_report_commands.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/localization.h"
#include "resources/sprite_utility.h"
#include "services/platform.h"
#include "services/revenue_commands.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "services/web_common_controller.h"
#include "ui/widgets/anim_effect_utility.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

void GameArchitecture::Init() {
    // The profile fixes the device's identity, plans and group from the
    // platform's device id on the first start.
    UserModel::SetPlatform(UserPlatform{[] {
        Platform* platform = Platform::Instance();
        return platform ? platform->DeviceId() : std::string();
    }});

    // The server login lives below the profile: it reads the device and
    // login data from it and writes the session back into it (the pending push
    // token goes through the player state source).
    WebCommonController::SetLoginSource(WebLoginSource{
        .deviceInfo = [] { return Platform::Instance()->GetSaveDeviceInfoJson(); },
        .userData = [this] { return SendQuery(GetUserLoginInfoQuery()); },
        .onLogin =
            [this](const Tavol::Net::LoginResult& login) {
                if (UserModel* user = GetModel<UserModel>()) {
                    user->Sessionid = login.sessionid;
                    user->Userid = login.userid;
                }
            },
    });

    // An order's store side: the store wrapper and the network-error pop-up.
    OrderDelivery::InstallOrderStore();

    // A level file downloaded during the run replaces the one in use when it
    // holds levels, all of them playable, and the version rule lets the
    // download win; the box-colour
    // and heart-loss files of a group are read again by the same rule. A
    // vehicle table goes to the garage when something sends it there.
    ConfigController::SetLayerAppliers(ConfigLayerAppliers{
        .levelFile =
            [this](const std::string& fileName, const std::string& json) {
                std::string why;
                std::optional<GameLevelConfig> config =
                    ReadDownloadedLevelFile(json, why, ConfigUtillity::DownloadedPath(fileName));
                if (!config) {
                    LogUtils::PlatformLogWarning("the downloaded level file is not applied (" + why + ")");
                    ConfigUtillity::NoteDownloadRefused(fileName);
                    return;
                }
                if (SendQuery(IsVersionLocalMoreThanVersionPFile(fileName))) return;
                LogLevelProblems(*config);
                if (LevelModel* level = GetModel<LevelModel>()) level->SetBoardPuzzleGameLevelConfig(std::move(*config));
            },
        .boxColor = [](const std::string& fileName) { DynamicDiffFunc::instance().UpdateBoxColorConfig(fileName); },
        .ddHeart = [](const std::string& fileName) { DynamicDiffFunc::instance().UpdateDDHeartConfig(fileName); },
        // UpdateStoryConfigCommand: "story" or "role" came down; both load again.
        .story = [] { StoryFunc::instance().RefreshConfigData(); },
        .truckConfigData =
            [](const std::string& fileName, const std::string& text) {
                if (TruckFunc* trucks = TruckFunc::Instance()) trucks->CheckConfigDataFromWeb(fileName, text);
            },
    });

    RegisterMemoryModel();
    RegisterStorageModel();
    RegisterUtility();
    RegisterController();
    InstallLayerLinks();

    // The settings, rate-us and feedback panels read the profile through
    // this view; the config controller's update notice opens the update panel.
    HallProfile::Install(GameHallProfile());
    InstallUpdatePanelOpener(*this);
}

GameArchitecture::~GameArchitecture() {
    OrderDelivery::UninstallFor(this);
    NutsPassLevelLink::UninstallFor(this);
    WinStreakLevelLink::UninstallFor(this);
    PuzzlePlayerProfile::UninstallFor(this);
}

void GameArchitecture::RegisterMemoryModel() {
    RegisterModel(std::make_shared<ConfigModel>());
    RegisterModel(std::make_shared<LevelModel>());
    RegisterModel(std::make_shared<GameDataModel>());
    RegisterModel(std::make_shared<UserModel>());
    RegisterModel(std::make_shared<RevenueModel>());
    RegisterModel(std::make_shared<ReportModel>());
    RegisterModel(std::make_shared<SettingModel>());
    RegisterModel(std::make_shared<NewbieModel>());
    RegisterModel(std::make_shared<WinStreakModel>());
    RegisterModel(std::make_shared<NutsTreasureModel>());
    RegisterModel(std::make_shared<NutsPassModel>());
    RegisterModel(std::make_shared<FreePackModel>());
    RegisterModel(std::make_shared<TruckModel>());
    RegisterModel(std::make_shared<GuideModel>());
    RegisterModel(std::make_shared<DynamicDiffModel>());
}

void GameArchitecture::RegisterStorageModel() { RegisterModel(std::make_shared<HallStorageModel>()); }

void GameArchitecture::RegisterUtility() {
    RegisterUtility(std::make_shared<StorageUtility>([] { return GameArchitecture::Interface(); }));
    RegisterUtility(std::make_shared<ConfigUtillity>());
    RegisterUtility(std::make_shared<FileUtillity>());
    RegisterUtility(std::make_shared<Tavol::Framework::TimeUtility>(
        [](int key) { return Tavol::Framework::Localization::GetString(key); }));
    RegisterUtility(std::make_shared<AnimEffectUtility>());
    RegisterUtility(std::make_shared<Tavol::Framework::SpriteUtility>());

}

void GameArchitecture::InstallLayerLinks() {
    // The puzzle reads the player through this view; every answer is looked
    // up when asked, so it follows the profile as it changes.
    auto profile = std::make_shared<PuzzlePlayerProfile>();
    profile->userGroupIndex = [this] { return SendQuery(GetUserGroupIndexQuery{}); };
    profile->dayCount = [this] {
        const UserModel* user = GetModel<UserModel>();
        return user ? user->dayCount.Value() : 1;
    };
    profile->launchGameNum = [this] {
        const UserModel* user = GetModel<UserModel>();
        return user ? user->LaunchGameNum : 1;
    };
    profile->boardPuzzleCommonConfig = [this] { return SendQuery(GetCurPlanBoardPuzzleCommonConfig{}); };
    PuzzlePlayerProfile::Install(this, std::move(profile));
    // The level flow's win and interruption reach the win streak, and its win
    // the season pass, through these links.
    WinStreakLevelLink::Install(this);
    NutsPassLevelLink::Install(this);
}

void GameArchitecture::RegisterController() {
    RegisterController(std::make_shared<ConfigController>());
    auto web = std::make_shared<WebCommonController>();
    RegisterController(web);
    // A purchase the store completes is delivered by the web controller
    // through the goods of the product.
    OrderDelivery::Install(this, web);
}

}  // namespace Tavol::Common
