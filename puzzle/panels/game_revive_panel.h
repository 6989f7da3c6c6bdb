#pragma once
// The revive panel, shown when a level is lost: it names the cause, shows the
// coin price of a revive and offers to keep playing (pay and revive), to give
// up (on to the fail panel) or to retry the level. It counts as a panel over
// the playing screen, so the level clock stands still while it is open.
//
// Also here, shared with the fail panel: the one-time win-streak reminder
// that slides in before a give-up would lose a streak, and the list of
// panels both close when they leave the level.
//
// The panel is built from its template (RegisterLevelEndPanelTypes, in
// puzzle/panels/game_victory_panel.h, makes it known) and works on the playing
// screen's architecture.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/panels/prop_screen_architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GameDataModel;

// What the revive panel shows for a fail type. Types without art of their own
// keep the template's icon and description; every revivable type shows its
// price, so the price shown is always the price a keep charges.
struct ReviveDisplay {
    bool hasOwnLook = false;
    const char* iconPath = "";      // the picture in "common.ab"
    const char* descriptionKey = "";
    float iconRaise = 0.0f;         // units the icon moves up
};
ReviveDisplay ReviveDisplayOf(GameFailType failType);

// The one-time reminder before a give-up loses a win streak. box_ori fades
// out to the right, then box_winStreak fades in from the left.
class WinStreakReminder {
public:
    // The reminder applies: the streak may be shown, this panel has not shown
    // it, the streak is above 0 and below its maximum.
    bool Applies() const;
    void Show(Engine::GameObject* boxOri, Engine::GameObject* boxWinStreak);
    int ClickGiveUpButtonCount() const { return mClickGiveUpButtonCount; }
    void Kill() { mSequence.Kill(); }

private:
    int mClickGiveUpButtonCount = 0;
    Engine::Sequence mSequence;
};

// Sets the fixed labels of a panel from the language file: each pair is a
// path below root and a text key. A missing label is logged.
void LocalizeLabels(Engine::GameObject& root, std::initializer_list<std::pair<const char*, const char*>> labels);

// Closes every panel of the level-end list that is open.
void CloseLevelEndOtherPanels(bool includeVictoryPanel);

class GameRevivePanel : public Framework::UIPanel, public PlayingScreenPart,
                        public Framework::ICanSendCommand, public Framework::ICanGetModel {
public:
    GameDataModel* mGameDataModel = nullptr;
    GameFailType FailType = GameFailType::None;

    // --- Set by the template
    // The icon. Its pictures are icon-font glyphs, one child per fail type
    // with a look of its own ("1", "2", ...) and the template's own ("0").
    Engine::GameObject* IconContent = nullptr;
    Engine::Text* CoinText = nullptr;
    Engine::Text* DesText = nullptr;
    Engine::GameObject* box_ori = nullptr;
    Engine::GameObject* box_winStreak = nullptr;
    Engine::GameObject* img_hole = nullptr;
    Engine::GameObject* ctn_afterTenLevel = nullptr;
    Engine::GameObject* ctn_beforeTenLevel = nullptr;

    // The picture the icon stands for ("" while the template's own shows).
    const std::string& IconPath() const { return mIconPath; }
    int ClickGiveUpButtonCount() const { return mReminder.ClickGiveUpButtonCount(); }

    // --- Buttons
    void OnClickKeep();
    void OnClickGiveUp();
    void OnClickRetry();
    void OnClickClose();
    void BindButton(const std::string& name, Engine::CallbackList<>& onClick);

    int CoinConsumeCount() const;
    bool IsCoinEnough() const;

protected:
    void OnInit(const Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void InitDisplay();
    void CloseOtherPanel();

    std::string mIconPath;
    WinStreakReminder mReminder;
    bool mCounted = false;  // this panel added itself to the playing screen's count
    std::vector<Engine::Subscription> mClicks;
};

}  // namespace Tavol::Common
