#pragma once
// The free pack's views: the panel with its five rewards (the timed free one,
// then four behind a rewarded ad each, placement RewardFreePack), the bar of
// claimed ad rewards and the hall button with its badge.
//
// Template TemplateRes::FREE_PACK_PANEL, under "Frame": "btn_close", "items/item_N" (N 0..4,
// each a FreePackItem with "ctn_lock" (item 0: "ctn_lock/text_time"),
// "ctn_unlock", "ctn_claimed", "img_prop", "text_propCount", "btn_claim"),
// and "bar" (a FreePackProgressBar with "seg_N" segments holding
// "img_iconLight", "img_iconGrey", "img_color", "img_iconClaimed").
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "liveops/free_pack_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

struct AddFreePackRewardIndexEvent;

class FreePackItem : public Engine::Component {
public:
    enum class State { Locked, Unlocked, Claimed };

    FreePackIndex Index = FreePackIndex::First;
    bool mIsCanClick = false;

    void Init();
    void SetState(State state);
    State GetState() const { return mState; }
    void OnClickClaim();

protected:
    void OnDestroy() override { mClick = {}; }

private:
    void GetFreePackReward();
    State mState = State::Locked;
    Engine::Subscription mClick;
};

class FreePackProgressBar : public Engine::Component {
public:
    std::vector<Engine::GameObject*> BarList;
    void LightSegment(int i);

protected:
    void Start() override;
    void OnDestroy() override { mBinding.UnRegister(); }

private:
    Tavol::Framework::UnRegisterHandle mBinding;
};

class FreePackPanel : public Tavol::Framework::UIPanel {
public:
    std::vector<FreePackItem*> FreePackItemsList;
    void OnCloseBtnClick();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void OnIndexAdded(const AddFreePackRewardIndexEvent& e);
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
    Engine::Subscription mCloseClick;
    bool mCounted = false;
};

class FreePackWidget : public Engine::Component {
public:
    Engine::Text* text_count = nullptr;
    Engine::GameObject* img_redPoint = nullptr;
    std::vector<Tavol::Framework::UnRegisterHandle> UnregisterList;

    void OnBtnClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription mClick;
};

void OpenFreePackPanel();
void RegisterFreePackTypes();

}  // namespace Tavol::Common
