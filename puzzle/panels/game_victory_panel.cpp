/*
 * Runs a won level's ending as a chain of timed steps: OnInit loads the reward amounts and starts
 * the wrench routine, which reveals the victory block and starts the progress animation, which in
 * turn releases the swinging pointer. From then on each frame moves the pointer and keeps
 * ResultRate at the rate of the segment last entered. A coin button grants its coins as a pending
 * count first and flies icons afterwards, and the landing callback leads to OnClickNextLevel. Both
 * coin paths share mPaid, so one win pays coins once. The end of the file ties template keys to
 * the fields of the three level-end panels, whose pointers may stay null and are therefore tested
 * before use.
 */
#include "puzzle/panels/game_victory_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/panels/game_fail_panel.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/panels/game_revive_panel.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "ui/prop_fly.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::Localization;

namespace {

constexpr const char* kCommonBundle = "common.ab";
// Half the pointer's travel in degrees: it swings between -68 and +68, and SegmentAt adds the same
// 68 to turn an angle into an offset from 0 to 136.
constexpr float kHalfBar = 68.0f;
// Paths are looked up from the panel's own object, both to find where coins start flying and to
// switch the buttons on and off, so they must follow the template's hierarchy.
constexpr const char* kSingleCoinButton = "ctn_container/ctn_victoryComponent/ctn_btn/btn_single_coin";
constexpr const char* kDoubleCoinButton = "ctn_container/ctn_victoryComponent/ctn_btn/btn_double_coin";

void PlaySound(const std::string& path) { Tavol::Framework::Audio::AudioKit::PlaySound(path, kCommonBundle); }

// An exception from the config lookup is logged and answered with the default, so an unreadable
// config still yields a usable reward or threshold.
int GlobalParam(std::string_view key, int defaultValue) {
    try {
        return GlobalConfigFunc::instance().GetGlobalParam(key, defaultValue);
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("GameVictoryPanel: global config unreadable (") + e.what() + ")");
        return defaultValue;
    }
}

// "x1.5": one decimal, whatever the locale.
std::string RateLabel(float rate) {
    // A value that does not fit the 32 characters makes to_chars fail, and the label is then a
    // bare "x". Normal rates give "x2.5" or "x3.0".
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed, 1);
    return "x" + std::string(buffer, ec == std::errc() ? end : buffer);
}

// Looks at direct children only and returns the first match. A null parent gives null, so lookups
// can be chained into TextOf without checks between them.
Engine::GameObject* ChildNamed(Engine::GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

Engine::Text* TextOf(Engine::GameObject* object) { return object ? object->GetComponent<Engine::Text>() : nullptr; }

// Adds to the current height instead of setting it, so calling it again grows the object again.
// Objects that are null or have no rect are left alone.
void Grow(Engine::GameObject* object, float height) {
    if (auto* rect = object ? object->GetRectTransform() : nullptr)
        rect->SetSizeDelta(rect->SizeDelta() + glm::vec2(0.0f, height));
}
// Relative like Grow; a negative dy moves the object down.
void MoveUp(Engine::GameObject* object, float dy) {
    if (auto* rect = object ? object->GetRectTransform() : nullptr)
        rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0.0f, dy));
}

}  // namespace

// The bar counts levels won since the last unlock and is full when the next level is the one that
// unlocks the feature. With unlocks at 6 and 10, winning level 3 gives 3/5, level 5 gives 5/5,
// level 6 gives 1/4 and level 9 gives 4/4. The icon order must match the order of u.
FeatureProgress ComputeFeatureProgress(int w, const std::array<int, 8>& u) {
    static const char* const kIcons[] = {
        "common/texture/new_feature/new_feature_symbol.png",   "common/texture/new_feature/new_feature_frozen.png",
        "common/texture/new_feature/new_feature_connect.png",  "common/texture/new_feature/new_feature_shift.png",
        "common/texture/new_feature/new_feature_chain.png",    "common/texture/new_feature/new_feature_key_lock.png",
        "common/texture/new_feature/new_feature_boom.png",     "common/texture/new_feature/new_feature_limit_time.png",
    };
    FeatureProgress p;
    // Before the first unlock there is no earlier unlock level to subtract, so the count starts at
    // level 0 and the full mark is u[0] - 1.
    if (w >= 0 && w < u[0]) {
        p.first = w;
        p.second = u[0] - 1;
        p.icon = kIcons[0];
        return p;
    }
    // Feature i is already unlocked in this range, so the icon shown is the one of feature i + 1.
    // Two equal unlock levels make an empty range, which is passed over.
    for (size_t i = 0; i + 1 < u.size(); ++i) {
        if (u[i] <= w && w < u[i + 1]) {
            p.first = w + 1 - u[i];
            p.second = u[i + 1] - u[i];
            p.icon = kIcons[i + 1];
            return p;
        }
    }
    // Reached past the last unlock, for a negative level, and when all unlock levels are 0. first
    // and second keep their default of 1, which keeps the division in ProgressAnimation defined.
    p.hidden = true;
    return p;
}

