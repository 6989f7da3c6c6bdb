#pragma once
// The fail panel: after a give-up (or a loss with the free-hole row at its
// longest) it offers to try again or to leave; opened from the replay button
// or the settings panel's home button it is the confirmation that leaving or
// restarting costs a heart. Its entry type fixes its texts and what its main
// button does. It counts as a panel over the playing screen.
//
// Built from its template (RegisterLevelEndPanelTypes); works on the playing
// screen's architecture.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "puzzle/panels/game_revive_panel.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/panels/prop_screen_architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GameFailPanel : public Framework::UIPanel, public PlayingScreenPart,
                      public Framework::ICanSendCommand, public Framework::ICanGetModel,
                      public Framework::ICanSendEvent {
public:
    GameFailPanelEntryType mEntryType = GameFailPanelEntryType::GoHome;

    // --- Set by the template
    // The icon; icon-font glyph children "break_heart" and "heart".
    Engine::GameObject* Icon_prop = nullptr;
    Engine::Text* Btn_text = nullptr;
    Engine::Text* Title_text = nullptr;
    Engine::Text* Des_text = nullptr;
    Engine::GameObject* box_ori = nullptr;
    Engine::GameObject* box_winStreak = nullptr;

    // The picture the icon stands for.
    const std::string& IconPath() const { return mIconPath; }
    int ClickGiveUpButtonCount() const { return mReminder.ClickGiveUpButtonCount(); }

    // --- Buttons
    void OnClickRetry();
    void OnClickClose();
    void BindButton(const std::string& name, Engine::CallbackList<>& onClick);

protected:
    void OnInit(const Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void ShowIcon(const std::string& glyph, std::string path);
    void CloseOtherPanel();
    bool WinStreakTip();

    std::string mIconPath;
    WinStreakReminder mReminder;
    bool mCounted = false;
    std::vector<Engine::Subscription> mClicks;
};

}  // namespace Tavol::Common
