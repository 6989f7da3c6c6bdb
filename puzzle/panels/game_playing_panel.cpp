/*
 * Runs the playing screen around the puzzle: level label, countdown, hammer mode, first-level hand
 * hint, and the pause and replay buttons. OnInit does the one-time work of finding the level
 * model, starting timers and registering listeners; OnOpen then sets up the clock for each
 * opening. The countdown depends on shared level state, so changes of that state and of the
 * remaining time lead to UpdateLimitTimerRunning, which decides whether the timer ticks. A null
 * mLevelModel marks a failed set-up and turns the later steps off. Teardown undoes the set-up
 * once.
 */
#include "puzzle/panels/game_playing_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/global_config_func.h"
#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "framework/timer_manager.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "services/player_state_source.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::Timer;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

void PlaySound(const std::string& name) { Tavol::Framework::Audio::AudioKit::PlaySound(name, "common.ab"); }

int64_t NowSeconds() { return Engine::GetClock().LocalSeconds(); }

// A null parent gives null, so callers can look up a path without testing the parent first.
Engine::GameObject* Child(Engine::GameObject* parent, std::string_view path) {
    return parent ? parent->Find(path) : nullptr;
}

// Registers a handler that ignores the event's content. The returned handle has to be stored,
// since clearing the stored handles is how RemoveRegisterEvent ends the listening.
template <class T, class F>
Tavol::Framework::UnRegisterHandle On(Tavol::Framework::IArchitecture* architecture, F handler) {
    return architecture->RegisterEvent<T>([handler](const T&) { handler(); });
}

}  // namespace

// --- Set-up

PlayingScreenServices& PlayingScreenServices::Current() {
    // One instance shared by all callers, created on the first call, so a hook set anywhere
    // through Current is seen here.
    static PlayingScreenServices services;
    return services;
}

void GamingPanel::Awake() {
    if (const auto& quality = PlayingScreenServices::Current().applyScreenQuality) quality();
}

// Timers are made before the listeners because the property listeners fire at registration and
// look at the countdown timer. Both early returns leave mLevelModel null or unused, and no timer
// or listener has been created by then.
void GamingPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    if (!GetArchitecture()) {
        LogUtils::LogError("GamingPanel: no architecture installed; the playing screen does nothing");
        return;
    }
    mLevelModel = GetModel<LevelModel>();
    if (!mLevelModel) {
        LogUtils::LogError("GamingPanel: no level model; the playing screen does nothing");
        return;
    }
    RefreshLevelNum(mLevelModel->GetLevelNum());
    if (auto* data = GetModel<GameDataModel>()) data->IsGaming.Value(true);
    InitTimer();
    InitRegisterEvent();
    // Comes after RefreshLevelNum, which may have shown the remove-ad object; ShowSelf can hide it
    // but never shows it.
    ShowSelf(PlayerState::Get().AdState());
    InitGamingMusic();
    // The hall's offers and in-level pop-ups live above the puzzle; they listen.
    SendEvent(RefreshNewbiePackStateEvent{});
    SendEvent(CheckPopPanelInGamingEvent{});
}

void GamingPanel::InitGamingMusic() {
    Tavol::Framework::IArchitecture& architecture = *GetArchitecture();
    const PlayingScreenServices& services = PlayingScreenServices::Current();
    // Music stays off in levels until the player turns it on during one.
    if (!services.IsAdjustedMusicInGaming(architecture)) services.SetIsGamingMusicOpen(architecture, false);
    // Read after the line that may have switched it off, so a player who has not adjusted the
    // music yet gets false here and volume 0.
    const bool musicOn = services.IsGamingMusicOpen(architecture);
    using Tavol::Framework::Audio::AudioKit;
    if (auto* music = AudioKit::MusicPlayer())
        music->SetSoundVolume(musicOn ? kGamingMusicVolumeShare * AudioKit::Settings().MusicVolume.Value() : 0.0f);
    // The switch itself follows a little later, unless the player is back in the hall by then.
    if (auto* timers = Tavol::Framework::TimerManager::Instance())
        timers->SetTimeout(
            [musicOn](const Tavol::Framework::TimerArgs&) {
                // The callback holds the value of musicOn, not the panel, and skips the switch if
                // the hall's main panel exists when the delay ends.
                if (!UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL)) AudioKit::Settings().IsMusicOn.Value(musicOn);
            },
            this, kMusicSwitchDelayMillis);
}