// Each segment is 136 / 7, about 19.4 degrees wide. Angle 0 becomes b = 68, which lies between
// 58.3 and 77.7 and gives segment 3, the middle one; the start angle of 60 becomes 128 and gives
// segment 6.
int GameVictoryPanel::SegmentAt(float angle) {
    const float b = angle + kHalfBar;
    for (int i = 0; i < kSegments; ++i) {
        const float low = 2.0f * kHalfBar * static_cast<float>(i) / kSegments;
        const float high = 2.0f * kHalfBar * static_cast<float>(i + 1) / kSegments;
        // Both comparisons are strict, so the two ends of the swing, b = 0 and b = 136, belong to
        // no segment. StepPointer then keeps the previous rate.
        if (low < b && b < high) return i;
    }
    return -1;
}

// The reward amounts must be read before InitDisplay, which writes them into labels and starts the
// routine that grants the wrench tokens.
void GameVictoryPanel::OnInit(const Framework::UIDataPtr& /*uiData*/) {
    if (MultiRateBarPointer) {
        Engine::Transform& t = MultiRateBarPointer->GetTransform();
        glm::vec3 local = t.LocalPosition();
        local.z = 0.0f;
        t.SetLocalPosition(local);
        t.SetLocalEulerAngles({0.0f, 0.0f, BarInitAngle});
    }
    PlaySound("common/sound/level_win.mp3");
    mCoinReward = GlobalParam("level_victory_coin_reward_count", 10);
    mWrenchReward = GlobalParam("level_victory_wrench_token_reward_count", 10);
    // Granting needs an architecture to send commands to, so without one the display and its
    // routines are not started, and BarCanMove stays false.
    if (!GetArchitecture()) {
        LogUtils::LogError("GameVictoryPanel: no architecture installed; the panel does nothing");
        return;
    }
    InitDisplay();
    BarCurAngle = BarInitAngle;
}

// The block object covers the panel once coins are paid; it has to be off again whenever the panel
// opens.
void GameVictoryPanel::OnOpen(const Framework::UIDataPtr& /*uiData*/) {
    if (objBlock) objBlock->SetActive(false);
}

// Fills what is visible at once and starts the wrench routine. The rest of the panel waits for
// that routine to reach RefreshVictoryComponentDisplay.
void GameVictoryPanel::InitDisplay() {
    auto* level = GetModel<LevelModel>();
    const int won = level ? level->GetLevelNum() - 1 : 0;
    if (LevelText) LevelText->SetText(Localization::GetString("level") + " " + std::to_string(won));
    for (size_t i = 0; i < RateTextList.size() && i < MultiRate.size(); ++i)
        if (RateTextList[i]) RateTextList[i]->SetText(RateLabel(MultiRate[i]));
    // ResultRate is still 1 at this point unless it was changed from outside, so the multiplied
    // amount starts out equal to the plain one until the pointer first moves.
    if (text_doubleCoin) text_doubleCoin->SetText(std::to_string(static_cast<int>(ResultRate * mCoinReward)));
    // The widget slides in from 500 units above its place in half a second. The link ties the
    // tween to the object it moves.
    if (auto* rect = ctn_widget ? ctn_widget->GetRectTransform() : nullptr) {
        rect->SetAnchoredPosition({0.0f, 500.0f});
        Engine::Tweens::AnchorPosY(*rect, 0.0f, 0.5f).SetLink(ctn_widget);
    }
    StartRoutine(AddAndRefreshWrenchTokenComponentDisplay());
}

