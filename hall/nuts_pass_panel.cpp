/*
 * Shows the pass's reward rows and progress bar as they stood in the cached values, then animates
 * them up to the live ones. OnInit subscribes to the events, draws the bar from the cache and
 * starts LoadList, which builds the rows and then waits for GainAnimation. Claims go out as
 * commands, and the state-change events they lead to redraw the row and the bottom buttons.
 * OnClose updates the cache, so drawing from cached values has to be finished with by then. The
 * calculations in LookOf, ConnectorFill, BarOf and GainSteps work on their arguments alone and
 * touch no scene object.
 */
#include "hall/nuts_pass_panel.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "liveops/panel_view.h"
#include "hall/nuts_pass_pop_panels.h"
#include "liveops/nuts_pass_commands.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "ui/ui_kit.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
namespace Tweens = Engine::Tweens;

using namespace PanelView;

namespace {

// Logs a missing architecture and returns null, so callers must still test the result. Drawing
// code asks the locator directly and gives up silently instead.
IArchitecture* Arch(const char* who) {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) LogUtils::LogError(std::string(who) + ": no architecture; nothing happens");
    return arch;
}

// Changes one axis and writes the other back as it was; an object without a rect is left alone.
void SetHeight(Engine::GameObject* object, float height) {
    if (Engine::RectTransform* rect = Rect(object)) rect->SetSizeDelta({rect->SizeDelta().x, height});
}

void SetWidth(Engine::GameObject* object, float width) {
    if (Engine::RectTransform* rect = Rect(object)) rect->SetSizeDelta({width, rect->SizeDelta().y});
}

NutsPassRewardList ListOf(const cfg::RewardMap& map) {
    NutsPassRewardList list;
    for (const auto& [id, count] : map) list.emplace_back(id, count);
    return list;
}

// Wraps the config lookup so that BarOf and GainSteps need no architecture. The values are running
// totals, not costs per level, and a level without a row counts as 0. Asking past the last level
// would therefore give a negative difference, which is why both callers treat the maximum level
// separately.
NutsPassPanel::PassExp ExpOf(IArchitecture* arch) {
    return [arch](int level) {
        const cfg::NutsPassReward* row = arch->SendQuery(GetNutsPassRewardDataFromPassLevelQuery(level));
        return row ? row->PassLevelExp : 0;
    };
}

// The callback stores through a reference to the component's field, so the component must stay
// where it is until the reference has been read.
void ReadObject(Engine::GameObject*& out, Engine::PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(Engine::GameObject&)>([&out](Engine::GameObject& o) { out = &o; }));
}

}  // namespace

// --- Reward row

NutsPassTrackLook NutsPassRewardItem::LookOf(RewardItemState state, bool premium, bool bought) {
    // A premium track that is not bought overrides the stored state: Unlock turns into a lock
    // without a claim button. The claimed mark is not cleared, so a Claimed record still shows it
    // beside the lock.
    NutsPassTrackLook look;
    look.claimed = state == RewardItemState::Claimed;
    look.claim = state == RewardItemState::Unlock;
    look.lock = state == RewardItemState::Lock;
    if (premium && !bought) {
        look.claim = false;
        look.lock = true;
    }
    return look;
}

// Rows below the cached level have a full connector. With cached level 5 and height 200, row 3
// gives 200, while row 5 gives nothing and the caller decides.
std::optional<float> NutsPassRewardItem::ConnectorFill(int level, int cachedLevel, float height) {
    if (level < cachedLevel) return height;
    return std::nullopt;
}

float NutsPassRewardItem::Height() const {
    Engine::RectTransform* rect = GetGameObject().GetRectTransform();
    return rect ? rect->SizeDelta().y : 0.0f;
}

// Call once per row, since a second call would add a second set of claim and event handlers. The
// row data is kept as a bare pointer and must outlive the item. Null data leaves a visible but
// unfilled row.
void NutsPassRewardItem::InitNutsPassRewardItem(const cfg::NutsPassReward* rewardData) {
    GetGameObject().SetActive(true);
    mRewardData = rewardData;
    if (!rewardData) return;
    // The level has to be set before InitCtn, which looks up the reward state by it.
    mPassLevel = rewardData->PassLevel;
    mBasicReward = ListOf(rewardData->BasicReward);
    mPremiumReward = ListOf(rewardData->PremiumReward);
    InitCtn(ctn_free, NutsPassRewardType::Normal, mBasicReward);
    InitCtn(ctn_romantic, NutsPassRewardType::Romantic, mPremiumReward);
    DrawBadge();
    IArchitecture* arch = Arch("NutsPassRewardItem");
    if (!arch) return;
    Engine::Handle<NutsPassRewardItem> self(this);
    // Later redraws read the live records, unlike the first draw in InitCtn, which reads the
    // cached ones so that the gain animation still has something to reveal.
    auto redraw = [self] {
        NutsPassRewardItem* item = self.Get();
        if (!item) return;
        item->RefreshItemState(item->ctn_free, NutsPassRewardType::Normal, false);
        item->RefreshItemState(item->ctn_romantic, NutsPassRewardType::Romantic, false);
    };
    // The event reaches the rows together, so each compares the index with its own level and
    // ignores the others.
    mEvents.push_back(arch->RegisterEvent<ChangeNutsPassRewardItemStateEvent>(
        [self, redraw](const ChangeNutsPassRewardItemStateEvent& e) {
            if (self && e.Index == self->mPassLevel) redraw();
        }));
    // Buying the pass changes the look of premium tracks whatever their level, so there is no
    // level filter here.
    mEvents.push_back(arch->RegisterEvent<NutsPassActivatedEvent>([redraw](const NutsPassActivatedEvent&) { redraw(); }));
}