void GamingPanel::RefreshLevelNum(int levelNum) {
    // Once the last level is finished the number is held at the level count: with 300 levels, 301
    // is shown as 300. The unlock and difficulty checks below use the held number too.
    if (SendQuery(IsFinishLastLevel())) levelNum = SendQuery(GetTotalLevelCountQuery());
    const std::string label = Tavol::Framework::Localization::GetString("game_level") + " " + std::to_string(levelNum);
    if (mTextLevel) mTextLevel->SetText(label);
    if (mBossTextLevel) mBossTextLevel->SetText(label);
    if (mRemoveAdObj) {
        IPlayerStateSource& player = PlayerState::Get();
        mRemoveAdObj->SetActive(levelNum >= player.TableUnlockLevel(cfg::UnlockType::REMOVE_AD_POP) &&
                                player.AdState());
    }
    const bool hard = SendQuery(IsDifficultLevelQuery(levelNum));
    if (LevelBgRed) LevelBgRed->SetActive(hard);
    if (LevelBgBlue) LevelBgBlue->SetActive(!hard);
}

void GamingPanel::InitTimer() {
    mLevelModel->SetLevelStartTime(NowSeconds());
    LevelModel* level = mLevelModel;
    // Adds one second per tick to the level's duration and to today's total.
    // UpdateLimitTimerRunning does not touch this timer, so a panel that stops the countdown does
    // not stop this count through it.
    mLevelDurationTimer = Timer::AddTimer(1.0f, kLevelDurationTimerName, true, true);
    mLevelDurationTimer->AddEvent(Timer::CompletedHandler([level] {
        level->SetLevelDuration(level->GetLevelDuration() + 1);
        level->SetTodayLevelTime(level->GetTodayLevelTime() + 1);
    }));
    ResetLimitTimer();
}

void GamingPanel::ResetLimitTimer() {
    // A fresh, paused one-second timer: a clock set to a new time (a restart,
    // a revive) starts on a whole second, not on what was left of the last one.
    if (mLimitTimeLevelTimer) Timer::DelTimer(mLimitTimeLevelTimer);
    mLimitTimeLevelTimer = Timer::AddTimer(1.0f, "", true, true);
    // The tick resolves a handle instead of using the panel directly, so one that arrives after
    // the panel is destroyed does nothing.
    Engine::Handle<GamingPanel> self(this);
    mLimitTimeLevelTimer->AddEvent(Timer::CompletedHandler([self] {
        if (GamingPanel* panel = self.Get()) panel->RefreshLevelClock();
    }));
    // Starts paused; callers set the remaining time and then let UpdateLimitTimerRunning decide
    // whether it may tick.
    mLimitTimeLevelTimer->SetIsPause(true);
}

// Also stamps the level's end time. The pointers are reset after deletion, so a later
// UpdateLimitTimerRunning finds no timer and returns.
void GamingPanel::RemoveTimer() {
    if (mLevelDurationTimer) Timer::DelTimer(mLevelDurationTimer);
    mLevelDurationTimer.reset();
    if (mLevelModel) mLevelModel->SetLevelEndTime(NowSeconds());
    if (mLimitTimeLevelTimer) Timer::DelTimer(mLimitTimeLevelTimer);
    mLimitTimeLevelTimer.reset();
}

