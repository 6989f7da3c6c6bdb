/*
 * Runs the garage's main panel from its hidden start to the hand-over to a level. OnInit binds the
 * buttons, subscribes to the game start and hides the content; Enter later refreshes the level and
 * shows it. Play only sends a command, and it is the StartGameEvent that changes the cameras and
 * closes the panel. Closing and destruction share one unsubscribe step.
 */
#include "garage/truck_main_panel.h"

#include <mutex>

#include "engine/graphic.h"
#include "engine/prefab.h"
#include "framework/log_utils.h"
#include "garage/garage_ui.h"
#include "garage/prop_count_widget.h"
#include "garage/truck_manager.h"
#include "garage/truck_root.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/camera_controller.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

void TruckMainPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        RegisterPropCountWidgetType();
        Engine::RegisterComponentType<TruckMainPanel>("TruckMainPanel", [](TruckMainPanel&, Engine::PropertyReader&) {});
    });
}

// An empty text, or the key itself, counts as no translation and gives way to the English pattern.
// For level 12, "Level {0}" has its mark at position 6, and those three characters become "12". A
// pattern without the mark gets the number appended after a space, and only the first mark is
// replaced.
std::string TruckMainPanel::LevelLabel(int levelNumber) {
    std::string format = Tavol::Framework::Localization::GetString(std::string(kLevelKey));
    if (format.empty() || format == kLevelKey) format = "Level {0}";
    const std::string number = std::to_string(levelNumber);
    const size_t at = format.find("{0}");
    if (at == std::string::npos) return format + " " + number;
    return format.replace(at, 3, number);
}

void TruckMainPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    Engine::GameObject* node = GetGameObject().Find(kPlayButtonPath);
    if (ScaleAniBtn* play = node ? node->GetComponent<ScaleAniBtn>() : nullptr) {
        mPlayClick = play->onClick.Add([this] { OnClickPlay(); });
    } else {
        LogUtils::LogError("TruckMainPanel: the template has no play button at " + std::string(kPlayButtonPath));
    }
    // Unlike the play button, a missing refit button is passed over without a log entry.
    Engine::GameObject* refitNode = GetGameObject().Find(kRefitButtonPath);
    if (ScaleAniBtn* refit = refitNode ? refitNode->GetComponent<ScaleAniBtn>() : nullptr) {
        mRefitClick = refit->onClick.Add([this] { OpenTruckRefitPanel(TruckRefitPanelOpenType::Unknown); });
    }
    if (Tavol::Framework::IArchitecture* architecture = PropCountWidget::GetArchitecture()) {
        mStartGameHandle = architecture->RegisterEvent<StartGameEvent>(this, &TruckMainPanel::OnStartGame);
    }
    // The content shows when the garage lets the panel enter.
    if (Engine::GameObject* content = GetGameObject().Find(kContentPath)) content->SetActive(false);
    Engine::GameObject* label = GetGameObject().Find(std::string(kPlayButtonPath) + "/Label");
    Engine::Text* labelText = label ? label->GetComponent<Engine::Text>() : nullptr;
    const std::string play = Tavol::Framework::Localization::GetString(std::string(kPlayKey));
    // Without a translation the label keeps the text the template gave it.
    if (labelText && !play.empty() && play != kPlayKey) labelText->SetText(play);
    RefreshLevel();
}

// Shows level 1 when there is no architecture to ask.
void TruckMainPanel::RefreshLevel() {
    Tavol::Framework::IArchitecture* architecture = PropCountWidget::GetArchitecture();
    const int level = architecture ? architecture->SendQuery(GetCurLevelNumberQuery{}) : 1;
    Engine::GameObject* node = GetGameObject().Find(kLevelTextPath);
    if (Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr) text->SetText(LevelLabel(level));
}

// The type and the count are recorded before the panel is asked for, so they tell of requests, not
// of successful openings. The type is not handed to the opened panel; it has to be read through
// LastRefitPanelOpenType.
void TruckMainPanel::OpenTruckRefitPanel(TruckRefitPanelOpenType openType) {
    mLastRefitOpenType = openType;
    ++mRefitOpenCount;
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

void TruckMainPanel::Enter() {
    mEntered = true;
    // The level may have changed since OnInit, so it is read again before the content becomes
    // visible.
    RefreshLevel();
    if (Engine::GameObject* content = GetGameObject().Find(kContentPath)) content->SetActive(true);
}

void TruckMainPanel::OnClickPlay() {
    Tavol::Framework::IArchitecture* architecture = PropCountWidget::GetArchitecture();
    if (!architecture) {
        LogUtils::LogError("TruckMainPanel: no architecture; the level cannot start");
        return;
    }
    architecture->SendCommand(
        GameStartCommand(static_cast<int>(EnterGameType::HallPlay), static_cast<int>(GameMode::Normal)));
}

// Reacts to any StartGameEvent, whether or not this panel's Play button led to it.
void TruckMainPanel::OnStartGame(const StartGameEvent&) {
    // The garage switched these off on entering; the level is drawn by them.
    if (CameraController* cameras = CameraController::Instance()) {
        if (Engine::Camera* bg = cameras->BgCamera.Get()) bg->SetEnabled(true);
        if (Engine::Camera* game = cameras->GameCamera.Get()) game->SetEnabled(true);
    }
    // The garage stays loaded under the level; its camera must not cover it.
    TruckManager* manager = TruckManager::Instance();
    // The manager, its root or the camera may each be absent; the panel still closes.
    if (TruckRoot* root = manager ? manager->GetTruckRoot() : nullptr) {
        if (root->TruckCamera) root->TruckCamera->SetEnabled(false);
    }
    // Closing comes last, because OnClose ends the subscription this handler is called through.
    CloseSelf(true);
}

// Can run twice for one panel, from OnClose and again from OnBeforeDestroy, so each step here has
// to bear being repeated.
void TruckMainPanel::Unsubscribe() {
    mStartGameHandle.UnRegister();
    mPlayClick = {};
    mRefitClick = {};
}

void TruckMainPanel::OnClose() {
    Unsubscribe();
    UIPanel::OnClose();
}

void TruckMainPanel::OnBeforeDestroy() {
    Unsubscribe();
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