void NutsPassRewardItem::InitCtn(Engine::GameObject* trans, NutsPassRewardType type, const NutsPassRewardList& reward) {
    if (!trans) return;
    for (const auto& [id, count] : reward) {
        if (Engine::GameObject* img = trans->Find("ctn_prop/img_prop"))
            if (auto* image = img->GetComponent<Engine::Image>()) image->SetSprite(LoadSprite::LoadPropSprite(id));
        SetText(trans, "ctn_prop/text_count", GameFunc::Instance().GetPropCountString(id, count));
    }
    // The click callback captures this item directly; its subscription is kept in mClaimClicks and
    // released in OnDestroy.
    if (Engine::GameObject* button = trans->Find("btn_claim"))
        if (auto* btn = button->GetComponent<ScaleAniBtn>())
            mClaimClicks.push_back(btn->onClick.Add([this, type] { Claim(type); }));
    RefreshItemState(trans, type, true);
}

void NutsPassRewardItem::RefreshItemState(Engine::GameObject* trans, NutsPassRewardType type, bool isCache) {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!trans || !arch) return;
    // Cached and live records can differ while the panel is open: a row reached since the last
    // update may be Lock in the cache and Unlock in the live records.
    const RewardItemState state =
        isCache ? arch->SendQuery(GetRewardItemStateLocalRecordsCacheFromIndexAndTypeQuery(mPassLevel, type))
                : arch->SendQuery(GetRewardItemStateLocalRecordsFromIndexAndTypeQuery(mPassLevel, type));
    const NutsPassTrackLook look =
        LookOf(state, type == NutsPassRewardType::Romantic, arch->SendQuery(IsActivatedNutsPassQuery()));
    SetShown(trans, "btn_claim", look.claim);
    SetShown(trans, "img_lock", look.lock);
    SetShown(trans, "ctn_claimed", look.claimed);
}

void NutsPassRewardItem::DrawBadge() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    const int cachedLevel = arch->SendQuery(GetCurNutsPassLevelCacheQuery());
    // A row equal to the cached level counts as reached, but its connector does not count as full:
    // at cached level 3, row 3 has the gained badge while connectors are filled up to row 2.
    const bool reached = !(cachedLevel < mPassLevel);
    SetShown(item_level, "img_bgGained", reached);
    SetShown(item_level, "img_bgNormal", !reached);
    SetText(item_level, "text_level", Decimal(mPassLevel));
    if (!ctn_verticalProgressBar) return;
    const float h = Height();
    Engine::GameObject* bg = ctn_verticalProgressBar->Find("img_bg");
    Engine::GameObject* color = ctn_verticalProgressBar->Find("img_color");
    // The full case sets background and colour alike. Otherwise the background alone gets the row
    // height, and not even that on the last row, which has no row after it: with 10 rows, row 9 is
    // skipped because 9 + 1 equals the count.
    if (std::optional<float> full = ConnectorFill(mPassLevel, cachedLevel, h)) {
        SetHeight(bg, *full);
        SetHeight(color, *full);
    } else if (arch->SendQuery(GetNutsPassRewardCountQuery()) != mPassLevel + 1) {
        SetHeight(bg, h);
    }
}

// Grants the props, then marks the track Claimed, even when its reward list is empty. The mark
// must come before the query at the end, which would otherwise still count this reward as
// claimable.
void NutsPassRewardItem::Claim(NutsPassRewardType type) {
    Sound(AudioRes::REWARD_COLLECT);
    IArchitecture* arch = Arch("NutsPassRewardItem");
    if (!arch) return;
    const NutsPassRewardList& reward = type == NutsPassRewardType::Normal ? mBasicReward : mPremiumReward;
    if (!reward.empty()) arch->SendCommand(IncreasePropCountCommand(reward, PropProduceType::NutsPass));
    arch->SendCommand(SetRewardItemStateCommand(mPassLevel, type, RewardItemState::Claimed));
    ClaimClickAnim(type == NutsPassRewardType::Normal ? ctn_free : ctn_romantic);
    // When the activity is already over and this was the last claimable reward, nothing is left to
    // do in the pass, so the end panel follows.
    if (!arch->SendQuery(IsHaveNutsPassRewardCanClaimQuery()) && !arch->SendQuery(GetNutsPassActivityEnableQuery()))
        arch->SendCommand(PopNutsPassPhaseEndPanelCommand());
}

