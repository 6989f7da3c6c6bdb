#pragma once
// AddPropPanel: sells one unit of a missing in-level prop (extra hole, hammer
// or toolbox) for its coin price from the item table, or for a rewarded ad.
// It counts as a panel over the playing screen, so the level's countdown
// stands still while it is open. Opened by the prop widgets and UsePropCommand
// through OpenAddPropPanel; every other text and look comes from its template.
#include <optional>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "puzzle/panels/prop_screen_architecture.h"
#include "services/ad_sdk_def.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GameDataModel;
class ScaleAniBtn;

class AddPropPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit AddPropPanelData(int propId_) : propId(propId_) {}
    int propId;
};

// Opens "common/prefab/prefab_add_prop_panel.prefab" (layer Panel, Scale) for the prop.
void OpenAddPropPanel(int propId);

class AddPropPanel : public Tavol::Framework::UIPanel,
                     public PlayingScreenPart,
                     public virtual Tavol::Framework::ICanSendCommand,
                     public virtual Tavol::Framework::ICanGetModel {
public:
    // Set by the template.
    Engine::Text* text_price = nullptr;
    Engine::Image* icon_prop = nullptr;
    Engine::Text* TitleText = nullptr;
    Engine::Text* DescText = nullptr;

    // --- Buttons
    void OnClickUseCoin();
    void OnClickVideo();
    void OnClickClose();
    void BindButtons(ScaleAniBtn* coin, ScaleAniBtn* video, ScaleAniBtn* close);

    int PropId() const { return mPropId; }
    const std::optional<int>& PropPrice() const { return mPropPrice; }
    // The rewarded-ad placement of a prop (RewardUseHole for any other id).
    static ENUM_AD_LOCATION AdLocationOf(int propId);

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void InitDisplay();

    int mPropId = 1003;
    std::optional<int> mPropPrice;
    GameDataModel* mGameDataModel = nullptr;
    bool mCounted = false;  // our +1 on the open-panel count is outstanding
    Engine::Subscription mCoinClick;
    Engine::Subscription mVideoClick;
    Engine::Subscription mCloseClick;
};

}  // namespace Tavol::Common