// The waits pace the scene: 0.75 seconds before the wrench takes off, then 1 second for its
// flight. The victory block appears after both, even if there is no wrench to fly.
Engine::Routine GameVictoryPanel::AddAndRefreshWrenchTokenComponentDisplay() {
    if (text_wrenchCount) text_wrenchCount->SetText("x" + std::to_string(mWrenchReward));
    // The tokens are granted before the first wait, so the reward itself does not depend on the
    // flight being finished or possible.
    SendCommand(IncreaseCachePropCountCommand(PropID::WrenchToken, mWrenchReward, PropProduceType::GameVictoryNormal));
    co_await Engine::WaitForSeconds(0.75f);

    Engine::GameObject* icon = widget_wrechToken ? widget_wrechToken->Find("img_wrench") : nullptr;
    if (ctn_BigWrench && icon) {
        Engine::Transform& wrench = ctn_BigWrench->GetTransform();
        const glm::vec3 s = wrench.Position();
        const glm::vec3 e = icon->GetTransform().Position();
        // The larger axis distance scales the curve, so long and short flights bend alike. From
        // (0, 0) to (200, 400), d is 400 and the points between are (0, -200) and (160, 200): the
        // wrench dips first and then rises to the icon.
        const float d = std::max(std::abs(e.x - s.x), std::abs(e.y - s.y));
        // The completion callback runs a second later, when any of these objects may be gone. It
        // therefore holds handles and checks each one instead of keeping raw pointers.
        Engine::Handle<Engine::GameObject> widget(widget_wrechToken);
        Engine::Handle<Engine::GameObject> target(icon);
        Engine::Handle<Engine::GameObject> flown(ctn_BigWrench);
        // The reward's label goes with the wrench it labels.
        Engine::Handle<Engine::GameObject> block(ctn_wrenchComponent ? ctn_wrenchComponent : ctn_BigWrench);
        Engine::Handle<Engine::GameObject> panel(&GetGameObject());
        Engine::Tweens::Path(wrench, {s.x, s.y - d / 2.0f, 0.0f}, {e.x - d / 10.0f, e.y - d / 2.0f, 0.0f}, e, 1.0f)
            .SetEase(Engine::Ease::InQuad)
            .SetLink(ctn_BigWrench)
            .OnComplete([widget, target, flown, block, panel] {
                PlaySound(AudioRes::COIN_ARRIVE_TARGET_POS);
                // The wrench has gone into the counter.
                if (Engine::GameObject* wrench = flown.Get()) wrench->SetActive(false);
                // Without a ctn_wrenchComponent this is the wrench itself again, and switching it
                // off twice changes nothing.
                if (Engine::GameObject* reward = block.Get()) reward->SetActive(false);
                // A short flash over the icon, drawn above the pill; the icon stays as it is.
                if (Engine::GameObject* at = target.Get())
                    PropFly::ShowLandingEffect(panel.Get(), at->GetTransform().Position());
                if (Engine::GameObject* w = widget.Get()) {
                    Engine::Sequence pop = Engine::Sequence::Create();
                    pop.Append(Engine::Tweens::Scale(w->GetTransform(), glm::vec3(1.2f, 1.2f, 1.0f), 0.05f));
                    pop.Append(Engine::Tweens::Scale(w->GetTransform(), glm::vec3(1.0f), 0.05f));
                    pop.SetLink(w);
                }
            });
    } else {
        LogUtils::LogError("GameVictoryPanel: no big wrench or wrench icon; the wrench does not fly");
    }
    // Matches the 1.0 second of the path tween, so the counter text changes about when the wrench
    // arrives. Change the two durations together.
    co_await Engine::WaitForSeconds(1.0f);

    SendCommand(SendPropCountTextChangeEventCommand(PropID::WrenchToken));
    if (ctn_victoryComponent) ctn_victoryComponent->SetActive(true);
    RefreshVictoryComponentDisplay();
}

// Grow and MoveUp add to the current layout, so a second call on the same panel would stretch it
// twice. It runs once, at the end of the wrench routine.
void GameVictoryPanel::RefreshVictoryComponentDisplay() {
    StartRoutine(ProgressAnimation());
    if (text_singleCoin) text_singleCoin->SetText(std::to_string(mCoinReward));
    const LevelEndServices& services = LevelEndServices::Current();
    // The streak row is shown while the feature is available and box 40 is still unopened. The
    // result is kept because the layout below depends on it too.
    const bool showStreak = services.CanShowWinStreak() && !services.WinStreakBoxOpened(40);
    if (ctn_winStreak) ctn_winStreak->SetActive(showStreak);
    if (services.CanShowWinStreak() && text_winStreak)
        text_winStreak->SetText(std::to_string(services.WinStreakCount()) + "/" +
                                std::to_string(services.NearWinStreakLevel()));
    if (text_streakNumber) text_streakNumber->SetText(std::to_string(services.WinStreakCount()));
    if (ctn_winStreak)
        if (Engine::GameObject* dot = ctn_winStreak->Find("ctn/img_redPoint"))
            dot->SetActive(services.CanObtainWinStreakPackage());

    const int height = Engine::Screen::Height();
    // A quarter of the height beyond 1920 is shared out: on a 2340 high screen extra is 105, so
    // both blocks grow by 105, the buttons go down by 105 and the title goes up by 105. Screens of
    // 1920 or less keep the template's layout.
    const float extra = height > 1920 ? static_cast<float>(height - 1920) * 0.25f : 0.0f;
    if (extra > 0.0f) {
        Grow(ctn_feature, extra);
        Grow(ctn_winStreak, extra);
        MoveUp(ctn_btn, -extra);
        MoveUp(title_bar, extra);
        // This shift applies only when the streak row is visible as well.
        if (showStreak) MoveUp(NewFeature, extra);
    }
}