void GamingPanel::InitRegisterEvent() {
    mEventHandles.push_back(On<UseHammerPropEvent>(GetArchitecture(), [this] { OnUseHammerPropEvent(); }));
    mEventHandles.push_back(On<ExitUseHammerPropEvent>(GetArchitecture(), [this] { OnExitUseHammerPropEvent(); }));
    mEventHandles.push_back(On<GameClickDestroyBoardEvent>(GetArchitecture(), [this] { OnGameClickDestroyBoardEvent(); }));
    mEventHandles.push_back(On<FirstLevelRefreshTipEvent>(GetArchitecture(), [this] { OnFirstLevelRefreshTipEvent(); }));
    mEventHandles.push_back(On<ReviveTimeoutFailEvent>(GetArchitecture(), [this] { OnReviveTimeoutFailEvent(); }));
    // RegisterWithInitValue calls the handler at once with the present value, then again on
    // changes. Both properties feed the same check, so it does not matter which of them changes
    // first.
    mPropertyHandles.push_back(
        mLevelModel->IsUserHasOperation.RegisterWithInitValue([this](const bool&) { UpdateLimitTimerRunning(); }));
    mPropertyHandles.push_back(mLevelModel->OpenPanelCountInGamingPanel.RegisterWithInitValue(
        [this](const int&) { UpdateLimitTimerRunning(); }));
}

void GamingPanel::RemoveRegisterEvent() {
    mEventHandles.clear();
    mPropertyHandles.clear();
}

void GamingPanel::ShowSelf(bool adState) {
    if (!adState && mRemoveAdObj) mRemoveAdObj->SetActive(false);
}

// --- Each opening

void GamingPanel::OnOpen(const Tavol::Framework::UIDataPtr&) {
    if (!mLevelModel) return;
    // A restart re-opens the screen: the intros of the last opening go.
    mIntros.Cancel();
    // Both commands get the address of mIntros, which lets the next opening or Teardown cancel
    // what they scheduled.
    SendCommand(EnterBossLevelCommand(&mIntros));
    SendCommand(EnterLimitLevelCommand(&mIntros));
    InitDisplay();
    const bool banner = SendQuery(CheckPlayBannerAds());
    if (AdSdk* ads = AdSdk::Instance()) ads->RefreshBanner(banner);
}

void GamingPanel::InitDisplay() {
    const int levelNum = mLevelModel->GetLevelNum();
    mIsLimitLevel = SendQuery(IsLimitTimeLevelQuery(levelNum));
    if (mLimitTimeLevelTimer) ResetLimitTimer();
    // A pulse killed halfway leaves the clock enlarged, at 1.1 for instance, so the scale is put
    // back to 1 right after.
    mClockPulse.Kill();
    if (CtnLimitClock) CtnLimitClock->GetTransform().SetLocalScale({1, 1, 1});
    if (mIsLimitLevel) {
        if (LevelBg) LevelBg->SetActive(false);
        if (CtnLimitClock) CtnLimitClock->SetActive(true);
        // The maximum must be set before the clock is drawn, because the bar's width and colour
        // come from the share of it that is left.
        mMaxLimitTimeSeconds = mCurLimitTimeSeconds = SendQuery(GetLimitTimeLevelSeconds(levelNum));
        InitRefreshLevelClock(mCurLimitTimeSeconds);
    } else {
        if (LevelBg) LevelBg->SetActive(true);
        if (CtnLimitClock) CtnLimitClock->SetActive(false);
        mMaxLimitTimeSeconds = mCurLimitTimeSeconds = 0;
    }
    UpdateLimitTimerRunning();
}

// --- The countdown

bool GamingPanel::IsLimitClockRunning() const { return mLimitTimeLevelTimer && !mLimitTimeLevelTimer->IsPause(); }

