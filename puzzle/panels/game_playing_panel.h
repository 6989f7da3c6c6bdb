#pragma once
// GamingPanel: the screen laid over the board while a level is played - the
// level label (red background on hard levels, blue otherwise), the remove-ads
// button, the row of prop widgets, the hammer hint, the pause and replay
// buttons and, on time-limited levels, the countdown clock.
//
// It keeps the level's play-time counters (LevelDuration and TodayLevelTime
// grow by one every second the screen is open) and runs the countdown, which
// moves only after the player's first move or prop use and only while no
// panel lies over the screen (LevelModel.OpenPanelCountInGamingPanel). At 0
// the level fails with TimeOutFail, unless it has already been won. A revive
// after a time-out gives half the limit back. On level 1 a pointing hand
// shows, from below, a screw the boxes take when the player hesitates. Each opening starts the
// boss and time-limit intros, which belong to that opening and are dropped
// when the screen closes or opens again.
//
// GameStartCommand opens it ("common/prefab/prefab_gaming_panel.prefab",
// layer Menu, Fade); a restart re-opens the open screen, which only redraws
// the clock and restarts the intros. Also here: EnterGameAniPanel (the level
// number splash of a replay) and GameSafeScale (the board view's scale for
// the screen's aspect).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/render/render_types.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "framework/timer.h"
#include "puzzle/flow/level_intro_commands.h"
#include "puzzle/panels/prop_screen_architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GameNail;
class GamePlayController;
class LevelModel;
class ScaleAniBtn;

// What the playing screen asks of the settings and of the device quality,
// which live in layers above; start-up installs them. Until then the music
// reads as never adjusted and off in levels, and the quality stays as it is.
struct PlayingScreenServices {
    // The settings queries IsAdjustedMusicInGamingQuery and
    // IsGamingMusicOpenQuery, and SetIsGamingMusicOpenCommand.
    std::function<bool(Tavol::Framework::IArchitecture&)> isAdjustedMusicInGaming;
    std::function<bool(Tavol::Framework::IArchitecture&)> isGamingMusicOpen;
    std::function<void(Tavol::Framework::IArchitecture&, bool)> setIsGamingMusicOpen;
    // Render scale 1 and the default frame rate, when the screen is created.
    std::function<void()> applyScreenQuality;

    static PlayingScreenServices& Current();

    bool IsAdjustedMusicInGaming(Tavol::Framework::IArchitecture& a) const {
        return isAdjustedMusicInGaming && isAdjustedMusicInGaming(a);
    }
    bool IsGamingMusicOpen(Tavol::Framework::IArchitecture& a) const { return isGamingMusicOpen && isGamingMusicOpen(a); }
    void SetIsGamingMusicOpen(Tavol::Framework::IArchitecture& a, bool open) const {
        if (setIsGamingMusicOpen) setIsGamingMusicOpen(a, open);
    }
};

// Makes the playing screen, the prop widgets and the in-level tip panels
// known to templates and installs the architecture they work on. Start-up
// calls it once before the first level opens; calling it again is harmless.
void RegisterPlayingScreenTypes();