// The order of kRows must match the icons in ComputeFeatureProgress, as index i stands for the
// same feature in both. Table rows that are missing count as 0, and without a table all levels are
// 0, which hides the feature block.
std::array<int, 8> GameVictoryPanel::UnlockLevels(int* rateUsLevel) {
    std::array<int, 8> levels{};
    static constexpr int kRows[] = {6, 7, 8, 9, 10, 14, 15, 16};
    // Held for the whole function because the row pointers below point into the table.
    std::shared_ptr<const cfg::UnlockTable> table;
    try {
        table = TableMgr::Tables().UnlockTableOfGroup(PlayerProfileOf(GetArchitecture()).UserGroupIndex());
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("GameVictoryPanel: no unlock plan (") + e.what() + ")");
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const cfg::TbUnlock* row = table ? table->GetOrDefault(kRows[i]) : nullptr;
        levels[i] = row ? row->UnlockLevel : 0;
    }
    if (rateUsLevel) {
        // The rate-us level is optional for callers. A missing row gives -1, which no level number
        // from 0 up can equal.
        const cfg::TbUnlock* row = table ? table->GetOrDefault(2) : nullptr;
        *rateUsLevel = row ? row->UnlockLevel : -1;
    }
    return levels;
}

// Fills the bar in 20 steps of 5 percent, after a pause at zero width, and starts the pointer
// along the way.
Engine::Routine GameVictoryPanel::ProgressAnimation() {
    // The victory block has just been switched on, so the background's width is read a frame later
    // rather than in the same call.
    co_await Engine::NextFrame();
    Engine::GameObject* color = ChildNamed(ProgressBar, "color");
    Engine::GameObject* bg = ChildNamed(ProgressBar, "bg");
    Engine::Text* label = TextOf(ChildNamed(ProgressBar, "Text"));
    auto* colorRect = color ? color->GetRectTransform() : nullptr;
    if (auto* bgRect = bg ? bg->GetRectTransform() : nullptr) MaxProgressValue = bgRect->Size().x;

    auto* level = GetModel<LevelModel>();
    const int won = level ? level->GetLevelNum() - 1 : 0;
    mProgress = ComputeFeatureProgress(won, UnlockLevels(nullptr));
    if (mProgress.hidden) {
        if (ctn_feature) ctn_feature->SetActive(false);
    } else if (IconNewFeature) {
        // Cuts the path down to the child's name:
        // "common/texture/new_feature/new_feature_frozen.png" becomes "new_feature_frozen". Only
        // the matching glyph stays active.
        const std::string file = mProgress.icon.substr(mProgress.icon.rfind('/') + 1);
        const std::string glyph = file.substr(0, file.rfind('.'));
        for (size_t i = 0; i < IconNewFeature->ChildCount(); ++i)
            IconNewFeature->Child(i)->SetActive(IconNewFeature->Child(i)->Name() == glyph);
    }
    // Up to here the value is the full width of the background; from here on it is the width to
    // fill. A 400 wide bar at 3/5 ends at 240.
    MaxProgressValue = MaxProgressValue * static_cast<float>(mProgress.first) / static_cast<float>(mProgress.second);
    if (label) label->SetText(std::to_string(mProgress.first) + "/" + std::to_string(mProgress.second));
    const float barHeight = colorRect ? colorRect->SizeDelta().y : 0.0f;
    if (colorRect) colorRect->SetSizeDelta({0.0f, barHeight});
    co_await Engine::WaitForSeconds(1.0f);

    float progress = 0.0f;
    for (int step = 0; step < 20; ++step) {
        progress += 0.05f;
        if (colorRect) {
            colorRect->SetSizeDelta({progress * MaxProgressValue, barHeight});
            if (auto* image = color->GetComponent<Engine::Image>())
                GameFunc::Instance().FixRoundProgressScale(*image, true, 52, 56);
        }
        co_await Engine::WaitForSeconds(0.002f);
        // The pointer begins to swing with the first step of the fill, not after the last, so the
        // player need not wait for the bar.
        if (step == 0) BarCanMove = true;
    }
    // A full bar means the next level brings the new feature, which gets its own sound and
    // effects.
    if (mProgress.first == mProgress.second) {
        PlaySound(AudioRes::REWARD_COLLECT);
        if (Fx_GetItem) Fx_GetItem->SetActive(true);
        if (Fx_Tick) Fx_Tick->SetActive(true);
    }
}

