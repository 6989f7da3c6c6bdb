#pragma once
// PropWidget: one prop button of the playing screen (extra hole, hammer or
// toolbox). It shows how many of its prop the player holds, stays locked
// (showing the level that unlocks it) below the unlock level of its row in
// the player group's unlock table, greys out while its prop cannot help on
// the board, and on a tap uses the prop, offers to buy one when none is left,
// or tells why it cannot be used now. A tap on a locked widget does nothing.
//
// The hole and the toolbox go through UsePropCommand; the hammer widget only
// arms the hammer (UseHammerPropEvent): the board takes the next plank tap and
// the playing screen spends the hammer when a plank is smashed.
//
// The widget lives as long as the playing screen; its look and texts come
// from the screen's template. Frame loop only.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "puzzle/panels/prop_screen_architecture.h"
#include "puzzle/flow/prop_use_command.h"

namespace Tavol::Common {

class GameDataModel;
class LevelModel;
class ScaleAniBtn;

class PropWidget : public Engine::Component,
                   public PlayingScreenPart,
                   public virtual Tavol::Framework::ICanSendCommand,
                   public virtual Tavol::Framework::ICanGetModel,
                   public virtual Tavol::Framework::ICanSendEvent {
public:
    // --- Set by the template
    PropType propType = PropType::Hole;
    Engine::Text* text_count = nullptr;
    Engine::Text* text_unlock_level = nullptr;
    ScaleAniBtn* mBtn = nullptr;
    Engine::GameObject* mUnlockState = nullptr;  // its child "pic_grey" greys an unusable prop
    Engine::GameObject* mLockState = nullptr;

    // --- Display
    void OnPropCountChange(int count);
    void SetPropState(int level);

    // --- Taps (the button calls the one of its prop)
    void OnClickHole();
    void OnClickHammer();
    void OnClickToolbox();
    void DisplayTipText(const std::string& text);

    // --- Read-outs
    int PropId() const { return mPropId; }
    int UnlockLevel() const { return mUnlockLevel; }
    bool IsCanUse() const { return mIsCanUse; }
    bool IsLocked() const { return mIsLocked; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStoredCountChanged(const int& count);
    void OnLevelNumChanged(const int& level);
    void OnClick();
    void SetCanUse(bool canUse);
    void RefreshGrey();
    int PropTotal() const;

    int mPropId = 1003;
    int mUnlockLevel = 0;
    bool mIsCanUse = true;
    bool mIsLocked = false;
    bool mSetUp = false;
    GameDataModel* mGameDataModel = nullptr;
    LevelModel* mLevelModel = nullptr;
    std::vector<Tavol::Framework::UnRegisterHandle> mEventHandles;
    Engine::Subscription mClick;
};

}  // namespace Tavol::Common