// Turns the badge to gained without asking the cache, which still holds the old level while the
// gain animation runs. The badge swells to 1.05 and returns, half the duration each way.
void NutsPassRewardItem::ConvertLevelBgAnim(float duration) {
    SetShown(item_level, "img_bgGained", true);
    SetShown(item_level, "img_bgNormal", false);
    mSequnce.Kill();
    mSequnce = Engine::Sequence::Create();
    mSequnce.SetLink(this);
    if (item_level) {
        Engine::Transform& t = item_level->GetTransform();
        mSequnce.Append(Tweens::Scale(t, 1.05f, duration * 0.5f)).Append(Tweens::Scale(t, 1.0f, duration * 0.5f));
    }
    // Comes after the new sequence is created, because PopClaimIn inserts its tween into it;
    // called earlier, the Kill above would end that tween.
    UnlockStateAnim(duration);
}

// Hides the lock and grows the claim button from zero. The tween is inserted at time 0, so it runs
// beside the badge pulse, and beside the other track's button if both pop in.
void NutsPassRewardItem::PopClaimIn(Engine::GameObject* trans, float duration) {
    Engine::GameObject* button = trans ? trans->Find("btn_claim") : nullptr;
    SetShown(trans, "img_lock", false);
    if (!button) return;
    button->SetActive(true);
    button->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // The running sequence is reused when there is one; a new one is created only if it has ended
    // or was never started.
    if (!mSequnce.IsActive()) {
        mSequnce = Engine::Sequence::Create();
        mSequnce.SetLink(this);
    }
    mSequnce.Insert(0.0f, Tweens::Scale(button->GetTransform(), 1.0f, duration));
}

// Uses live records, as the cached ones do not yet know the level just reached. An unbought
// premium track is set to locked explicitly, whatever its record says; a bought one pops in only
// when its record is Unlock.
void NutsPassRewardItem::UnlockStateAnim(float duration) {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    if (arch->SendQuery(GetRewardItemStateLocalRecordsFromIndexAndTypeQuery(mPassLevel, NutsPassRewardType::Normal)) ==
        RewardItemState::Unlock)
        PopClaimIn(ctn_free, duration);
    if (!arch->SendQuery(IsActivatedNutsPassQuery())) {
        SetShown(ctn_romantic, "btn_claim", false);
        SetShown(ctn_romantic, "img_lock", true);
    } else if (arch->SendQuery(GetRewardItemStateLocalRecordsFromIndexAndTypeQuery(
                   mPassLevel, NutsPassRewardType::Romantic)) == RewardItemState::Unlock) {
        PopClaimIn(ctn_romantic, duration);
    }
}

// The start length is applied at once, then the bar grows at a speed of one row height per
// duration: from 0 to half the height takes half the duration.
void NutsPassRewardItem::VerticalBarAnim(float startLen, float endLen, float duration) {
    Engine::GameObject* color = ctn_verticalProgressBar ? ctn_verticalProgressBar->Find("img_color") : nullptr;
    Engine::RectTransform* rect = Rect(color);
    if (!rect) return;
    SetHeight(color, startLen);
    mSequnce.Kill();
    mSequnce = Engine::Sequence::Create();
    mSequnce.SetLink(this);
    const float h = Height();
    // A row without a height gets a zero-length tween instead of a division by zero.
    const float seconds = h > 0.0f ? (endLen - startLen) / h * duration : 0.0f;
    mSequnce.Append(Tweens::SizeDelta(*rect, {rect->SizeDelta().x, endLen}, seconds));
}

// Sends a copy of the prop upward for 0.5 seconds while the original stays in place, then pops the
// check mark from 0 over 1.2 to 1 in another 0.3 seconds. A missing child node skips the effect;
// the claim itself has already been recorded by then.
void NutsPassRewardItem::ClaimClickAnim(Engine::GameObject* trans) {
    mSequnce.Kill();
    mSequnce = Engine::Sequence::Create();
    mSequnce.SetLink(this);
    Engine::GameObject* prop = trans ? trans->Find("ctn_prop") : nullptr;
    Engine::GameObject* claimed = trans ? trans->Find("ctn_claimed") : nullptr;
    Engine::GameObject* check = claimed ? claimed->Find("img_check") : nullptr;
    if (!prop || !claimed || !check) return;
    Engine::GameObject* copy = Engine::Instantiate(*prop, trans, false);
    Engine::RectTransform* copyRect = Rect(copy);
    if (copyRect && Rect(prop)) copyRect->SetAnchoredPosition(Rect(prop)->AnchoredPosition());
    check->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // The row may be destroyed before the sequence ends, taking the copy along, so the callback
    // goes through a handle.
    Engine::Handle<Engine::GameObject> copyHandle(copy);
    if (copyRect) mSequnce.Append(Tweens::AnchorPosY(*copyRect, 120.0f, 0.5f));
    mSequnce.Append(Tweens::Scale(check->GetTransform(), 1.2f, 0.2f))
        .Append(Tweens::Scale(check->GetTransform(), 1.0f, 0.1f))
        .AppendCallback([copyHandle] {
            if (Engine::GameObject* c = copyHandle.Get()) Engine::Destroy(c);
        });
}