void GameVictoryPanel::Update() {
    if (BarCanMove) StepPointer(Engine::Time::DeltaTime());
}

// At the default speed of 90 degrees per second one sweep of 136 degrees takes about 1.5 seconds.
// ResultRate is stored here on each step, and OnClickDoubleCoin reads it at the press.
void GameVictoryPanel::StepPointer(float deltaSeconds) {
    BarCurAngle += PointerSpeed * deltaSeconds;
    // A long frame could carry the pointer past the end, so the angle is clamped before the
    // direction turns.
    if (BarCurAngle >= kHalfBar) {
        BarCurAngle = kHalfBar;
        PointerSpeed = -PointerSpeed;
    }
    if (BarCurAngle <= -kHalfBar) {
        BarCurAngle = -kHalfBar;
        PointerSpeed = -PointerSpeed;
    }
    if (MultiRateBarPointer) MultiRateBarPointer->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, BarCurAngle});
    const int segment = SegmentAt(BarCurAngle);
    // MultiRate is a public list and may be shorter than the number of segments, so the index is
    // checked against its real size as well as against -1.
    if (segment >= 0 && segment < static_cast<int>(MultiRate.size())) {
        ResultRate = MultiRate[segment];
        UpdateTextScale(segment);
    }
    // The cast drops the fraction, as the grant does too, so label and payout agree: 1.5 times 15
    // shows and pays 22.
    if (text_doubleCoin) text_doubleCoin->SetText(std::to_string(static_cast<int>(ResultRate * mCoinReward)));
}

// Sound and tween start only when the pointer enters another segment. At the end of a swing
// SegmentAt gives -1 and the pointer comes back into the same segment, so the turn itself is
// silent.
void GameVictoryPanel::UpdateTextScale(int index) {
    if (index == lastIndex) return;
    PlaySound("common/sound/Multiple_rewards.mp3");
    if (text_doubleCoin && index < static_cast<int>(MultiScale.size()))
        Engine::Tweens::Scale(text_doubleCoin->GetTransform(), MultiScale[index], 0.2f)
            .SetEase(Engine::Ease::Linear)
            .SetLink(&text_doubleCoin->GetGameObject());
    lastIndex = index;
}

// Shows coins flying and nothing more; the caller must already have granted them. If the button is
// not found the coins start from the panel's own position. The landed callback is handed on to the
// command and carries the next step.
void GameVictoryPanel::FlyCoins(const std::string& buttonPath, std::function<void()> landed) {
    Engine::GameObject* button = GetGameObject().Find(buttonPath);
    const glm::vec3 start = button ? button->GetTransform().Position() : GetTransform().Position();
    SendCommand(FlyPropItemCommand(PropID::CoinId, kFlyCoinIcons, start, GameFunc::Instance().FindWidgetCoin(),
                                   &GetGameObject(), 0, false, true, 10, glm::vec3(0.0f), glm::vec3(0.0f),
                                   AudioRes::REWARD_COLLECT, AudioRes::COIN_ARRIVE_TARGET_POS, false, true, true, 1.0f,
                                   0.4f, std::move(landed)));
}

void GameVictoryPanel::OnClickSingleCoin() {
    if (mPaid || !GetArchitecture()) return;
    PlaySound(AudioRes::BTN_CLICK);
    BarCanMove = false;
    // Set before the grant and never cleared here, so further presses of either coin button return
    // at once, as does an ad callback that arrives later.
    mPaid = true;
    SendCommand(IncreaseCachePropCountCommand(PropID::CoinId, mCoinReward, PropProduceType::GameVictoryNormal));
    if (objBlock) objBlock->SetActive(true);
    // The panel may be gone when the coins land. The handle then gives null and the callback does
    // nothing.
    Engine::Handle<GameVictoryPanel> self(this);
    FlyCoins(kSingleCoinButton, [self] {
        if (GameVictoryPanel* panel = self.Get()) panel->SingleCoinClickCallBack();
    });
}

