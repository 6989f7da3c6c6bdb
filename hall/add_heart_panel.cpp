/*
 * Runs the pop-up that gives hearts for a video or for coins; the entry type stored by OnInit
 * decides how each choice ends. Entered from a level, closing leads back to the hall, while a
 * reward adds hearts, closes the covering panels and restarts the level. Entered from the hall, a
 * reward only adds hearts and closes the panel. Counts are read from the data model and changed
 * through commands. After CloseSelf the handlers use only locals, static functions and copied
 * values, because the panel may no longer exist.
 */
#include "hall/add_heart_panel.h"

#include <mutex>

#include "config/global_config_func.h"
#include "engine/scene/prefab.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "hall/hall_panel_kit.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_report_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "ui/ui_kit.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace Kit = HallPanelKit;
using Tavol::Framework::UIKit;

namespace {
// Prop ids, passed to the count queries and to the increase and decrease commands below.
constexpr int kCoin = 1001;
constexpr int kHeart = 1002;

// Null when there is no architecture or no such model, so callers test the result before using it.
GameDataModel* Data() {
    auto* architecture = Kit::Arch();
    return architecture ? architecture->GetModel<GameDataModel>() : nullptr;
}
}  // namespace

// Negative stock counts as zero, and stock above the target gives no refill. With a target of 5, 2
// hearts give 3, -1 gives 5 and 7 gives 0.
int AddHeartRefillCount(int target, int hearts) { return std::max(0, target - std::max(0, hearts)); }

void AddHeartPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    // Without data of this type the members keep their defaults, and the panel behaves as if
    // opened from the hall.
    if (auto* data = dynamic_cast<const AddHeartPanelData*>(uiData.get())) {
        mEnterType = static_cast<AddHeartPanelEnterType>(data->EnterType);
        mEnterGameType = data->EnterGameType;
    }
    Engine::GameObject& root = GetGameObject();
    // Called once directly so that the time is right on opening and does not wait for the first
    // tick of the second event.
    RefreshTime();
    registerOnSecondEvent([this](int64_t, float) { RefreshTime(); });
    Kit::SetText(root, "Frame/btn_coin/Text",
                 Kit::Text("refill") + " " + std::to_string(GlobalConfigFunc::instance().GetAddHeartCoinConsume()));
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_close", [this] { OnClickClose(); }));
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_video", [this] { OnClickVideo(); }));
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_coin", [this] { OnClickUseCoin(); }));
    Kit::RaiseOpenCount(mCounted);
}

void AddHeartPanel::RefreshTime() {
    GameDataModel* data = Data();
    // A negative value means no heart is pending and shows the "full" text; a missing model is
    // treated the same way. Zero still counts as a time and is formatted.
    const int64_t next = data ? data->heartNextTime.Value() : -1;
    Kit::SetText(GetGameObject(), "Frame/text_time",
                 next < 0 ? Kit::Text("hall_full") : Tavol::Framework::TimeUtility::FormatMMSS(next));
}

// Closes whichever of these panels is open. It is static because its callers run it after the
// add-heart panel has closed itself.
void AddHeartPanel::CloseCoveringPanels() {
    for (const std::string* path : {&TemplateRes::SETTING_PANEL, &TemplateRes::GAME_REPLAY_PANEL,
                                    &TemplateRes::REMOVE_ADS_PANEL, &TemplateRes::ADD_PROP_PANEL,
                                    &TemplateRes::GAME_REVIVE_PANEL, &TemplateRes::GAME_VICTORY_PANEL,
                                    &TemplateRes::SHOP_PANEL}) {
        if (UIKit::GetPanel(*path)) UIKit::ClosePanel(*path);
    }
}

// Ends the current level and starts the next attempt. The end report goes out before the clear
// event and the start command, so that it describes the level being left. The ad command is sent
// for the two replay types only, and the play count goes up by one last.
void AddHeartPanel::GameReStart(EnterGameType enterGameType) {
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    architecture->SendCommand(ReportLevelEndCommand{});
    if (enterGameType == EnterGameType::FailReplay || enterGameType == EnterGameType::GameReplay) {
        architecture->SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterGameFailReplay));
    }
    architecture->SendEvent(GameClearEvent{});
    architecture->SendCommand(GameStartCommand(static_cast<int>(enterGameType), static_cast<int>(GameMode::Normal)));
    if (LevelModel* level = architecture->GetModel<LevelModel>()) level->SetTotalPlayCount(level->GetTotalPlayCount() + 1);
}

// From a level, closing means giving up the attempt: the covering panels go as well, and the
// return to the hall is sent before the ad. From the hall it only steps back in the panel stack.
void AddHeartPanel::OnClickClose() {
    auto* architecture = Kit::Arch();
    if (mEnterType == AddHeartPanelEnterType::FromGaming) {
        CloseSelf(true);
        CloseCoveringPanels();
        if (architecture) {
            architecture->SendCommand(GameReturnHallCommand(true));
            architecture->SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterGameFailGoHome));
        }
        return;
    }
    const std::string path = TemplateRes::ADD_HEART_PANEL;
    CloseSelf(true);
    UIKit::Back(path);
}