void NutsPassRewardItem::OnDestroy() {
    mSequnce.Kill();
    mEvents.clear();
    mClaimClicks.clear();
}

// --- Panel rules

std::string NutsPassBarView::ExpText() const { return Decimal(have) + "/" + Decimal(need); }

// Turns a total nut count into progress within the current level. With totals of 100 for level 2
// and 250 for level 3, 160 nuts at level 2 give 60/150, a fill of 0.4 and next level 3.
NutsPassBarView NutsPassPanel::BarOf(int level, int nuts, int maxLevel, const PassExp& exp) {
    NutsPassBarView bar;
    if (level < maxLevel) {
        bar.need = exp(level + 1) - exp(level);
        bar.have = nuts - exp(level);
        bar.nextLevel = level + 1;
        // Two levels with the same total would make the divisor 0; the bar is then shown full.
        bar.fill = bar.need != 0 ? static_cast<float>(bar.have) / static_cast<float>(bar.need) : 1.0f;
        return bar;
    }
    // Nothing follows the top level, so the span of the last step is shown as complete: totals of
    // 400 and 600 give 200/200. A maximum of 0 has no step before it and gives 0/0.
    const int d = maxLevel > 0 ? exp(maxLevel) - exp(maxLevel - 1) : 0;
    bar.have = d;
    bar.need = d;
    bar.nextLevel = maxLevel;
    bar.fill = 1.0f;
    return bar;
}

// The step enters twice, matching HorizontalIncreaseAnim when that is called with kBarStep as its
// duration. The two formulas must change together, or the wait and the tween drift apart. An empty
// total takes no time.
float NutsPassPanel::FillSeconds(float start, float end, float total) {
    if (total == 0.0f) return 0.0f;
    return (end - start) * kBarStep / total * kBarStep;
}

// Plans the bar's way from the cached level and count (lc, cc) to the live ones (l, c). With
// totals 0, 10, 30, 60 for levels 0 to 3, going from level 0 with 4 nuts to level 2 with 35 gives:
// fill 4 to 10 of 10, label 2, fill 0 to 20 of 20, label 3, fill 0 to 5 of 30, label 3.
std::vector<NutsPassGainStep> NutsPassPanel::GainSteps(int lc, int cc, int l, int c, int maxLevel,
                                                       const PassExp& exp) {
    using Kind = NutsPassGainStep::Kind;
    std::vector<NutsPassGainStep> steps;
    // An unchanged or lower count gives no steps, so the bar never runs backwards.
    if (cc >= c) return steps;
    auto span = [&exp](int level) {
        const int s = exp(level + 1) - exp(level);
        // A span of 0 becomes 1 because it ends up as a divisor.
        return s == 0 ? 1 : s;
    };
    auto next = [&steps](int level) {
        NutsPassGainStep step;
        step.kind = Kind::NextLevel;
        step.level = level;
        steps.push_back(step);
    };
    // The sound flag marks a completed level and also tells GainAnimation which wait to use, so it
    // is more than an audio setting.
    auto fill = [&steps](float start, float end, float total, bool sound) {
        NutsPassGainStep step;
        step.start = start;
        step.end = end;
        step.total = total;
        step.sound = sound;
        steps.push_back(step);
    };
    const int k = l - lc;
    if (k > 0) {
        for (int i = 1; i <= k; ++i) {
            const int prev = exp(lc + i - 1);
            int total = exp(lc + i) - prev;
            if (total == 0) total = 1;
            // The first level resumes at the cached progress; later ones start from an empty bar.
            const int start = i == 1 ? cc - prev : 0;
            fill(static_cast<float>(start), static_cast<float>(total), static_cast<float>(total), true);
            next(lc + i + 1);
        }
        // At the top the loop's last label is one too high. The corrected label follows directly,
        // and since label steps do not wait, the higher number does not linger.
        if (l == maxLevel) {
            next(maxLevel);
        } else {
            fill(0.0f, static_cast<float>(c - exp(l)), static_cast<float>(span(l)), false);
            next(l + 1);
        }
        return steps;
    }
    // No level was gained, so one partial fill is enough. At the maximum level there is nothing to
    // fill and the label alone is set.
    if (l != maxLevel) {
        fill(static_cast<float>(cc - exp(l)), static_cast<float>(c - exp(l)), static_cast<float>(span(l)), false);
        next(l + 1);
    } else {
        next(maxLevel);
    }
    return steps;
}

// --- Panel

void NutsPassPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    IArchitecture* arch = Arch("NutsPassPanel");
    if (!arch) return;
    // The maximum level stands for "nothing unclaimed found yet". InitFirstUnclaimedLevel may
    // replace it, and LoadList and GainAnimation turn a remaining one into the current level.
    mFirstUnclaimedRewardLevel = arch->SendQuery(GetNutsPassMaxLevelQuery());
    // The resting position is recorded before anything scrolls, as later scroll targets are
    // offsets from it.
    if (Engine::RectTransform* rect = Rect(Content)) mContentPosition = rect->AnchoredPosition();
    if (itemReward) itemReward->SetActive(false);

    Engine::Handle<NutsPassPanel> self(this);
    if (NutsPassModel* model = arch->GetModel<NutsPassModel>()) {
        mEvents.push_back(model->CurActivityRemainingTime.RegisterWithInitValue([self](int64_t value) {
            NutsPassPanel* panel = self.Get();
            if (panel && panel->text_time) panel->text_time->SetText(NutsPassTimeText(value));
        }));
    }
    // Redraws from the cached count, so a change in the live count alone does not move the bar
    // ahead of its animation.
    mEvents.push_back(arch->RegisterEvent<NutsScrewNutCountChangedEvent>([self](const NutsScrewNutCountChangedEvent&) {
        if (NutsPassPanel* panel = self.Get()) panel->InitHorizontalLevelBar();
    }));
    mEvents.push_back(arch->RegisterEvent<NutsPassActivatedEvent>([self](const NutsPassActivatedEvent&) {
        if (NutsPassPanel* panel = self.Get()) panel->InitActivatedDisplay();
    }));
    // Ends by the same path as the close button, including its sound and its check for a phase to
    // end.
    mEvents.push_back(arch->RegisterEvent<NutsPassPhaseEndEvent>([self](const NutsPassPhaseEndEvent&) {
        if (NutsPassPanel* panel = self.Get()) panel->OnCloseBtnClick();
    }));
    mEvents.push_back(
        arch->RegisterEvent<ChangeNutsPassRewardItemStateEvent>([self](const ChangeNutsPassRewardItemStateEvent&) {
            if (NutsPassPanel* panel = self.Get()) panel->RefreshBottomButtons();
        }));

    // These run before the routines start: the bar must show the cached progress, and the first
    // unclaimed level must be known before LoadList scrolls to it.
    InitHorizontalLevelBar();
    InitActivatedDisplay();
    InitFirstUnclaimedLevel();
    StartRoutine(LoadList());
    StartRoutine(RulesTip());

    // This +1 and the open-panel count below are taken back by the -1 calls in OnClose; the two
    // sides have to stay balanced.
    if (AdSdk* ads = AdSdk::Instance()) ads->ChangeBlockBannerAdCount(1, arch->SendQuery(CheckPlayBannerAds{}));
    arch->SendCommand(SetIsNutsPassHaveNewRewardCommand(false));
    arch->SendCommand(AddOpenPanelCountInGamingPanelCommand(1));
}

// The coloured part is sized as a share of the background's width, so 30 of 120 gives a quarter of
// it. A zero total counts as full.
void NutsPassPanel::SetBar(float have, float total) {
    if (!ctn_horizontalBar) return;
    Engine::GameObject* bg = ctn_horizontalBar->Find("img_bg");
    const float w = Rect(bg) ? Rect(bg)->SizeDelta().x : 0.0f;
    const float share = total != 0.0f ? have / total : 1.0f;
    SetWidth(ctn_horizontalBar->Find("img_color"), w * share);
}

void NutsPassPanel::SetNextLevelText(int level) { SetText(ctn_horizontalBar, "text_nextLevel", Decimal(level)); }

void NutsPassPanel::InitHorizontalLevelBar() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch || !ctn_horizontalBar) return;
    const NutsPassBarView bar =
        BarOf(arch->SendQuery(GetCurNutsPassLevelCacheQuery()), arch->SendQuery(GetNutsPassScrewNutCountCacheQuery()),
              arch->SendQuery(GetNutsPassMaxLevelQuery()), ExpOf(arch));
    SetText(ctn_horizontalBar, "text_exp", bar.ExpText());
    SetNextLevelText(bar.nextLevel);
    Engine::GameObject* bg = ctn_horizontalBar->Find("img_bg");
    const float w = Rect(bg) ? Rect(bg)->SizeDelta().x : 0.0f;
    SetWidth(ctn_horizontalBar->Find("img_color"), w * bar.fill);
}

void NutsPassPanel::InitActivatedDisplay() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    // Once bought, the upper button goes and the bar moves to x 0 with its height on the screen
    // unchanged. There is no way back here, since the display handles activation alone.
    if (arch->SendQuery(IsActivatedNutsPassQuery())) {
        if (btn_activateUp) btn_activateUp->SetActive(false);
        if (Engine::RectTransform* rect = Rect(ctn_horizontalBar))
            rect->SetAnchoredPosition({0.0f, rect->AnchoredPosition().y});
    }
    RefreshBottomButtons();
}

void NutsPassPanel::RefreshBottomButtons() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    if (btn_collectAll) btn_collectAll->SetActive(arch->SendQuery(IsHaveNutsPassRewardCanClaimQuery()));
    if (btn_activateBottom) btn_activateBottom->SetActive(!arch->SendQuery(IsActivatedNutsPassQuery()));
}