// The countdown ticks only if all four hold: a timed level, time left, a player who has made an
// operation, and no counted panel on top. Call it after changing any of these, as the time and the
// level flag have no listener of their own.
void GamingPanel::UpdateLimitTimerRunning() {
    if (!mLimitTimeLevelTimer || !mLevelModel) return;
    const bool run = mIsLimitLevel && mCurLimitTimeSeconds > 0 && mLevelModel->IsUserHasOperation.Value() &&
                     mLevelModel->OpenPanelCountInGamingPanel.Value() <= 0;
    // Nothing to do when the timer is already in the wanted state.
    if (run == !mLimitTimeLevelTimer->IsPause()) return;
    mLimitTimeLevelTimer->SetIsPause(!run);
}

// Blends linearly between the two keys around the fraction. At 0.25, between keys 0 and 0.5, t is
// 0.5 and green becomes 0.16 + 0.43 * 0.5 = 0.375, while red stays 1 and blue 0. Values outside 0
// to 1 take the end colours.
Engine::Color GamingPanel::GetTimeBarColor(float fraction) {
    struct Key {
        float at;
        Engine::Color color;
    };
    static const Key kKeys[] = {
        {0.0f, {1.0f, 0.16f, 0.0f, 1.0f}},
        {0.5f, {1.0f, 0.59f, 0.0f, 1.0f}},
        {0.66f, {1.0f, 0.87f, 0.0f, 1.0f}},
        {1.0f, {0.63f, 0.93f, 0.0f, 1.0f}},
    };
    if (!(fraction > 0.0f)) return kKeys[0].color;  // NaN reads as empty
    if (fraction >= 1.0f) return kKeys[3].color;
    for (size_t i = 1; i < std::size(kKeys); ++i) {
        // The first key not below the fraction is the upper end of its span; the keys must
        // therefore stay in rising order.
        if (fraction > kKeys[i].at) continue;
        const Key& a = kKeys[i - 1];
        const Key& b = kKeys[i];
        const float t = (fraction - a.at) / (b.at - a.at);
        return {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                a.color.b + (b.color.b - a.color.b) * t, 1.0f};
    }
    return kKeys[3].color;
}

// Draws the given time and changes no countdown state. Template children that are missing are
// skipped one by one.
void GamingPanel::InitRefreshLevelClock(int seconds) {
    if (!CtnLimitClock) return;
    Engine::GameObject* bar = Child(CtnLimitClock, "ctn_progress_bar");
    if (bar) bar->SetActive(true);
    if (Engine::GameObject* text = Child(CtnLimitClock, "ctn_progress_bar/text_time"))
        if (auto* label = text->GetComponent<Engine::Text>())
            label->SetText(Tavol::Framework::TimeUtility::FormatTwoTime(std::max(seconds, 0)));

    const bool lastSeconds = seconds <= kLastSecondsWarning;
    // The animated clock is a child of img_clock, so just the still picture's Image is disabled;
    // deactivating the whole object would hide the animation with it.
    if (Engine::GameObject* still = Child(CtnLimitClock, "img_clock"))
        if (auto* image = still->GetComponent<Engine::Image>()) image->SetEnabled(!lastSeconds);
    if (Engine::GameObject* animated = Child(CtnLimitClock, "img_clock/ani_clock")) animated->SetActive(lastSeconds);

    Engine::GameObject* fill = Child(CtnLimitClock, "ctn_progress_bar/img_color_bar_white");
    if (!fill) return;
    // The cast prevents integer division: 45 of 60 seconds gives 0.75, not 0. A maximum of 0 reads
    // as an empty bar instead of dividing by it.
    const float fraction =
        mMaxLimitTimeSeconds > 0 ? std::clamp(static_cast<float>(seconds) / mMaxLimitTimeSeconds, 0.0f, 1.0f) : 0.0f;
    if (auto* rect = fill->GetRectTransform()) rect->SetSizeDelta({fraction * kBarFullWidth, kBarHeight});
    if (auto* image = fill->GetComponent<Engine::Image>()) {
        // The previous colour change is stopped first, so that two tweens never write the same
        // image.
        mBarColorTween.Kill();
        mBarColorTween = Engine::Tweens::ColorTo(Engine::ColorableOf(image), GetTimeBarColor(fraction), 0.2f);
        mBarColorTween.SetTarget(this).SetLink(this);
        GameFunc::Instance().FixRoundProgressScale(*image, true, 52, 56);
    }
}

