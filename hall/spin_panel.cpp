/*
 * Draws a prize by weight and plays the wheel that shows it. SpinTable turns the config rows into
 * checked slots with running weight sums. The panel asks for a reward ad, rolls a number, stores
 * the prize and only then turns the disc, so the animation and the claim tap present a result that
 * is already recorded. The day's count and the unlock state are read from FreeClaimCounters when
 * needed. The hall widget opens the panel, and RegisterSpinTypes connects the template's named
 * nodes to both components.
 */
#include "hall/spin_panel.h"

#include <mutex>
#include <random>

#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "hall/hall_panel_kit.h"
#include "hall/small_pop_commands.h"
#include "liveops/feature_timer_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
namespace Kit = HallPanelKit;

namespace {

constexpr int kCoin = 1001;
constexpr int kNoLimitHeart = 1006;

// The player's current plan config, when there is one, overrides the global spin limit.
int SpinLimit() {
    auto config = PlayerProfileOf(Kit::Arch()).CurPlanBoardPuzzleCommonConfig();
    return config ? config->spinLimitCount : GlobalConfigFunc::instance().GetSpinLimit();
}

int SpinTodayCount() {
    FreeClaimCounters c = FreeClaimCounters::Of(FreeClaimFamily::Spin);
    return c.todayCount ? c.todayCount() : 0;
}

}  // namespace

// --- The table

std::optional<SpinTable> SpinTable::FromSlots(const std::array<Slot, kSlots>& slots) {
    // Builds running sums: weights 100, 200, 50 give 100, 300, 350. A negative weight would make
    // the sums fall and a total of 0 would leave no number to draw, so either one refuses the
    // whole table.
    SpinTable table;
    table.mSlots = slots;
    int sum = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].weight < 0) {
            LogUtils::LogError("SpinTable: slot " + std::to_string(i + 1) + " has a negative weight; the wheel is off");
            return std::nullopt;
        }
        sum += slots[i].weight;
        table.mCumulative[i] = sum;
    }
    if (sum <= 0) {
        LogUtils::LogError("SpinTable: every weight is 0, no slot can be picked; the wheel is off");
        return std::nullopt;
    }
    return table;
}

// Rows are looked up by ids 1 to kSlots while slots count from 0. One missing row refuses the
// whole wheel, and only a row's first reward is used.
std::optional<SpinTable> SpinTable::Load(const cfg::TbSpin& tb) {
    std::array<Slot, kSlots> slots{};
    for (int i = 0; i < kSlots; ++i) {
        const cfg::Spin* row = tb.GetOrDefault(i + 1);
        if (!row || row->Reward.empty()) {
            LogUtils::LogError("SpinTable: row " + std::to_string(i + 1) + " is missing or has no reward; the wheel is off");
            return std::nullopt;
        }
        slots[i].id = row->Id;
        slots[i].propId = row->Reward.front().first;
        slots[i].count = row->Reward.front().second;
        // Rates become whole weights in thousandths, the rest cut off: 0.25 gives 250, and 0.0005
        // gives 0, which leaves the slot no number of its own.
        slots[i].weight = static_cast<int>(row->Rate * 1000.0f);
    }
    return FromSlots(slots);
}

std::optional<SpinTable> SpinTable::FromGameTables() {
    const auto& tb = TableMgr::Tables().TbSpin();
    if (!tb) {
        LogUtils::LogError("SpinTable: the spin table is not loaded; the wheel is off");
        return std::nullopt;
    }
    return Load(*tb);
}

// Expects r in 0 to Total() - 1. With sums 100, 300, 350, r 99 picks slot 0 and r 100 slot 1; a
// slot of weight 0 repeats the sum before it and is passed over.
int SpinTable::PickSlot(int r) const {
    for (int i = 0; i < kSlots; ++i) {
        if (r < mCumulative[i]) return i;
    }
    return kSlots - 1;
}

// Unlimited-heart counts in this table are seconds, shown in whole minutes: 1800 reads 30m, and 90
// reads 1m.
std::string SpinTable::SlotLabel(int propId, int count) {
    if (propId == kNoLimitHeart) return std::to_string(count / 60) + "m";
    if (propId == kCoin) return std::to_string(count);
    return "x" + std::to_string(count);
}

