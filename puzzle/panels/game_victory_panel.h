#pragma once
// The victory panel, shown after a won level. It pays the level's wrench
// tokens with a big wrench flying into the wrench-token widget, shows how
// close the player is to the next screw feature, and offers the coin reward
// two ways: a plain button, or a rewarded ad that multiplies the reward by the
// segment under a pointer swinging over a seven-segment bar. Rewards are
// granted as pending counts that land in the counters when their fly-in ends.
// Either button leads on, to the next level or back to the hall.
//
// When it opens the level number has already moved on: the level just won is
// the level number - 1. Built from its template; works on the playing
// screen's architecture. RegisterLevelEndPanelTypes makes the three level-end
// panels known to templates (start-up calls it once; it is idempotent).
#include <array>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/anim/routine.h"
#include "engine/scene/subscription.h"
#include "puzzle/panels/prop_screen_architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

void RegisterLevelEndPanelTypes();

// The feature bar: first / second and the icon of the next feature. unlocks
// holds the unlock levels of the symbol, frozen, connected, shift, chain,
// key-lock, bomb and time-limit features, in that order.
struct FeatureProgress {
    int first = 1;
    int second = 1;
    std::string icon;     // "" when the block is hidden
    bool hidden = false;  // past the last feature unlock
};
FeatureProgress ComputeFeatureProgress(int lastWonLevel, const std::array<int, 8>& unlocks);

// What the next-level step does, first rule that applies.
enum class VictoryNextStep {
    ReturnHall,
    ReturnHallThenWinStreakPanel,
    ReturnHallThenNutsPassPanel,
    StartNextLevel,
    ReturnHallWithRefitPanel,
};

class GameVictoryPanel : public Framework::UIPanel, public PlayingScreenPart,
                         public Framework::ICanSendCommand, public Framework::ICanGetModel,
                         public Framework::ICanSendQuery {
public:
    static constexpr int kSegments = 7;
    static constexpr int kFlyCoinIcons = 5;

    std::vector<float> MultiRate{1.5f, 2.0f, 2.5f, 3.0f, 2.5f, 2.0f, 1.5f};
    std::vector<float> MultiScale{1.0f, 1.2f, 1.4f, 1.6f, 1.4f, 1.2f, 1.0f};
    float ResultRate = 1.0f;
    float PointerSpeed = -90.0f;
    float BarMaxAngle = 136.0f;
    float BarInitAngle = 60.0f;
    float BarCurAngle = 0.0f;
    bool BarCanMove = false;
    float MaxProgressValue = 0.0f;

    // --- Set by the template
    Engine::GameObject* MultiRateBarPointer = nullptr;
    Engine::GameObject* ProgressBar = nullptr;  // children "color", "bg", "Text"
    Engine::Text* text_wrenchCount = nullptr;
    Engine::Text* text_doubleCoin = nullptr;
    Engine::Text* text_singleCoin = nullptr;
    Engine::Text* LevelText = nullptr;
    // The next feature's icon; icon-font glyph children named after the
    // icon file ("new_feature_frozen", ...).
    Engine::GameObject* IconNewFeature = nullptr;
    std::vector<Engine::Text*> RateTextList;
    Engine::GameObject* NewFeature = nullptr;
    Engine::GameObject* ctn_widget = nullptr;
    Engine::GameObject* title_bar = nullptr;
    Engine::GameObject* ctn_feature = nullptr;
    Engine::GameObject* ctn_winStreak = nullptr;
    Engine::GameObject* ctn_btn = nullptr;
    Engine::GameObject* ctn_wrenchComponent = nullptr;
    Engine::GameObject* ctn_BigWrench = nullptr;
    Engine::GameObject* ctn_victoryComponent = nullptr;
    Engine::GameObject* widget_wrechToken = nullptr;
    Engine::Text* text_winStreak = nullptr;
    Engine::Text* text_streakNumber = nullptr;
    Engine::GameObject* Fx_GetItem = nullptr;
    Engine::GameObject* Fx_Tick = nullptr;
    Engine::GameObject* objBlock = nullptr;
    int lastIndex = -1;

    // --- Buttons
    void OnClickSingleCoin();
    void OnClickDoubleCoin();
    void OnClickGoHome();
    void OnClickNextLevel();
    void DisableBtn();
    void EnableBtn();
    void BindButton(const std::string& name, Engine::CallbackList<>& onClick);

    // --- Read by tests and the pointer step
    int CoinReward() const { return mCoinReward; }
    int WrenchReward() const { return mWrenchReward; }
    const FeatureProgress& Progress() const { return mProgress; }
    const std::string& NewFeatureIcon() const { return mProgress.icon; }
    // The segment strictly under angle b = angle + 68, or -1 on a boundary.
    static int SegmentAt(float angle);
    // Moves the pointer by one frame of `deltaSeconds` (BarCanMove or not).
    void StepPointer(float deltaSeconds);
    // The next-level decision as it stands now.
    VictoryNextStep DecideNextStep();

protected:
    void OnInit(const Framework::UIDataPtr& uiData) override;
    void OnOpen(const Framework::UIDataPtr& uiData) override;
    void Update() override;

private:
    void InitDisplay();
    Engine::Routine AddAndRefreshWrenchTokenComponentDisplay();
    void RefreshVictoryComponentDisplay();
    Engine::Routine ProgressAnimation();
    void UpdateTextScale(int index);
    void CloseOtherPanel();
    void FlyCoins(const std::string& buttonPath, std::function<void()> landed);
    void SingleCoinClickCallBack();
    std::array<int, 8> UnlockLevels(int* rateUsLevel);

    int mCoinReward = 10;
    int mWrenchReward = 10;
    FeatureProgress mProgress;
    bool mPaid = false;  // a coin reward was granted; the buttons do nothing more
    std::vector<Engine::Subscription> mClicks;
};

}  // namespace Tavol::Common