// The ad command goes out before OnClickNextLevel closes the panel. The double-coin path has no
// such step, since the player has already been through a rewarded ad there.
void GameVictoryPanel::SingleCoinClickCallBack() {
    // The interstitial is skipped when the ad layer does not allow one now;
    // the next level follows either way.
    SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterGameVictory));
    OnClickNextLevel();
}

// Nothing is marked as paid at the press, only in the reward callback. If that callback never
// runs, both coin buttons keep working.
void GameVictoryPanel::OnClickDoubleCoin() {
    if (mPaid || !GetArchitecture()) return;
    PlaySound(AudioRes::BTN_CLICK);
    // The pointer keeps swinging while the ad plays; the rate of the press counts.
    const float rate = ResultRate;
    Engine::Handle<GameVictoryPanel> self(this);
    SendCommand(ShowRewardAdCommand(ENUM_AD_LOCATION::RewardGameVictoryMulti, [self, rate] {
        GameVictoryPanel* panel = self.Get();
        // Checked again because the panel may have closed or the plain reward may have been paid
        // between the press and this callback.
        if (!panel || panel->mPaid || !panel->GetArchitecture()) return;
        panel->mPaid = true;
        panel->SendCommand(AddRewardGameVictoryMultiCountCommand());
        panel->BarCanMove = false;
        panel->SendCommand(IncreaseCachePropCountCommand(
            PropID::CoinId, static_cast<int>(rate * panel->mCoinReward), PropProduceType::GameVictoryMulti));
        if (panel->objBlock) panel->objBlock->SetActive(true);
        if (!panel->GetGameObject().Find(kDoubleCoinButton)) {
            // Nothing to fly from: the reward must still land.
            if (auto* data = panel->GetModel<GameDataModel>()) data->FlushPropCatchData(PropID::CoinId);
            panel->OnClickNextLevel();
            return;
        }
        Engine::Handle<GameVictoryPanel> again(panel);
        panel->FlyCoins(kDoubleCoinButton, [again] {
            if (GameVictoryPanel* p = again.Get()) p->OnClickNextLevel();
        });
    }));
}

// Goes straight to the hall: it grants no coins itself and does not ask DecideNextStep.
void GameVictoryPanel::OnClickGoHome() {
    CloseSelf(true);
    CloseOtherPanel();
    // One more end report, of the way home, after the win's own.
    if (auto* architecture = GetArchitecture()) architecture->SendCommand(GameReturnHallCommand(true));
}

// The order of the tests is the priority: a finished last level comes before win streak, nuts
// pass, level rules and truck refit. Moving a test changes which panel the player meets when
// several apply.
VictoryNextStep GameVictoryPanel::DecideNextStep() {
    const LevelEndServices& services = LevelEndServices::Current();
    if (SendQuery(IsFinishLastLevel())) return VictoryNextStep::ReturnHall;
    if (services.WinStreakNeedsHall())
        return services.WinStreakFirstUnlocked() ? VictoryNextStep::ReturnHallThenWinStreakPanel
                                                 : VictoryNextStep::ReturnHall;
    if (SendQuery(IsNeedToReturnHallAfterVictoryABTestQuery())) return VictoryNextStep::ReturnHall;
    if (services.NutsPassNeedsHall()) return VictoryNextStep::ReturnHall;
    if (services.NutsPassHasNewReward()) return VictoryNextStep::ReturnHallThenNutsPassPanel;
    auto* level = GetModel<LevelModel>();
    const int levelNum = level ? level->GetLevelNum() : 1;
    // The level number has already moved on, so this is the level just won, kept at 0 or above.
    const int lastDone = std::max(levelNum - 1, 0);
    const int beginToReturnHall = GlobalParam("begin_to_return_hall", 10);
    int rateUsLevel = -1;
    UnlockLevels(&rateUsLevel);
    // The first two tests look at the level just won, the third at the level to come. With a
    // threshold of 10 and a rate-us level of 6, the hall follows levels 1, 10 and 5.
    if (lastDone == 1 || lastDone == beginToReturnHall || levelNum == rateUsLevel) return VictoryNextStep::ReturnHall;
    // With that threshold, levels 2 to 9 lead straight on unless an earlier rule applied. From 11
    // up the hall comes only if the truck can be refitted and the query agrees; otherwise play
    // continues.
    if (lastDone < beginToReturnHall || !services.TruckHasStepCanRefit() || !SendQuery(GetIsHelpPlayerReturnHallQuery()))
        return VictoryNextStep::StartNextLevel;
    return VictoryNextStep::ReturnHallWithRefitPanel;
}

