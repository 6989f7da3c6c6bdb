#pragma once
// The season pass's main panel and its reward rows.
//
// NutsPassPanel shows the time left, a bar with the screw nuts collected
// towards the next pass level and one NutsPassRewardItem per pass level (free
// and premium track). It opens on the progress the player saw last time (the
// pass model's cache) and then plays what was gained since: a nut flies into
// the bar, the bar fills level by level, the list climbs and the reached rows
// pop their claim buttons in. Closing it brings the cache up to date.
//
// NutsPassRewardItem draws its row from the cached claim states first and
// from the live ones on every change, claims a reward, and plays the small
// animations the gain animation asks for.
//
// Template: TemplateRes::NUTS_PASS_PANEL in "common.ab". The bar has "img_bg",
// "img_color", "text_exp", "text_nextLevel" and "img_nail"; every row has
// "ctn_free" and "ctn_romantic" (each with "ctn_prop/img_prop",
// "ctn_prop/text_count", "btn_claim", "img_lock", "ctn_claimed/img_check"),
// "item_level" ("img_bgGained", "img_bgNormal", "text_level") and
// "ctn_verticalProgressBar" ("img_bg", "img_color").
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/records.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/anim/routine.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "liveops/nuts_pass_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// How one track of a row looks.
struct NutsPassTrackLook {
    bool claim = false;
    bool lock = false;
    bool claimed = false;
    bool operator==(const NutsPassTrackLook&) const = default;
};

class NutsPassRewardItem : public Engine::Component {
public:
    Engine::GameObject* ctn_free = nullptr;
    Engine::GameObject* ctn_romantic = nullptr;
    Engine::GameObject* item_level = nullptr;
    Engine::GameObject* ctn_verticalProgressBar = nullptr;
    const cfg::NutsPassReward* mRewardData = nullptr;
    int mPassLevel = -1;
    NutsPassRewardList mBasicReward;
    NutsPassRewardList mPremiumReward;
    Engine::Sequence mSequnce;

    // The look of a track in a state: the premium track stays locked while
    // the pass is not bought, whatever its state.
    static NutsPassTrackLook LookOf(RewardItemState state, bool premium, bool bought);
    // The connector's fill height for this row with the cached pass level:
    // full for a passed level, unchanged (nullopt) otherwise.
    static std::optional<float> ConnectorFill(int level, int cachedLevel, float height);

    void InitNutsPassRewardItem(const cfg::NutsPassReward* rewardData);
    void RefreshItemState(Engine::GameObject* trans, NutsPassRewardType type, bool isCache);
    void ConvertLevelBgAnim(float duration);
    void UnlockStateAnim(float duration);
    void VerticalBarAnim(float startLen, float endLen, float duration);
    void ClaimClickAnim(Engine::GameObject* trans);
    void Claim(NutsPassRewardType type);

    float Height() const;

protected:
    void OnDestroy() override;

private:
    void InitCtn(Engine::GameObject* trans, NutsPassRewardType type, const NutsPassRewardList& reward);
    void DrawBadge();
    void PopClaimIn(Engine::GameObject* trans, float duration);

    std::vector<Engine::Subscription> mClaimClicks;
    std::vector<Tavol::Framework::UnRegisterHandle> mEvents;
};

// The bar as it reads from a pass level and a nut count.
struct NutsPassBarView {
    int have = 0;
    int need = 0;
    int nextLevel = 0;
    float fill = 0.0f;  // share of the bar's width
    std::string ExpText() const;
};

// One step of the bar's part of the gain animation.
struct NutsPassGainStep {
    enum class Kind { Fill, NextLevel };
    Kind kind = Kind::Fill;
    float start = 0.0f;
    float end = 0.0f;
    float total = 1.0f;
    int level = 0;  // NextLevel: the text shown
    bool sound = false;
    bool operator==(const NutsPassGainStep&) const = default;
};

class NutsPassPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kBarStep = 0.5f;   // d
    static constexpr float kListStep = 0.2f;  // v
    static constexpr float kRowSpacing = 365.0f;

    Engine::GameObject* itemReward = nullptr;
    Engine::GameObject* itemRewardParent = nullptr;
    Engine::GameObject* ctn_horizontalBar = nullptr;
    Engine::GameObject* btn_activateUp = nullptr;
    Engine::GameObject* btn_collectAll = nullptr;
    Engine::GameObject* btn_activateBottom = nullptr;
    Engine::GameObject* ctn_inputMask = nullptr;
    Engine::GameObject* Content = nullptr;
    Engine::Text* text_time = nullptr;
    std::vector<NutsPassRewardItem*> mNutsPassRewardItemList;
    Engine::Sequence mSequence;
    int mFirstUnclaimedRewardLevel = 0;
    glm::vec2 mContentPosition{0.0f};

    // E(l), the nuts at which pass level l is reached.
    using PassExp = std::function<int(int level)>;
    // The bar for a pass level and a nut count. A level whose span is empty
    // reads full instead of dividing by zero; a table with level 0 only reads
    // 0/0 full.
    static NutsPassBarView BarOf(int level, int nuts, int maxLevel, const PassExp& exp);
    // The bar's steps from the cached progress (lc, cc) to the live one (l, c).
    static std::vector<NutsPassGainStep> GainSteps(int lc, int cc, int l, int c, int maxLevel, const PassExp& exp);
    // How long a fill from start to end of total takes (d per whole bar, squared).
    static float FillSeconds(float start, float end, float total);

    static void RegisterTypes();

    void OnCloseBtnClick();
    void OnClickTipBtn();
    void OnClickCollectAllBtn();
    void OnClickActivateBtn();

    // The gain animation is running.
    bool IsAnimating() const { return mAnimating; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void InitHorizontalLevelBar();
    void InitActivatedDisplay();
    void RefreshBottomButtons();
    void InitFirstUnclaimedLevel();
    void SetBar(float have, float total);
    void SetNextLevelText(int level);
    void HorizontalIncreaseAnim(float start, float end, float totalExp, float duration);
    void SetContentY(float y);
    Engine::Routine LoadList();
    Engine::Routine GainAnimation();
    Engine::Routine RulesTip();

    bool mAnimating = false;
    std::vector<Engine::Subscription> mClicks;
    std::vector<Tavol::Framework::UnRegisterHandle> mEvents;
};

}  // namespace Tavol::Common