// Without a puzzle controller the model's victory flag alone decides. The step count matters in
// the last test: an empty screw list before any effective move is not a win.
bool GamingPanel::IsLevelAlreadyWon() {
    if (mLevelModel->IsGameVictory) return true;
    GamePlayController* puzzle = FindPuzzleController();
    if (!puzzle) return false;
    if (puzzle->IsVictory()) return true;
    // Every screw has been given its place after a move: the win only waits
    // for the last flights and boxes.
    return mLevelModel->GetEffectiveStep() > 0 && puzzle->Logical().AllGameNail().empty();
}

// One tick of the countdown. From 2 it goes to 1, with sound and pulse; from 1 it goes to 0, which
// is drawn without them, pauses the timer and fails the level unless it is already won.
void GamingPanel::RefreshLevelClock() {
    if (!mLevelModel) return;
    mCurLimitTimeSeconds -= 1;
    InitRefreshLevelClock(mCurLimitTimeSeconds);
    if (mCurLimitTimeSeconds <= kLastSecondsWarning && mCurLimitTimeSeconds > 0) {
        PlaySound(AudioRes::LIMIT_TIME_LAST_10);
        if (CtnLimitClock) {
            Engine::Transform& clock = CtnLimitClock->GetTransform();
            mClockPulse.Kill();
            mClockPulse = Engine::Sequence::Create();
            // Half a second up and half a second down fill the one second until the next tick. The
            // z scale keeps its value.
            mClockPulse.Append(Engine::Tweens::Scale(clock, glm::vec3(1.2f, 1.2f, clock.LocalScale().z), 0.5f))
                .Append(Engine::Tweens::Scale(clock, glm::vec3(1.0f, 1.0f, clock.LocalScale().z), 0.5f));
            mClockPulse.SetLink(this);
        }
    }
    if (mCurLimitTimeSeconds > 0) return;
    mCurLimitTimeSeconds = 0;
    if (mLimitTimeLevelTimer && !mLimitTimeLevelTimer->IsPause()) mLimitTimeLevelTimer->SetIsPause(true);
    // A level already won (its last screws still flying) is not failed by time.
    if (IsLevelAlreadyWon()) return;
    // Clearing the flag keeps the clock paused after a revive until the player acts again.
    mLevelModel->IsUserHasOperation.Value(false);
    SendCommand(GameFailCommand(GameFailType::TimeOutFail));
}

// A timed-out level resumes with half its time, rounded down: 90 seconds give 45, and 45 give 22.
// The maximum stays as it was, so the bar also restarts at about half. The time is set before
// UpdateLimitTimerRunning, which refuses to run at 0.
void GamingPanel::OnReviveTimeoutFailEvent() {
    mCurLimitTimeSeconds = mMaxLimitTimeSeconds / 2;
    if (mLimitTimeLevelTimer) ResetLimitTimer();
    InitRefreshLevelClock(mCurLimitTimeSeconds);
    UpdateLimitTimerRunning();
}

// --- Hammer

void GamingPanel::OnUseHammerPropEvent() {
    if (HammerUseTip) HammerUseTip->SetActive(true);
    if (PropGroup) PropGroup->SetActive(false);
}

void GamingPanel::OnExitUseHammerPropEvent() {
    if (HammerUseTip) HammerUseTip->SetActive(false);
    if (PropGroup) PropGroup->SetActive(true);
}

// Sent as an event, so this screen restores its prop buttons through its own listener along with
// whoever else listens.
void GamingPanel::OnClickExitHammer() { SendEvent(ExitUseHammerPropEvent{}); }

