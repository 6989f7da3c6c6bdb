#pragma once
// TruckMainPanel: the garage's main panel, for now its stand-in: the level
// label ("Level N"), the Play button that starts the current level, and the
// coin, heart and wrench-token counters that rewards fly to, at the child
// paths the fly animation looks for. The garage opens it on entering and
// lets it Enter once the vehicle is shown.
//
// When the level actually starts (StartGameEvent) the panel switches the
// background and game cameras back on, the garage's camera off (the garage
// stays loaded under the level) and closes itself, so a level that
// cannot start leaves the player in the garage, not on an empty screen.
//
// Template: TemplateRes::TRUCK_MAIN_PANEL in "common.ab"; under
// "AnimatedPanel/Content": "NormalArea/LevelText", "NormalArea/btn_play" and
// "NormalArea/weight_items/{widget_coin,widget_heart,widget_wrench_token}";
// "NormalArea/refitBtn" opens the refit panel (the tutorial points at it).
#include <string>
#include <string_view>

#include "engine/subscription.h"
#include "framework/architecture.h"
#include "garage/truck_config.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

struct StartGameEvent;

class TruckMainPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr std::string_view kContentPath = "AnimatedPanel/Content";
    static constexpr std::string_view kLevelTextPath = "AnimatedPanel/Content/NormalArea/LevelText";
    static constexpr std::string_view kPlayButtonPath = "AnimatedPanel/Content/NormalArea/btn_play";
    static constexpr std::string_view kRefitButtonPath = "AnimatedPanel/Content/NormalArea/refitBtn";
    static constexpr std::string_view kLevelKey = "truck_main_level";
    static constexpr std::string_view kPlayKey = "truck_main_play";

    // Makes the panel and its counters known to templates (idempotent).
    static void RegisterTypes();
    // "Level N" in the current language.
    static std::string LevelLabel(int levelNumber);

    // Shows the panel's content once the vehicle is in place.
    void Enter();
    bool HasEntered() const { return mEntered; }
    // Starts the current level from the hall.
    void OnClickPlay();
    // Re-reads the current level into the label.
    void RefreshLevel();
    // Opens the refit panel (layer Panel, scale effect, "common.ab") and
    // remembers how it was asked for.
    void OpenTruckRefitPanel(TruckRefitPanelOpenType openType);
    TruckRefitPanelOpenType LastRefitPanelOpenType() const { return mLastRefitOpenType; }
    int RefitPanelOpenCount() const { return mRefitOpenCount; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    // A panel destroyed without closing (UIKit::Back) must not stay subscribed.
    void OnBeforeDestroy() override;

private:
    void OnStartGame(const StartGameEvent& e);
    void Unsubscribe();

    Engine::Subscription mPlayClick;
    Engine::Subscription mRefitClick;
    Tavol::Framework::UnRegisterHandle mStartGameHandle;
    bool mEntered = false;
    TruckRefitPanelOpenType mLastRefitOpenType = TruckRefitPanelOpenType::Unknown;
    int mRefitOpenCount = 0;
};

}  // namespace Tavol::Common