// Finds the lowest level with something to claim, walking the keys 0 to size - 1 and skipping
// gaps. Premium rewards count only when the pass is bought: a level with Normal claimed and
// Romantic at Unlock is passed over without it and chosen with it.
void NutsPassPanel::InitFirstUnclaimedLevel() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    const bool bought = arch->SendQuery(IsActivatedNutsPassQuery());
    const RewardItemStateRecordMap records = arch->SendQuery(GetRewardItemStateLocalRecordsCopyQuery());
    const int count = static_cast<int>(records.size());
    for (int level = 0; level < count; ++level) {
        auto it = records.find(level);
        if (it == records.end()) continue;
        auto state = [&it](NutsPassRewardType type) {
            auto s = it->second.StateDic.find(type);
            // A track without a record is treated as locked.
            return s == it->second.StateDic.end() ? RewardItemState::Lock : s->second;
        };
        if (state(NutsPassRewardType::Normal) == RewardItemState::Unlock ||
            (bought && state(NutsPassRewardType::Romantic) == RewardItemState::Unlock)) {
            mFirstUnclaimedRewardLevel = level;
            return;
        }
    }
}

void NutsPassPanel::SetContentY(float y) {
    if (Engine::RectTransform* rect = Rect(Content)) rect->SetAnchoredPosition({0.0f, y});
}

// Replaces whatever mSequence was playing, so the caller must wait for the previous fill first.
// The text shows whole nuts, cut off rather than rounded, while the bar follows the exact value.
void NutsPassPanel::HorizontalIncreaseAnim(float start, float end, float totalExp, float duration) {
    if (!ctn_horizontalBar) return;
    mSequence.Kill();
    mSequence = Engine::Sequence::Create();
    mSequence.SetLink(this);
    const float seconds = totalExp != 0.0f ? (end - start) * duration / totalExp * duration : 0.0f;
    Engine::Handle<NutsPassPanel> self(this);
    const int total = static_cast<int>(totalExp);
    mSequence.Append(Tweens::Float(start, end, seconds, [self, total, totalExp](float x) {
        NutsPassPanel* panel = self.Get();
        if (!panel) return;
        SetText(panel->ctn_horizontalBar, "text_exp", Decimal(static_cast<long long>(x)) + "/" + Decimal(total));
        panel->SetBar(x, totalExp);
    }));
}

Engine::Routine NutsPassPanel::LoadList() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch || !itemReward || !itemRewardParent) co_return;
    const int rows = arch->SendQuery(GetNutsPassRewardCountQuery());
    const int lc = arch->SendQuery(GetCurNutsPassLevelCacheQuery());
    for (int level = 0; level < rows; ++level) {
        const cfg::NutsPassReward* row = arch->SendQuery(GetNutsPassRewardDataFromPassLevelQuery(level));
        if (!row) continue;
        Engine::GameObject* copy = Engine::Instantiate(*itemReward, itemRewardParent, false);
        auto* item = copy ? copy->GetComponent<NutsPassRewardItem>() : nullptr;
        if (!item) {
            LogUtils::LogError("NutsPassPanel: the reward row template has no NutsPassRewardItem");
            if (copy) Engine::Destroy(copy);
            continue;
        }
        copy->SetName("item_" + Decimal(level));
        // GainAnimation uses the level as an index into this list, which holds as long as no
        // earlier level was skipped.
        mNutsPassRewardItemList.push_back(item);
        item->InitNutsPassRewardItem(row);
        // Scrolls to the cached level so that the gain animation starts where the player's old
        // progress is.
        if (level == lc) SetContentY(mContentPosition.y + static_cast<float>(level) * kRowSpacing);
    }
    // The mask covers the panel while bar and list move, and comes off after GainAnimation
    // returns, also when there was nothing to animate.
    if (ctn_inputMask) ctn_inputMask->SetActive(true);
    mAnimating = true;
    co_await GainAnimation();
    mAnimating = false;
    if (ctn_inputMask) ctn_inputMask->SetActive(false);
    const int maxLevel = arch->SendQuery(GetNutsPassMaxLevelQuery());
    // No unclaimed reward was found, so the list settles on the current level instead.
    if (mFirstUnclaimedRewardLevel == maxLevel) mFirstUnclaimedRewardLevel = arch->SendQuery(GetCurNutsPassLevelQuery());
    SetContentY(mContentPosition.y + static_cast<float>(mFirstUnclaimedRewardLevel) * kRowSpacing);
}