// The hammer is paid for here, when a board is destroyed, and not on entering hammer mode; leaving
// through the exit button takes none on this screen.
void GamingPanel::OnGameClickDestroyBoardEvent() {
    OnExitUseHammerPropEvent();
    SendCommand(DecreasePropCountCommand(PropID::HammerId, 1, PropConsumeType::GamingUseHammer));
    if (mLevelModel)
        mLevelModel->SetPropUseThisLevelCount(PropID::HammerId,
                                              mLevelModel->GetPropUseThisLevelCount(PropID::HammerId) + 1);
}

// --- Hand hint of level 1

GamePlayController* GamingPanel::FindPuzzleController() {
    // The found controller is kept as a handle. Once that object is destroyed the handle gives
    // null and the loaded scenes are searched again.
    if (GamePlayController* held = mPuzzle.Get()) return held;
    Engine::App* app = Engine::App::TryCurrent();
    if (!app) return nullptr;
    for (Engine::Scene* scene : app->Scenes().LoadedScenes()) {
        for (Engine::GameObject* root : scene->Roots()) {
            if (auto* found = root->GetComponentInChildren<GamePlayController>(true)) {
                mPuzzle = Engine::Handle<GamePlayController>(found);
                return found;
            }
        }
    }
    return nullptr;
}

void GamingPanel::Update() {
    if (!mLevelModel || mTornDown || mLevelModel->GetLevelNum() != 1) return;
    ShowHandTip(Engine::Time::DeltaTime());
}

void GamingPanel::ShowHandTip(float deltaTime) {
    // While a hint is up no waiting time is gathered; OnFirstLevelRefreshTipEvent hides the hand
    // and starts the wait from 0.
    if (mIsTiping) return;
    float t = mCurHandTipTime + deltaTime;
    mCurHandTipTime = t;
    // The first hint has its own waiting time and uses it once; later hints wait for
    // mSecondHandTipTime.
    if (t > mFirstHandTipTime && mIsFirstTip) {
        mIsFirstTip = false;
    } else if (!(t > mSecondHandTipTime)) {
        return;
    }
    mCurHandTipTime = 0;
    mIsTiping = true;
    GamePlayController* puzzle = FindPuzzleController();
    if (!puzzle || !HandAni) return;
    GameNail* target = HandTipTarget(*puzzle);
    Engine::GameObject* view = target ? target->CurView() : nullptr;
    if (!view) return;
    // The fingertip at the lower rim of the head, the hand below it: the
    // screw stays in sight.
    Engine::Transform& hand = HandAni->GetTransform();
    // The hand is first put on the screw in world space; the offset is then added in local space,
    // so it is measured in the units of the hand's parent.
    hand.SetPosition(view->GetTransform().Position());
    hand.SetLocalPosition(hand.LocalPosition() + glm::vec3(kHandTipOffset, 0.0f));
    HandAni->SetActive(true);
}

// Searches from the end of the list for a screw that can be collected now, is not locked, and has
// a box hole ready for it. If none qualifies the last screw is returned, which may be null or lack
// a view; the caller tests for both.
GameNail* GamingPanel::HandTipTarget(const GamePlayController& puzzle) {
    const auto& nails = puzzle.Logical().AllGameNail();
    for (auto it = nails.rbegin(); it != nails.rend(); ++it) {
        GameNail* nail = *it;
        if (!nail || !nail->CurView() || !nail->CnaBeCollect(true) || !nail->FollowersCanGoAlong()) continue;
        if (nail->GetGameNailData().nailExternalType == NailExternalType::Lock && nail->IsNailLocked) continue;
        if (puzzle.Boxes().GainFirstCanInsertBoxHole(*nail)) return nail;
    }
    return nails.empty() ? nullptr : nails.back();
}

void GamingPanel::OnFirstLevelRefreshTipEvent() {
    if (HandAni) HandAni->SetActive(false);
    mIsTiping = false;
    mCurHandTipTime = 0;
}

// --- Buttons

void GamingPanel::OnClickPause() { SendCommand(GamePauseCommand()); }