void GameVictoryPanel::OnClickNextLevel() {
    // Fetched before closing and used for each command below; without it the panel just closes.
    Framework::IArchitecture* architecture = GetArchitecture();
    CloseSelf(true);
    CloseOtherPanel();
    if (!architecture) return;
    // The decision is made after CloseSelf and still uses this object, so closing must not destroy
    // the panel on the spot.
    const VictoryNextStep step = DecideNextStep();
    LevelEndServices& services = LevelEndServices::Current();
    switch (step) {
        case VictoryNextStep::ReturnHall:
            architecture->SendCommand(GameReturnHallCommand(false));
            break;
        case VictoryNextStep::ReturnHallThenWinStreakPanel:
            // The unlocked mark is cleared before the return is sent and the panel is opened after
            // it. Both hooks are optional.
            if (services.setWinStreakUnlocked) services.setWinStreakUnlocked(false);
            architecture->SendCommand(GameReturnHallCommand(false));
            if (services.openWinStreakPanel) services.openWinStreakPanel();
            break;
        case VictoryNextStep::ReturnHallThenNutsPassPanel:
            architecture->SendCommand(GameReturnHallCommand(false));
            if (services.openNutsPassPanel) services.openNutsPassPanel();
            break;
        case VictoryNextStep::StartNextLevel:
            architecture->SendCommand(GameStartCommand(static_cast<int>(EnterGameType::VictoryPlay),
                                                       static_cast<int>(GameMode::Normal)));
            break;
        case VictoryNextStep::ReturnHallWithRefitPanel:
            // Sent ahead of the return, so that the setting is in place when the return is
            // handled.
            architecture->SendCommand(SetIsNeedDefaultPanelPopCommand(true));
            architecture->SendCommand(GameReturnHallCommand(false));
            break;
    }
}

void GameVictoryPanel::CloseOtherPanel() { CloseLevelEndOtherPanels(false); }

// Affects the two coin buttons only; the way home stays usable. A button that is missing or has no
// ScaleAniBtn is skipped.
void GameVictoryPanel::DisableBtn() {
    for (const char* path : {kSingleCoinButton, kDoubleCoinButton})
        if (Engine::GameObject* button = GetGameObject().Find(path))
            if (auto* btn = button->GetComponent<ScaleAniBtn>()) btn->SetInteractable(false);
}

void GameVictoryPanel::EnableBtn() {
    for (const char* path : {kSingleCoinButton, kDoubleCoinButton})
        if (Engine::GameObject* button = GetGameObject().Find(path))
            if (auto* btn = button->GetComponent<ScaleAniBtn>()) btn->SetInteractable(true);
}

// The names are the ones RegisterLevelEndPanelTypes passes for this panel. The callbacks capture
// this, and their subscriptions are kept in mClicks with the panel. An unknown name is logged and
// binds nothing.
void GameVictoryPanel::BindButton(const std::string& name, Engine::CallbackList<>& onClick) {
    if (name == "SingleCoin")
        mClicks.push_back(onClick.Add([this] { OnClickSingleCoin(); }));
    else if (name == "DoubleCoin")
        mClicks.push_back(onClick.Add([this] { OnClickDoubleCoin(); }));
    else if (name == "GoHome")
        mClicks.push_back(onClick.Add([this] { OnClickGoHome(); }));
    else
        LogUtils::LogError("GameVictoryPanel: no button named " + name);
}

// --- Template types

namespace {

using Engine::GameObject;
using Engine::PropertyReader;

// The callback writes through a reference to the field itself, so the component must stay where it
// is until the reader has called back. If it is not called, the field keeps its null.
void ReadObject(GameObject*& out, PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(GameObject&)>([&out](GameObject& o) { out = &o; }));
}
void ReadText(Engine::Text*& out, PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(Engine::Text&)>([&out](Engine::Text& t) { out = &t; }));
}
// Panel needs a BindButton that accepts these names. The template key is the name plus "Button",
// so "SingleCoin" is read from "SingleCoinButton".
template <class Panel>
void ReadButton(Panel& panel, PropertyReader& p, const std::string& name) {
    const std::string key = name + "Button";
    p.ReadReference(key, std::function<void(ScaleAniBtn&)>(
                             [&panel, name](ScaleAniBtn& button) { panel.BindButton(name, button.onClick); }));
}

}  // namespace