// Plays the nut flight and bar fills first, then the climb through the rows. The five values are
// read once at the start, so the plan stays consistent across the waits. With no new nuts and no
// new level it finishes without waiting.
Engine::Routine NutsPassPanel::GainAnimation() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) co_return;
    const int lc = arch->SendQuery(GetCurNutsPassLevelCacheQuery());
    const int cc = arch->SendQuery(GetNutsPassScrewNutCountCacheQuery());
    const int l = arch->SendQuery(GetCurNutsPassLevelQuery());
    const int c = arch->SendQuery(GetNutsPassScrewNutCountQuery());
    const int maxLevel = arch->SendQuery(GetNutsPassMaxLevelQuery());
    const float d = kBarStep;
    const float v = kListStep;
    if (cc < c) {
        co_await Engine::WaitForSeconds(0.6);
        Engine::GameObject* nail = ctn_horizontalBar ? ctn_horizontalBar->Find("img_nail") : nullptr;
        if (nail && Rect(nail)) {
            // A copy flies so that the bar keeps its own nail. It shrinks to nothing on a curve
            // from the nail's position to the bar's origin and is destroyed at the end.
            Engine::GameObject* copy = Engine::Instantiate(*nail, ctn_horizontalBar, false);
            Engine::RectTransform* rect = Rect(copy);
            if (rect) {
                const glm::vec2 p = Rect(nail)->AnchoredPosition();
                rect->SetAnchoredPosition(p);
                mSequence.Kill();
                mSequence = Engine::Sequence::Create();
                mSequence.SetLink(this);
                Engine::Handle<Engine::GameObject> flying(copy);
                const std::vector<glm::vec2> curve{p, p, p + glm::vec2(100.0f, 150.0f), glm::vec2(0.0f)};
                mSequence.Append(Tweens::Scale(copy->GetTransform(), 0.0f, 2 * d));
                mSequence.Join(Tweens::AnchorPosX(*rect, 0.0f, 2 * d));
                mSequence.Join(Tweens::Float(0.0f, 1.0f, 2 * d, [flying, curve](float t) {
                    if (Engine::GameObject* g = flying.Get())
                        if (Engine::RectTransform* r = g->GetRectTransform())
                            r->SetAnchoredPosition(GameFunc::Instance().GetPointOnBezierCurve(curve, t));
                }));
                mSequence.AppendCallback([flying] {
                    if (Engine::GameObject* g = flying.Get()) Engine::Destroy(g);
                });
            }
            // Holds the bar back until the flight, which has the same length, is over.
            co_await Engine::WaitForSeconds(2 * d);
        }
        const std::vector<NutsPassGainStep> steps = GainSteps(lc, cc, l, c, maxLevel, ExpOf(arch));
        for (const NutsPassGainStep& step : steps) {
            if (step.kind == NutsPassGainStep::Kind::NextLevel) {
                SetNextLevelText(step.level);
                continue;
            }
            if (step.sound) Sound(AudioRes::NUTS_PASS_HORIZONTAL);
            HorizontalIncreaseAnim(step.start, step.end, step.total, d);
            // A level's own fill waits as long as it runs; the last partial fill waits one step.
            co_await Engine::WaitForSeconds(step.sound ? FillSeconds(step.start, step.end, step.total) : d);
        }
    }
    if (lc < l && !mNutsPassRewardItemList.empty()) {
        Sound(AudioRes::NUTS_PASS_VERTICAL);
        const float h = mNutsPassRewardItemList.front()->Height();
        mSequence.Kill();
        mSequence = Engine::Sequence::Create();
        mSequence.SetLink(this);
        // The scroll is linear and lasts two list steps per level, the same as the two waits in
        // the loop below, so it keeps pace with the rows: from level 2 to 5 both take six steps.
        if (Engine::RectTransform* rect = Rect(Content))
            mSequence.Append(Tweens::AnchorPosY(*rect, mContentPosition.y + h * static_cast<float>(l - 1),
                                                v * 2.0f * static_cast<float>(l - lc))
                                 .SetEase(Engine::Ease::Linear));
        const int count = static_cast<int>(mNutsPassRewardItemList.size());
        // Reaching level n first fills the connector of row n - 1, then turns the badge of row n.
        // Both indexes are checked, as the list can be shorter than the level.
        for (int n = lc + 1; n <= l; ++n) {
            if (n - 1 >= 0 && n - 1 < count) mNutsPassRewardItemList[n - 1]->VerticalBarAnim(0.0f, h, v);
            co_await Engine::WaitForSeconds(v);
            if (n < count) mNutsPassRewardItemList[n]->ConvertLevelBgAnim(v);
            co_await Engine::WaitForSeconds(v);
        }
        co_await Engine::WaitForSeconds(3 * v);
        if (mFirstUnclaimedRewardLevel == maxLevel) mFirstUnclaimedRewardLevel = l;
        // The climb's scroll is replaced by one to the first unclaimed row, and the wait after it
        // lasts as long as the tween so that LoadList does not place the list too early.
        mSequence.Kill();
        mSequence = Engine::Sequence::Create();
        mSequence.SetLink(this);
        if (Engine::RectTransform* rect = Rect(Content))
            mSequence.Append(Tweens::AnchorPosY(
                *rect, mContentPosition.y + h * static_cast<float>(mFirstUnclaimedRewardLevel), 5 * v));
        co_await Engine::WaitForSeconds(5 * v);
    }
}

Engine::Routine NutsPassPanel::RulesTip() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch || !arch->SendQuery(IsFirstPopPlayTipQuery())) co_return;
    co_await Engine::WaitForSeconds(0.5);
    // The flag is cleared before the rules open, so the tip comes up by itself once.
    arch->SendCommand(SetIsFirstPopPlayTipCommand(false));
    OnClickTipBtn();
}

void NutsPassPanel::OnCloseBtnClick() {
    Sound(AudioRes::BTN_CLICK);
    if (IArchitecture* arch = ArchitectureLocator::Get()) arch->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
    CloseSelf(true);
}

void NutsPassPanel::OnClickTipBtn() {
    Sound(AudioRes::BTN_CLICK);
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::NUTS_PASS_DES_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, kCommonBundle);
}