void GamingPanel::OnClickReplay() {
    PlaySound(AudioRes::BTN_CLICK);
    if (!mLevelModel) return;
    // With a value of 50, level 50 restarts at once and level 51 opens the confirmation.
    const int protect = GlobalConfigFunc::instance().GetGlobalParam("protect_heart_level", 50);
    if (mLevelModel->GetLevelNum() <= protect) {
        PlaySound(AudioRes::REFRESH);
        SendCommand(GameReplayCommand(EnterGameType::GameReplay));
        OpenEnterGameAni();
    } else {
        // Past the protected levels a restart costs a heart: ask first.
        UIKit::OpenPanel(TemplateRes::GAME_FAIL_PANEL, UILevel::AlwayTop, PanelOpenAction::Scale, "common.ab",
                         std::make_shared<GameFailPanelData>(GameFailPanelEntryType::Replay), true, true, true);
    }
}

void GamingPanel::OpenEnterGameAni() {
    UIKit::OpenPanel(TemplateRes::ENTER_GAME_ANI_PANEL, UILevel::Panel, PanelOpenAction::Fade, "common.ab", nullptr,
                     true, true, true);
    // Stops the close still pending from an earlier replay. With replays at 0 and 0.6 seconds, the
    // animation closes at 1.6 instead of being cut off at 1.0.
    mEnterAni.Kill();
    mEnterAni = Engine::Sequence::Create();
    mEnterAni.AppendInterval(1.0f).AppendCallback(
        [] { UIKit::ClosePanel(TemplateRes::ENTER_GAME_ANI_PANEL, false, true, true); });
}

// A missing button is skipped. The subscriptions are members, so binding again replaces the
// earlier ones.
void GamingPanel::BindButtons(ScaleAniBtn* pause, ScaleAniBtn* replay, ScaleAniBtn* exitHammer) {
    if (pause) mPauseClick = pause->onClick.Add([this] { OnClickPause(); });
    if (replay) mReplayClick = replay->onClick.Add([this] { OnClickReplay(); });
    if (exitHammer) mExitHammerClick = exitHammer->onClick.Add([this] { OnClickExitHammer(); });
}

// --- Closing

void GamingPanel::OnClose() {
    UIPanel::OnClose();
    Teardown();
}

// The flag makes repeated calls harmless and also stops Update. Tweens and intros are stopped in
// any case; the rest is undone only if OnInit found the level model.
void GamingPanel::Teardown() {
    if (mTornDown) return;
    mTornDown = true;
    mIntros.Cancel();
    mBarColorTween.Kill();
    mClockPulse.Kill();
    if (!mLevelModel) return;
    if (auto* data = GetModel<GameDataModel>()) data->IsGaming.Value(false);
    RemoveRegisterEvent();
    RemoveTimer();
}

// --- EnterGameAniPanel

void EnterGameAniPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    if (!GetArchitecture() || !text_number) return;
    text_number->SetText(std::to_string(SendQuery(GetCurLevelNumberQuery())));
}

// --- GameSafeScale

float GameSafeScale::ScaleFor(float a, float b) {
    // Here a is the screen's width over height and b the reference. Equal ratios give 0.85. With b
    // = 0.5625, a = 0.5 gives 1.85 - 0.889 = 0.961; a wider screen gives 0.85, and one at or below
    // 72/145, about 0.497, gives 1.
    if (std::fabs(a - b) < 1e-5f || (72.0f / 145.0f < a && a < b)) return 1.0f - a / b + 0.85f;
    return a > b ? 0.85f : 1.0f;
}

void GameSafeScale::Apply() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // A height of 0 falls back to the reference ratio, which avoids the division and yields 0.85.
    const float a = height > 0 ? static_cast<float>(width) / height : referenceAspect;
    const float scale = ScaleFor(a, referenceAspect);
    Engine::GameObject* view = rectView ? rectView : &GetGameObject();
    view->GetTransform().SetLocalScale({scale, scale, scale});
}

}  // namespace Tavol::Common