// Turns a slot's seconds into a number of whole durations: 3600 with a duration of 1800 grants 2,
// and 1000 grants 0. A duration of 0 or less also grants 0, which avoids the division.
std::pair<int, int> SpinTable::Grant(int propId, int count, int noLimitDurationSeconds) {
    if (propId == kNoLimitHeart) return {propId, noLimitDurationSeconds > 0 ? count / noLimitDurationSeconds : 0};
    return {propId, count};
}

// --- The panel

std::function<int(int)>& SpinPanel::RandomSource() {
    // Returned by reference, so assigning to it replaces the roll for later spins. A source must
    // give 0 to total - 1; the default needs a total of at least 1, which FromSlots ensures.
    static std::function<int(int)> source = [](int total) {
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<int>(0, total - 1)(engine);
    };
    return source;
}

void SpinPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    // Without a table the panel still opens, with its template labels, but OnClickSpin does
    // nothing.
    mTable = SpinTable::FromGameTables();
    if (mTable) {
        for (size_t i = 0; i < TextGroupList.size() && i < SpinTable::kSlots; ++i) {
            const SpinTable::Slot& slot = mTable->Slots()[i];
            if (TextGroupList[i]) TextGroupList[i]->SetText(SpinTable::SlotLabel(slot.propId, slot.count));
        }
    }
    if (Shield) Shield->SetActive(false);
    if (GainRewardLayer) GainRewardLayer->SetActive(false);
    RefreshBottomText();
    Engine::GameObject& root = GetGameObject();
    mClicks.push_back(Kit::BindButton(root, "CtnBody/btn_spin", [this] { OnClickSpin(); }));
    mClicks.push_back(Kit::BindButton(root, "GainRewardLayer/btn_claim", [this] { OnClickTapToClaim(); }));
    mClicks.push_back(Kit::BindButton(root, "CtnBody/btn_close", [this] { OnClickClose(); }));
    auto* architecture = Kit::Arch();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    if (data) {
        // The callback holds a bare this, so the binding has to be dropped in OnClose. Negative
        // seconds are shown as 0.
        mBindings.push_back(data->displayFreeSpinCountNextTime.RegisterWithInitValue([this](const int64_t& left) {
            if (!TimeBtnFreeSpin) return;
            if (Engine::Text* t = TimeBtnFreeSpin->GetComponent<Engine::Text>()) {
                t->SetText(Tavol::Framework::TimeUtility::FormatTwoTime(std::max<int64_t>(0, left)));
            }
        }));
    }
    FreeClaimCounters counters = FreeClaimCounters::Of(FreeClaimFamily::Spin);
    OnUnlockChanged(counters.unlocked ? counters.unlocked() : false);
}

// Swaps the countdown and the start text, then lets the daily limit override the choice: at the
// limit the start text shows even while locked, and OnClickSpin answers a tap with its tip.
void SpinPanel::OnUnlockChanged(bool unlocked) {
    if (TimeBtnFreeSpin) TimeBtnFreeSpin->SetActive(!unlocked);
    if (SpinStartText) SpinStartText->SetActive(unlocked);
    auto* architecture = Kit::Arch();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    // A paused timer is set going again only while the spin is locked and spins are left today.
    if (!unlocked && data && data->GainFreeSpinTimer && data->GainFreeSpinTimer->IsPause() && SpinTodayCount() < SpinLimit()) {
        Tavol::Framework::Timer::Resum(data->GainFreeSpinTimer);
    }
    if (SpinTodayCount() >= SpinLimit()) {
        if (TimeBtnFreeSpin) TimeBtnFreeSpin->SetActive(false);
        if (SpinStartText) SpinStartText->SetActive(true);
    }
}

void SpinPanel::RefreshBottomText() {
    const int limit = SpinLimit();
    FreeClaimCounters counters = FreeClaimCounters::Of(FreeClaimFamily::Spin);
    int today = SpinTodayCount();
    // With 7 stored and a limit of 5 the stored count is written back as 5.
    if (today >= limit && counters.setTodayCount) {
        today = limit;
        counters.setTodayCount(limit);
    }
    if (BottomText) BottomText->SetText(Kit::Text("spin_btn_des") + std::to_string(today) + "/" + std::to_string(limit));
}