class GamingPanel : public Tavol::Framework::UIPanel,
                    public PlayingScreenPart,
                    public virtual Tavol::Framework::ICanSendCommand,
                    public virtual Tavol::Framework::ICanGetModel,
                    public virtual Tavol::Framework::ICanSendQuery,
                    public virtual Tavol::Framework::ICanSendEvent {
public:
    static constexpr const char* kLevelDurationTimerName = "GamingPanelLevelDurationTime";
    static constexpr int kLastSecondsWarning = 20;
    static constexpr float kBarFullWidth = 292.0f;
    static constexpr float kBarHeight = 56.0f;
    // Music in a level plays at this share of the music volume.
    static constexpr float kGamingMusicVolumeShare = 0.25f;
    // The music switch follows the level's music setting this long after the screen opens.
    static constexpr int kMusicSwitchDelayMillis = 2000;
    // From the screw's centre to the hand's centre, in the screen's units: the
    // pointing finger of the hand glyph then touches the lower rim of the head.
    static constexpr glm::vec2 kHandTipOffset{12.0f, -70.0f};

    // --- Set by the template
    Engine::Text* mTextLevel = nullptr;
    Engine::Text* mBossTextLevel = nullptr;
    Engine::GameObject* mRemoveAdObj = nullptr;
    Engine::GameObject* HammerUseTip = nullptr;
    Engine::GameObject* PropGroup = nullptr;
    Engine::GameObject* HandAni = nullptr;
    Engine::GameObject* LevelBg = nullptr;
    Engine::GameObject* LevelBgRed = nullptr;
    Engine::GameObject* LevelBgBlue = nullptr;
    Engine::GameObject* CtnLimitClock = nullptr;
    float mFirstHandTipTime = 3.0f;
    float mSecondHandTipTime = 5.0f;

    // --- Buttons
    void OnClickPause();
    void OnClickReplay();
    void OnClickExitHammer();
    void BindButtons(ScaleAniBtn* pause, ScaleAniBtn* replay, ScaleAniBtn* exitHammer);

    // --- Read-outs (tests, the debug panel)
    int CurLimitTimeSeconds() const { return mCurLimitTimeSeconds; }
    int MaxLimitTimeSeconds() const { return mMaxLimitTimeSeconds; }
    bool IsLimitClockRunning() const;
    bool IsHandShowing() const { return mIsTiping; }
    const LevelIntroSchedule& Intros() const { return mIntros; }

    // The bar colour at a fraction of the limit left: green at 1, yellow at
    // 0.66, orange at 0.5, red at 0, blended linearly in between.
    static Engine::Color GetTimeBarColor(float fraction);

protected:
    void Awake() override;
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void ClearUIComponents() override { Teardown(); }
    void Update() override;

private:
    void RefreshLevelNum(int levelNum);
    void InitGamingMusic();
    void InitTimer();
    void RemoveTimer();
    void InitRegisterEvent();
    void RemoveRegisterEvent();
    void ShowSelf(bool adState);
    void InitDisplay();
    void ShowHandTip(float deltaTime);
    void InitRefreshLevelClock(int seconds);
    void RefreshLevelClock();
    void OpenEnterGameAni();
    void Teardown();
    void UpdateLimitTimerRunning();
    void ResetLimitTimer();
    bool IsLevelAlreadyWon();
    GamePlayController* FindPuzzleController();
    // The screw the hand of level 1 points at: the last one on the board that
    // a tap would send into a box now, else the last one on the board.
    static GameNail* HandTipTarget(const GamePlayController& puzzle);

    void OnUseHammerPropEvent();
    void OnExitUseHammerPropEvent();
    void OnGameClickDestroyBoardEvent();
    void OnFirstLevelRefreshTipEvent();
    void OnReviveTimeoutFailEvent();

    float mCurHandTipTime = 0.0f;
    bool mIsTiping = false;
    bool mIsFirstTip = true;
    std::shared_ptr<Tavol::Framework::Timer> mLevelDurationTimer;
    std::shared_ptr<Tavol::Framework::Timer> mLimitTimeLevelTimer;
    int mMaxLimitTimeSeconds = 0;
    int mCurLimitTimeSeconds = 0;
    bool mIsLimitLevel = false;
    LevelModel* mLevelModel = nullptr;

    bool mTornDown = false;
    LevelIntroSchedule mIntros;
    Engine::Tween mBarColorTween;
    Engine::Sequence mClockPulse;
    Engine::Sequence mEnterAni;
    std::vector<Tavol::Framework::UnRegisterHandle> mEventHandles;
    std::vector<Tavol::Framework::UnRegisterHandle> mPropertyHandles;
    Engine::Handle<GamePlayController> mPuzzle;
    Engine::Subscription mPauseClick;
    Engine::Subscription mReplayClick;
    Engine::Subscription mExitHammerClick;
};

// The level number splash shown when a level is replayed from the playing screen.
class EnterGameAniPanel : public Tavol::Framework::UIPanel,
                          public PlayingScreenPart,
                          public virtual Tavol::Framework::ICanSendQuery {
public:
    Engine::Text* text_number = nullptr;  // set by the template

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
};

// Scales the board view to the screen's aspect against the design canvas,
// when it is created; the board host applies it again at every level start,
// for the screen as it is then.
class GameSafeScale : public Engine::Component {
public:
    Engine::GameObject* rectView = nullptr;  // set by the template; this object when unset
    float referenceAspect = 720.0f / 1280.0f;

    // The scale for a screen aspect a (width / height) against the design aspect b.
    static float ScaleFor(float a, float b);
    // Scales rectView for the current screen.
    void Apply();

protected:
    void Awake() override { Apply(); }
};

}  // namespace Tavol::Common
