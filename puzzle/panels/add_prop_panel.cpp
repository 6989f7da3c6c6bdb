/*
 * Offers one more of a prop the player has run out of, for coins or for a rewarded ad.
 * OpenAddPropPanel passes the prop id in the panel data, and OnInit uses it to find the price and
 * fill in the display. Both ways of paying grant through the same inventory and reward-panel
 * commands, sent through the architecture. OnInit and OnClose also keep the count of panels open
 * over the level in balance.
 */
#include "puzzle/panels/add_prop_panel.h"

#include <memory>
#include <string>

#include "config/table_mgr.h"
#include "framework/log_utils.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

// One row ties a prop id to its text keys and its ad location. For an id without a row the
// template's texts stay, the hole's ad location is used and the coin spend is logged as Unknown.
struct PropTexts {
    int propId;
    const char* title;
    const char* desc;
    ENUM_AD_LOCATION ad;
};

constexpr PropTexts kPropTexts[] = {
    {PropID::HoleId, "add_prop_pop_hole", "unlocked_prop_pop_des_hole", ENUM_AD_LOCATION::RewardUseHole},
    {PropID::HammerId, "add_prop_pop_hammer", "unlocked_prop_pop_des_hammer", ENUM_AD_LOCATION::RewardUseHammer},
    {PropID::ToolboxId, "add_prop_pop_toolbox", "unlocked_prop_pop_des_toolbox", ENUM_AD_LOCATION::RewardUseToolbox},
};

const PropTexts* TextsOf(int propId) {
    for (const PropTexts& t : kPropTexts)
        if (t.propId == propId) return &t;
    return nullptr;
}

void PlayClick() { Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, "common.ab"); }

}  // namespace

void OpenAddPropPanel(int propId) {
    UIKit::OpenPanel(TemplateRes::ADD_PROP_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab",
                     std::make_shared<AddPropPanelData>(propId), true, true, true);
}

ENUM_AD_LOCATION AddPropPanel::AdLocationOf(int propId) {
    const PropTexts* texts = TextsOf(propId);
    return texts ? texts->ad : ENUM_AD_LOCATION::RewardUseHole;
}

void AddPropPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    if (auto* data = dynamic_cast<const AddPropPanelData*>(uiData.get())) mPropId = data->propId;
    // Returning here leaves mCounted unset, so OnClose takes nothing off a count that was never
    // raised.
    if (!GetArchitecture()) {
        LogUtils::LogError("AddPropPanel: no architecture installed; the panel does nothing");
        return;
    }
    mGameDataModel = GetModel<GameDataModel>();

    // Cleared first, so a failed lookup cannot leave an earlier price behind. Without a price the
    // coin button only plays its click.
    mPropPrice.reset();
    if (const auto& table = TableMgr::Tables().TbProp())
        if (const cfg::Prop* row = table->GetOrDefault(mPropId)) mPropPrice = row->Price;
    if (mPropPrice) {
        if (text_price) text_price->SetText(std::to_string(*mPropPrice));
    } else {
        LogUtils::LogError("AddPropPanel prop price is null");
    }
    InitDisplay();

    SendCommand(AddOpenPanelCountInGamingPanelCommand(+1));
    mCounted = true;
}

void AddPropPanel::InitDisplay() {
    const PropTexts* texts = TextsOf(mPropId);
    if (!texts) return;  // the template's texts stay
    if (TitleText) TitleText->SetText(Tavol::Framework::Localization::GetString(texts->title));
    if (DescText) DescText->SetText(Tavol::Framework::Localization::GetString(texts->desc));
    // The icon is a glyph of the icon font, one per prop; the other glyphs of
    // the template stay hidden.
    if (icon_prop) {
        // The glyph children are named after the prop ids, so the hole's glyph is the child called
        // "1003".
        for (const PropTexts& t : kPropTexts)
            if (Engine::GameObject* glyph = icon_prop->GetGameObject().Find(std::to_string(t.propId)))
                glyph->SetActive(t.propId == mPropId);
    }
}

void AddPropPanel::OnClose() {
    UIPanel::OnClose();
    // Lowers the count only if OnInit raised it. The flag is cleared afterwards, so a second close
    // does not lower it again.
    if (mCounted && GetArchitecture()) SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    mCounted = false;
}

void AddPropPanel::OnClickUseCoin() {
    PlayClick();
    if (!mPropPrice || !mGameDataModel) return;
    const int price = *mPropPrice;
    // A balance equal to the price is enough. When coins are short the shop opens and this panel
    // stays, so the player can come back to it and buy.
    if (mGameDataModel->GetPropCount(PropID::CoinId) >= price) {
        SendCommand(IncreasePropCountCommand(mPropId, 1, PropProduceType::GamingCoinBuy));
        SendCommand(PopGainRewardPanelCommand(false, {{mPropId, 1}}, true));
        // The spend reason is computed from the prop id: 1003 gives 1 and 1005 gives 3. The ids
        // and the PropConsumeType values must therefore stay in step.
        const PropConsumeType reason =
            TextsOf(mPropId) ? static_cast<PropConsumeType>(mPropId - 1002) : PropConsumeType::Unknown;
        SendCommand(DecreasePropCountCommand(PropID::CoinId, price, reason));
        CloseSelf(true);
    } else {
        UIKit::OpenPanel(TemplateRes::SHOP_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab", nullptr, true,
                         true, true);
    }
}

void AddPropPanel::OnClickVideo() {
    PlayClick();
    if (!GetArchitecture()) return;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const int propId = mPropId;
    // The grant runs after the panel has gone, so it holds nothing of it.
    SendCommand(ShowRewardAdCommand(AdLocationOf(propId), [architecture, propId] {
        architecture->SendCommand(IncreasePropCountCommand(propId, 1, PropProduceType::GamingVideoBuy));
        architecture->SendCommand(PopGainRewardPanelCommand(false, {{propId, 1}}, true));
    }));
    // Closes without waiting for the ad's outcome; the prop arrives only if the callback runs.
    CloseSelf(true);
}

void AddPropPanel::OnClickClose() { CloseSelf(true); }

// A null button is skipped, so the others still work. The callbacks capture this panel and must
// not run after it is destroyed.
void AddPropPanel::BindButtons(ScaleAniBtn* coin, ScaleAniBtn* video, ScaleAniBtn* close) {
    if (coin) mCoinClick = coin->onClick.Add([this] { OnClickUseCoin(); });
    if (video) mVideoClick = video->onClick.Add([this] { OnClickVideo(); });
    if (close) mCloseClick = close->onClick.Add([this] { OnClickClose(); });
}

}  // namespace Tavol::Common