void SpinPanel::OnClickSpin() {
    // mSlot is 0 or more once a prize has been drawn, and nothing in these methods resets it, so
    // one opened panel gives one spin.
    if (!mTable || IsTurning() || mSlot >= 0) return;
    if (SpinTodayCount() >= SpinLimit()) {
        if (auto* architecture = Kit::Arch()) architecture->SendCommand(PopCommonTipPanelCommand(Kit::Text("spin_btn_tip")));
        return;
    }
    FreeClaimCounters counters = FreeClaimCounters::Of(FreeClaimFamily::Spin);
    if (!counters.unlocked || !counters.unlocked()) return;  // the cool-down runs
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    Engine::Handle<SpinPanel> self(this);
    // The roll waits for the ad's callback. The wheel may be closed by then, so the callback
    // reaches the panel through a handle.
    Kit::ShowRewardAd(static_cast<int>(ENUM_AD_LOCATION::RewardSpin), [self] {
        SpinPanel* panel = self.Get();
        if (!panel) {
            LogUtils::LogWarning("SpinPanel: the ad paid after the wheel closed; no spin");
            return;
        }
        panel->spinB = true;
        panel->PlaySpin(RandomSource()(panel->mTable->Total()));
    });
}

// Fixes the slot from r first, so the turn only acts out a known result. Once mSlot is set, a
// second call returns before it can store another prize.
void SpinPanel::PlaySpin(int r) {
    if (!mTable || mSlot >= 0) return;
    if (Shield) Shield->SetActive(true);
    Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::SPIN_TURNABLE, "common.ab");
    mSlot = mTable->PickSlot(r);
    const SpinTable::Slot& slot = mTable->Slots()[mSlot];
    // The stored amount is in Grant's units, while the label keeps the slot's own count: with a
    // duration of 1800, 3600 seconds are stored as 2 but shown as 60m.
    const auto [propId, count] = SpinTable::Grant(slot.propId, slot.count, GlobalConfigFunc::instance().GetNoLimitHeartDurationCd());
    mPropID = propId;
    mRewardCountValue = count;
    if (GainRewardLayer) {
        Kit::SetText(*GainRewardLayer, "reward_image/Text", SpinTable::SlotLabel(slot.propId, slot.count));
    }
    // Stored now: the ad has been paid for, and the app may die while it turns.
    RecordPropCount();
    Engine::GameObject* surface = SpinSurface;
    const float z0 = surface ? surface->GetTransform().LocalEulerAngles().z : 0.0f;
    Engine::Handle<Engine::GameObject> disc(surface);
    auto setZ = [disc](float z) {
        if (Engine::GameObject* d = disc.Get()) d->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, z});
    };
    // Angles are relative to where the disc stands now. Slot 3 stops three kDegreesPerSlot steps
    // from z0 - kFullTurns, the point where the first leg ends.
    const float end = z0 - kFullTurns + kDegreesPerSlot * static_cast<float>(mSlot);
    mTurn = Engine::Sequence::Create();
    mTurn.Append(Engine::Tweens::Float(z0, z0 - kFullTurns, kTurnSeconds, setZ).SetEase(Engine::Ease::InQuad));
    mTurn.Append(Engine::Tweens::Float(z0 - kFullTurns, end, kTurnSeconds, setZ).SetEase(Engine::Ease::OutQuad));
    Engine::Handle<SpinPanel> self(this);
    // After both legs CtnBody shrinks away, and the reward layer appears once that is done. Each
    // stage finds the panel again through the handle.
    mTurn.AppendCallback([self] {
        SpinPanel* panel = self.Get();
        if (!panel) return;
        panel->spinB = false;
        if (!panel->CtnBody) return;
        panel->mShrink = Engine::Tweens::Scale(panel->CtnBody->GetTransform(), 0.0f, kShrinkSeconds)
                             .SetEase(Engine::Ease::InBack)
                             .OnComplete([self] {
                                 SpinPanel* p = self.Get();
                                 if (!p) return;
                                 if (p->GainRewardLayer) p->GainRewardLayer->SetActive(true);
                                 Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::REWARD_COLLECT, "common.ab");
                             });
        panel->mShrink.SetLink(panel);
    });
    mTurn.SetLink(this);
}

// Reads mPropID and mRewardCountValue, so PlaySpin has to set them first. Coins go to the cached
// count, other prizes to the plain one. The text is refreshed after ClaimFreeReward so that it
// shows the count with this spin.
void SpinPanel::RecordPropCount() {
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    if (mPropID == kCoin) {
        architecture->SendCommand(IncreaseCachePropCountCommand(kCoin, mRewardCountValue, PropProduceType::Spin));
    } else {
        architecture->SendCommand(IncreasePropCountCommand(mPropID, mRewardCountValue, PropProduceType::Spin));
    }
    ClaimFreeReward(*architecture, FreeClaimFamily::Spin);
    RefreshBottomText();
}

