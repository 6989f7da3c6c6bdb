#pragma once
// The spin wheel: eight slots from the spin table, one rewarded ad a spin
// (placement RewardSpin), the daily limit and cool-down of the spin timer.
//
// SpinTable is the wheel's arithmetic: integer weights (rate x 1000), their
// running sums and the pick. A table without rows 1 to 8 or whose weights
// are all 0 is refused at load (logged): the wheel then stays shut and its
// widget hidden, since no slot could ever be picked.
//
// The reward of a spin is stored the moment the ad has paid for it, before
// the wheel turns, so killing the app during the 6 s rotation keeps it
// (coins wait as pending coins, flown in by the claim).
//
// Template TemplateRes::SPIN_PANEL: "CtnBody" (the wheel), "CtnBody/SpinSurface"
// (the disc) with "CtnBody/SpinSurface/slot_N/Text" for N 0..7,
// "CtnBody/btn_spin" with "SpinStartText" and "TimeBtnFreeSpin",
// "CtnBody/BottomText", "Shield", "GainRewardLayer" with "reward_image",
// "reward_image/Text" and "btn_claim", and "btn_close".
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace cfg {
class TbSpin;
}

namespace Engine {
class Text;
}

namespace Tavol::Common {

class SpinTable {
public:
    static constexpr int kSlots = 8;
    struct Slot {
        int id = 0;
        int propId = 0;
        int count = 0;
        int weight = 0;
    };

    // nullopt (logged) for a missing row, a row without a reward or all weights 0.
    static std::optional<SpinTable> Load(const cfg::TbSpin& table);
    // The loaded game table, or nullopt as Load says.
    static std::optional<SpinTable> FromGameTables();
    static std::optional<SpinTable> FromSlots(const std::array<Slot, kSlots>& slots);

    const std::array<Slot, kSlots>& Slots() const { return mSlots; }
    const std::array<int, kSlots>& Cumulative() const { return mCumulative; }
    int Total() const { return mCumulative.back(); }
    // The first slot i with r < cumulative[i], for 0 <= r < Total.
    int PickSlot(int r) const;
    // The label of a slot: minutes + "m" for unlimited hearts, the count for
    // coins, "x" + count otherwise.
    static std::string SlotLabel(int propId, int count);
    // What the slot grants: unlimited-heart seconds become units.
    static std::pair<int, int> Grant(int propId, int count, int noLimitDurationSeconds);

private:
    std::array<Slot, kSlots> mSlots{};
    std::array<int, kSlots> mCumulative{};
};

class SpinPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kTurnSeconds = 3.0f;
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kFullTurns = 1080.0f;
    static constexpr float kDegreesPerSlot = 45.0f;

    std::vector<Engine::Text*> TextGroupList;
    Engine::GameObject* Shield = nullptr;
    Engine::GameObject* CtnBody = nullptr;
    Engine::GameObject* SpinSurface = nullptr;
    Engine::GameObject* GainRewardLayer = nullptr;
    Engine::Text* BottomText = nullptr;
    Engine::GameObject* TimeBtnFreeSpin = nullptr;
    Engine::GameObject* SpinStartText = nullptr;
    bool spinB = false;  // the lights' running state
    int mPropID = 0;
    int mRewardCountValue = 0;

    void OnClickSpin();
    void OnClickTapToClaim();
    void OnClickClose();
    // The ad has paid: pick with r (0 <= r < Total), store the reward, turn.
    void PlaySpin(int r);
    void RefreshBottomText();
    int PickedSlot() const { return mSlot; }
    bool IsTurning() const { return mTurn.IsActive(); }

    // Tests draw their own numbers; the game uses a uniform pick.
    static std::function<int(int total)>& RandomSource();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void RecordPropCount();
    void OnUnlockChanged(bool unlocked);

    std::optional<SpinTable> mTable;
    int mSlot = -1;
    Engine::Sequence mTurn;
    Engine::Tween mShrink;
    std::vector<Engine::Subscription> mClicks;
    std::vector<Tavol::Framework::UnRegisterHandle> mBindings;
};

// The hall button of the wheel: a badge while spins remain today.
class SpinWidget : public Engine::Component {
public:
    Engine::GameObject* RedPoint = nullptr;

    void OnClickSpin();
    void RefreshRedPoint();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tavol::Framework::UnRegisterHandle mBinding;
    Engine::Subscription mClick;
};

// Opens the wheel (layer Panel, scale, "common.ab") unless its table was refused.
void OpenSpinPanel();
void RegisterSpinTypes();

}  // namespace Tavol::Common