// Runs when the ad has ended, possibly after the panel has gone, so it is static and reaches the
// panel only through the handle. The hearts are given whether or not the panel is still open.
void AddHeartPanel::VideoReward(AddHeartPanelEnterType enterType, EnterGameType enterGameType,
                                Engine::Handle<AddHeartPanel> panel) {
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    if (AddHeartPanel* open = panel.Get()) open->CloseSelf(true);
    const int hearts = GlobalConfigFunc::instance().GetAddHeartCountByVideo();
    if (enterType == AddHeartPanelEnterType::FromGaming) {
        CloseCoveringPanels();
        // Sent before GameReStart so that the hearts are added ahead of the start command.
        architecture->SendCommand(IncreasePropCountCommand(kHeart, hearts, PropProduceType::GamingVideoBuy));
        GameReStart(enterGameType);
        return;
    }
    architecture->SendCommand(IncreasePropCountCommand(kHeart, hearts, PropProduceType::GamingVideoBuy));
}

void AddHeartPanel::OnClickVideo() {
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    // The entry values are copied: the ad may end after the panel has gone.
    const AddHeartPanelEnterType enterType = mEnterType;
    const EnterGameType enterGameType = mEnterGameType;
    Engine::Handle<AddHeartPanel> self(this);
    // The flag is shared, not copied, so every copy of the callback sees the same value. It is set
    // before the reward runs, which means a second call returns at once, even one made during the
    // first.
    auto granted = std::make_shared<bool>(false);
    Kit::ShowRewardAd(static_cast<int>(ENUM_AD_LOCATION::RewardHeartLackGetHeart), [enterType, enterGameType, self, granted] {
        if (*granted) return;
        *granted = true;
        VideoReward(enterType, enterGameType, self);
    });
}

// Plays the flight of hearts to the heart counter. When no counter is found, the pending hearts
// are flushed directly, so they do not wait for a flight that will not happen.
void AddHeartPanel::FlyHearts(Engine::GameObject& from) {
    auto* architecture = Kit::Arch();
    Engine::GameObject* counter = GameFunc::Instance().FindWidgetHeart();
    if (!architecture) return;
    if (!counter) {
        if (GameDataModel* data = Data()) data->FlushPropCatchData(kHeart);
        return;
    }
    // Both callers close the panel right after this call, so the command gets the panel's parent
    // where there is one, and the panel itself only as a fallback.
    architecture->SendCommand(FlyPropItemCommand(kHeart, 5, glm::vec3(0.0f), counter, from.Parent() ? from.Parent() : &from,
                                                 0, false, true, 10, glm::vec3(0.0f), glm::vec3(0.0f),
                                                 FlyPropItemCommand::kDefaultStartAudio,
                                                 FlyPropItemCommand::kDefaultEndAudio, false, true, true, 1.0f, 0.4f));
}

void AddHeartPanel::OnClickUseCoin() {
    auto* architecture = Kit::Arch();
    GameDataModel* data = Data();
    if (!architecture || !data) return;
    const int price = GlobalConfigFunc::instance().GetAddHeartCoinConsume();
    // Having exactly the price is enough: at a price of 100, 100 coins go on and 99 open the shop.
    // This panel stays open under the shop, and no count has changed yet.
    if (data->GetPropCount(kCoin) < price) {
        UIKit::OpenPanel(TemplateRes::SHOP_PANEL, Tavol::Framework::UILevel::Panel,
                         Tavol::Framework::PanelOpenAction::Scale, "common.ab");
        return;
    }
    const int refill = AddHeartRefillCount(GlobalConfigFunc::instance().GetAddHeartCountByCoin(), data->GetPropCount(kHeart));
    if (refill <= 0) {
        // Nothing to refill: no coins are taken for it.
        Tavol::Framework::LogUtils::LogWarning("AddHeartPanel: the hearts are already at the refill target");
        CloseSelf(true);
        return;
    }
    if (mEnterType == AddHeartPanelEnterType::FromGaming) {
        architecture->SendCommand(IncreasePropCountCommand(kHeart, refill, PropProduceType::GamingCoinBuy));
        FlyHearts(GetGameObject());
        architecture->SendCommand(DecreasePropCountCommand(kCoin, price, PropConsumeType::HeartLack));
        // Copied before CloseSelf, since the member may be gone by the time GameReStart needs it.
        const EnterGameType enterGameType = mEnterGameType;
        CloseSelf(true);
        CloseCoveringPanels();
        GameReStart(enterGameType);
        return;
    }
    // The hearts go in as pending ones, and this must come before FlyHearts: without a counter it
    // flushes the pending hearts at once and would otherwise find none.
    architecture->SendCommand(IncreaseCachePropCountCommand(kHeart, refill, PropProduceType::GamingCoinBuy));
    FlyHearts(GetGameObject());
    architecture->SendCommand(DecreasePropCountCommand(kCoin, price, PropConsumeType::HeartLack));
    CloseSelf(true);
}

// Undoes OnInit: drops the button subscriptions, whose handlers capture this panel, and lowers the
// open count through the same mCounted flag that was used to raise it. The base class closes last.
void AddHeartPanel::OnClose() {
    mClicks.clear();
    Kit::LowerOpenCount(mCounted);
    UIPanel::OnClose();
}

// Can be called from several places; the once flag makes the registration run a single time. The
// property reader is empty because the panel takes its values from the UI data in OnInit.
void RegisterAddHeartTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<AddHeartPanel>("AddHeartPanel", [](AddHeartPanel&, Engine::PropertyReader&) {});
    });
}

}  // namespace Tavol::Common