// Grants nothing, as RecordPropCount has already stored the prize: the tap shrinks the layer,
// flies coins if the prize was coins, and closes the panel.
void SpinPanel::OnClickTapToClaim() {
    if (!GainRewardLayer || mSlot < 0) return;
    Engine::Handle<SpinPanel> self(this);
    const bool coins = mPropID == kCoin;
    mShrink = Engine::Tweens::Scale(GainRewardLayer->GetTransform(), 0.0f, kShrinkSeconds)
                  .SetEase(Engine::Ease::InBack)
                  .OnComplete([self, coins] {
                      SpinPanel* panel = self.Get();
                      if (!panel) return;
                      if (coins) Kit::FlyCoins(panel->GetGameObject(), {});
                      panel->CloseSelf(true);
                  });
    mShrink.SetLink(this);
}

void SpinPanel::OnClickClose() {
    if (IsTurning()) return;  // the shield covers the button while it turns
    CloseSelf(true);
}

void SpinPanel::OnClose() {
    mBindings.clear();
    mClicks.clear();
    UIPanel::OnClose();
}

// --- The widget

void SpinWidget::Start() {
    auto* architecture = Kit::Arch();
    // An unusable table hides the button and leaves it without a click handler.
    if (!SpinTable::FromGameTables()) {
        GetGameObject().SetActive(false);
        return;
    }
    if (ScaleAniBtn* button = GetGameObject().GetComponent<ScaleAniBtn>()) {
        mClick = button->onClick.Add([this] { OnClickSpin(); });
    }
    (void)architecture;
    RefreshRedPoint();
    // Nothing in the hall shows the wheel's button yet; it waits hidden.
    GetGameObject().SetActive(false);
}

void SpinWidget::RefreshRedPoint() {
    auto* architecture = Kit::Arch();
    const bool can = architecture && architecture->SendQuery(IsCanUseSpin{});
    if (RedPoint) RedPoint->SetActive(can);
}

void SpinWidget::OnClickSpin() {
    Kit::PlayClick();
    RefreshRedPoint();
    OpenSpinPanel();
}

void SpinWidget::OnDestroy() {
    mBinding.UnRegister();
    mClick = {};
}

void OpenSpinPanel() {
    // The table is built here just to test it; OnInit builds its own. When the test fails,
    // SpinTable's log is the only sign.
    if (!SpinTable::FromGameTables()) return;
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::SPIN_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

void RegisterSpinTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        using Engine::GameObject;
        using Engine::PropertyReader;
        Engine::RegisterComponentType<SpinPanel>("SpinPanel", [](SpinPanel& c, PropertyReader& p) {
            auto obj = [&p](std::string_view key, GameObject*& out) {
                // out refers to a field of the component and not to a local, so the callback
                // writes the field itself.
                p.ReadReference(key, std::function<void(GameObject&)>([&out](GameObject& o) { out = &o; }));
            };
            obj("Shield", c.Shield);
            obj("CtnBody", c.CtnBody);
            obj("SpinSurface", c.SpinSurface);
            obj("GainRewardLayer", c.GainRewardLayer);
            obj("TimeBtnFreeSpin", c.TimeBtnFreeSpin);
            obj("SpinStartText", c.SpinStartText);
            p.ReadReference("BottomText", std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.BottomText = &t; }));
            // SpinSurface is read a second time to collect its labels. A label not found is stored
            // as null, so entry i still stands for slot i, and OnInit skips the nulls.
            p.ReadReference("SpinSurface", std::function<void(GameObject&)>([&c](GameObject& o) {
                c.TextGroupList.clear();
                for (int i = 0; i < SpinTable::kSlots; ++i) {
                    GameObject* label = o.Find("slot_" + std::to_string(i) + "/Text");
                    c.TextGroupList.push_back(label ? label->GetComponent<Engine::Text>() : nullptr);
                }
            }));
        });
        Engine::RegisterComponentType<SpinWidget>("SpinWidget", [](SpinWidget& c, PropertyReader& p) {
            p.ReadReference("RedPoint", std::function<void(GameObject&)>([&c](GameObject& o) { c.RedPoint = &o; }));
        });
    });
}

}  // namespace Tavol::Common