// Grants the gathered rewards in one command and then shows them in one popup; an empty list does
// neither. The end-of-activity check runs even when there was nothing to collect.
void NutsPassPanel::OnClickCollectAllBtn() {
    Sound(AudioRes::BTN_CLICK);
    IArchitecture* arch = Arch("NutsPassPanel");
    if (!arch) return;
    if (arch->SendQuery(IsHaveNutsPassRewardCanClaimQuery())) {
        NutsPassRewardList total;
        GatherNutsPassRewards(*arch, total);
        if (!total.empty()) {
            arch->SendCommand(IncreasePropCountCommand(total, PropProduceType::NutsPass));
            arch->SendCommand(PopGainRewardPanelCommand(false, total, false));
        }
    }
    NutsPassModel* model = arch->GetModel<NutsPassModel>();
    if (model && !model->NutsPassActivityEnable.Value()) {
        // The pass panel closes before the end panel is requested, so the end panel is not opened
        // on top of it.
        CloseSelf(true);
        arch->SendCommand(PopNutsPassPhaseEndPanelCommand());
    }
}

void NutsPassPanel::OnClickActivateBtn() {
    Sound(AudioRes::BTN_CLICK);
    IArchitecture* arch = Arch("NutsPassPanel");
    if (!arch || arch->SendQuery(IsActivatedNutsPassQuery())) return;
    // The activity can run out while the panel is open; the click then leads to the end check
    // instead of the purchase panel.
    if (!arch->SendQuery(GetNutsPassActivityEnableQuery())) {
        arch->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
        return;
    }
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::NUTS_PASS_ACTIVATE_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, kCommonBundle);
}

// Events are dropped first, so the commands sent below cannot call back into a closing panel.
// Updating the cache here is what lets the next opening start from the progress reached now.
void NutsPassPanel::OnClose() {
    mEvents.clear();
    if (IArchitecture* arch = ArchitectureLocator::Get()) {
        arch->SendCommand(UpdateNutsPassCacheCommand());
        mSequence.Kill();
        // Stores whether something is still claimable, judged after the player's last claim in
        // this panel.
        arch->SendCommand(SetIsNutsPassHaveCanClaimRewardCommand(arch->SendQuery(IsHaveNutsPassRewardCanClaimQuery())));
        if (AdSdk* ads = AdSdk::Instance()) ads->ChangeBlockBannerAdCount(-1, arch->SendQuery(CheckPlayBannerAds{}));
        arch->SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    }
    UIPanel::OnClose();
}

// --- Template types

void NutsPassPanel::RegisterTypes() {
    // Repeated or concurrent calls register the two component types a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        using Engine::PropertyReader;
        Engine::RegisterComponentType<NutsPassRewardItem>(
            "NutsPassRewardItem", [](NutsPassRewardItem& c, PropertyReader& p) {
                ReadObject(c.ctn_free, p, "ctn_free");
                ReadObject(c.ctn_romantic, p, "ctn_romantic");
                ReadObject(c.item_level, p, "item_level");
                ReadObject(c.ctn_verticalProgressBar, p, "ctn_verticalProgressBar");
            });
        Engine::RegisterComponentType<NutsPassPanel>("NutsPassPanel", [](NutsPassPanel& c, PropertyReader& p) {
            ReadObject(c.itemReward, p, "itemReward");
            ReadObject(c.itemRewardParent, p, "itemRewardParent");
            ReadObject(c.ctn_horizontalBar, p, "ctn_horizontalBar");
            ReadObject(c.btn_activateUp, p, "btn_activateUp");
            ReadObject(c.btn_collectAll, p, "btn_collectAll");
            ReadObject(c.btn_activateBottom, p, "btn_activateBottom");
            ReadObject(c.ctn_inputMask, p, "ctn_inputMask");
            ReadObject(c.Content, p, "Content");
            p.ReadReference("text_time",
                            std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.text_time = &t; }));
            // Maps the template's keys to handlers; both activate buttons share one, so they
            // behave alike.
            const std::pair<const char*, void (NutsPassPanel::*)()> buttons[] = {
                {"CloseButton", &NutsPassPanel::OnCloseBtnClick},
                {"TipButton", &NutsPassPanel::OnClickTipBtn},
                {"CollectAllButton", &NutsPassPanel::OnClickCollectAllBtn},
                {"ActivateUpButton", &NutsPassPanel::OnClickActivateBtn},
                {"ActivateBottomButton", &NutsPassPanel::OnClickActivateBtn}};
            for (const auto& [key, handler] : buttons) {
                // A plain local copy, because capturing a structured binding in a lambda is not
                // allowed before C++20.
                auto method = handler;
                // The callback refers to the panel itself, and its subscription is stored in that
                // panel's mClicks, which ties the two lifetimes together.
                p.ReadReference(key, std::function<void(ScaleAniBtn&)>([&c, method](ScaleAniBtn& b) {
                                    c.mClicks.push_back(b.onClick.Add([&c, method] { (c.*method)(); }));
                                }));
            }
        });
    });
}

}  // namespace Tavol::Common
