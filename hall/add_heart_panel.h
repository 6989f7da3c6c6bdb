#pragma once
// The add-heart pop-up: one heart for a rewarded video (RewardHeartLackGetHeart)
// or a refill to add_heart_count_by_coin hearts for add_heart_coin_consume
// coins (the shop opens when the coins are short). From the hall the refill
// lands as pending hearts that the fly-in shows; from a level the hearts
// count at once and the level restarts with the data's entry type.
//
// A refill that would add no heart (the stock is already at the target) takes
// no coins. The video's reward is granted once even when the ad ends after
// the panel has closed.
//
// Template TemplateRes::ADD_HEART_PANEL, under "Frame": "btn_close", "btn_video",
// "btn_coin" with "btn_coin/Text", "text_time".
#include <memory>

#include "engine/scene/subscription.h"
#include "puzzle/flow/level_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

enum class AddHeartPanelEnterType : int { FromHall = 0, FromGaming = 1 };

// How many hearts a coin refill adds: up to the target, never fewer than 0.
int AddHeartRefillCount(int target, int hearts);

class AddHeartPanel : public Tavol::Framework::UIPanel {
public:
    AddHeartPanelEnterType mEnterType = AddHeartPanelEnterType::FromHall;
    EnterGameType mEnterGameType = EnterGameType::Unknown;

    void OnClickClose();
    void OnClickVideo();
    void OnClickUseCoin();
    void RefreshTime();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    // What the video's reward does; `panelOpen` false once the panel has gone.
    static void VideoReward(AddHeartPanelEnterType enterType, EnterGameType enterGameType, Engine::Handle<AddHeartPanel> panel);
    static void CloseCoveringPanels();
    static void GameReStart(EnterGameType enterGameType);
    static void FlyHearts(Engine::GameObject& from);

    std::vector<Engine::Subscription> mClicks;
    bool mCounted = false;
};

void RegisterAddHeartTypes();

}  // namespace Tavol::Common