void RegisterLevelEndPanelTypes() {
    static std::once_flag once;
    // The keys below are the property names used in the templates. Renaming one here means
    // renaming it in the template too, or the field stays null.
    std::call_once(once, [] {
        Engine::RegisterComponentType<GameRevivePanel>("GameRevivePanel", [](GameRevivePanel& c, PropertyReader& p) {
            ReadObject(c.IconContent, p, "IconContent");
            ReadText(c.CoinText, p, "CoinText");
            ReadText(c.DesText, p, "DesText");
            ReadObject(c.box_ori, p, "box_ori");
            ReadObject(c.box_winStreak, p, "box_winStreak");
            ReadObject(c.img_hole, p, "img_hole");
            ReadObject(c.ctn_afterTenLevel, p, "ctn_afterTenLevel");
            ReadObject(c.ctn_beforeTenLevel, p, "ctn_beforeTenLevel");
            for (const char* name : {"Keep", "GiveUp", "Retry", "Close", "StreakGiveUp"}) ReadButton(c, p, name);
        });
        Engine::RegisterComponentType<GameFailPanel>("GameFailPanel", [](GameFailPanel& c, PropertyReader& p) {
            ReadObject(c.Icon_prop, p, "Icon_prop");
            ReadText(c.Btn_text, p, "Btn_text");
            ReadText(c.Title_text, p, "Title_text");
            ReadText(c.Des_text, p, "Des_text");
            ReadObject(c.box_ori, p, "box_ori");
            ReadObject(c.box_winStreak, p, "box_winStreak");
            for (const char* name : {"Retry", "Close", "StreakRetry"}) ReadButton(c, p, name);
        });
        Engine::RegisterComponentType<GameVictoryPanel>("GameVictoryPanel", [](GameVictoryPanel& c,
                                                                              PropertyReader& p) {
            ReadObject(c.MultiRateBarPointer, p, "MultiRateBarPointer");
            ReadObject(c.ProgressBar, p, "ProgressBar");
            ReadText(c.text_wrenchCount, p, "text_wrenchCount");
            ReadText(c.text_doubleCoin, p, "text_doubleCoin");
            ReadText(c.text_singleCoin, p, "text_singleCoin");
            ReadText(c.LevelText, p, "LevelText");
            ReadObject(c.IconNewFeature, p, "IconNewFeature");
            // The segment labels are the Text children of one row, in order.
            p.ReadReference("RateTextRow", std::function<void(GameObject&)>([&c](GameObject& row) {
                                // Cleared first so that reading again replaces the labels instead
                                // of adding to them. Position in the list is the segment index
                                // that InitDisplay pairs with MultiRate, so children without a
                                // Text are left out and leave no gap.
                                c.RateTextList.clear();
                                for (size_t i = 0; i < row.ChildCount(); ++i)
                                    if (auto* t = row.Child(i)->GetComponent<Engine::Text>()) c.RateTextList.push_back(t);
                            }));
            ReadObject(c.NewFeature, p, "NewFeature");
            ReadObject(c.ctn_widget, p, "ctn_widget");
            ReadObject(c.title_bar, p, "title_bar");
            ReadObject(c.ctn_feature, p, "ctn_feature");
            ReadObject(c.ctn_winStreak, p, "ctn_winStreak");
            ReadObject(c.ctn_btn, p, "ctn_btn");
            ReadObject(c.ctn_wrenchComponent, p, "ctn_wrenchComponent");
            ReadObject(c.ctn_BigWrench, p, "ctn_BigWrench");
            ReadObject(c.ctn_victoryComponent, p, "ctn_victoryComponent");
            ReadObject(c.widget_wrechToken, p, "widget_wrechToken");
            ReadText(c.text_winStreak, p, "text_winStreak");
            ReadText(c.text_streakNumber, p, "text_streakNumber");
            ReadObject(c.Fx_GetItem, p, "Fx_GetItem");
            ReadObject(c.Fx_Tick, p, "Fx_Tick");
            ReadObject(c.objBlock, p, "objBlock");
            for (const char* name : {"SingleCoin", "DoubleCoin", "GoHome"}) ReadButton(c, p, name);
        });
    });
}

}  // namespace Tavol::Common
