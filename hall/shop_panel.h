#pragma once
// The shop (template TemplateRes::SHOP_PANEL in "common.ab", layer Panel,
// effect Scale): two free offers at the top (coins for a rewarded ad, one
// heart), then rows of paid packages, each a GameShopPurchasePackage that
// shows its package's price and rewards and asks for a store order. The
// ads-on section below the separator shows only while ads are on and the
// remove-ads unlock level is reached. When that section goes while the shop
// is open (the ads-free bundle was just bought, usually from the bottom of
// the list), the list is brought back to the end of what is still shown.
//
// The free heart reads and writes the stored heart count only (hearts still
// flying in are not counted) and is never claimed at or above the cap.
//
// Frame loop only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/easy_event.h"
#include "framework/property.h"
#include "hall/pay_util_sdk.h"
#include "ui/ui_panel.h"

namespace cfg {
class ShopPurchasePackage;
}

namespace Tavol::Common {

enum class ShopPanelEnterType : int { Normal = 0, BuyCoin = 1, BuyHeart = 2 };

class ShopPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit ShopPanelData(ShopPanelEnterType enterType) : EnterType(enterType) {}
    ShopPanelEnterType EnterType = ShopPanelEnterType::Normal;
};

enum class RewardPropId : int {
    None = 0,
    CoinId = 1001,
    HeartId = 1002,
    HoleId = 1003,
    HammerId = 1004,
    ToolboxId = 1005,
    NoLimitHeart = 1006,
};

class ShopPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr std::string_view kViewPort = "ctn_shop/body/ScrollViewPort";
    static constexpr std::string_view kContent = "ctn_shop/body/ScrollViewPort/Content";
    // The heart offer, under the list: where the shop opens for BuyHeart,
    // with the list's own top margin above it.
    static constexpr std::string_view kHeartOffer = "ctn_shop/body/ScrollViewPort/Content/Content1/FreeHeart";
    static constexpr float kHeartOfferMargin = 20.0f;

    Engine::GameObject* BtnFreeHeart = nullptr;
    Engine::Text* TimeBtnFreeCoin = nullptr;
    Engine::Text* FreeCoinTipText = nullptr;
    Engine::Text* FreeCoinCountText = nullptr;
    Engine::Text* TimeBtnFreeHeart = nullptr;
    Engine::GameObject* ScrollViewPort = nullptr;
    Engine::GameObject* content2_bottom_space = nullptr;
    Engine::GameObject* SplitBar = nullptr;
    Engine::GameObject* Content3 = nullptr;
    ShopPanelEnterType mEnterType = ShopPanelEnterType::Normal;

    void OnClickClose();
    void OnClickFreeGold();
    void OnClickBtnFreeCoin();
    void OnClickBtnFreeHeart();
    void ShowADProduct(bool adsOn);
    void RefreshLevelNum(int levelNum);
    void RefreshFreeCoinTipText();
    void ScreenAdaptation();
    void InitAnimation();
    // Normal and BuyCoin open at the top of the list; BuyHeart scrolls the
    // list to the heart offer, as far as the list can scroll.
    void InitLocation();
    // The y the list "Content" was put at by InitLocation.
    float ContentY() const;
    // The list's y that brings the heart offer to the top of the view.
    float HeartOfferY() const;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void RefreshFreeCoinView();
    void RefreshFreeHeartView();
    // Brings the list back, when it is scrolled past its last shown section,
    // so that the section's end sits at the bottom of the view.
    void KeepShownSectionsInView();

    std::vector<Engine::Subscription> mClicks;
    std::vector<Tavol::Framework::UnRegisterHandle> UnregisterList;
    std::vector<Tavol::Framework::CustomDisposable> mListeners;
    Engine::Tween mIntro;
    bool mOpened = false;
};

// One package row of the shop.
class GameShopPurchasePackage : public Engine::Component {
public:
    ProductKey mProductKey = ProductKey::none;     // set by the template
    std::vector<RewardPropId> RewardItemIDList;    // set by the template
    std::vector<std::string> RewardItemTextPaths;  // the count labels, same order (template)
    std::string PriceTextPath = "Price";           // the price label (template)
    GoogleProductInfo mProductInfo;
    const cfg::ShopPurchasePackage* mLocalProductData = nullptr;
    bool mIsHaveNoAdsReward = false;

    void InitDisplay();
    bool CheckTableData();
    std::string GetProductPriceStr() const { return mProductInfo.StrPrice; }
    void OnClick();
    void DistributeRewards(bool isHaveCoin);
    // The label of one reward: "<hours>h" for unlimited-heart time, the
    // count for coins, "x<count>" otherwise.
    static std::string RewardText(int itemId, int count, int noLimitHeartSeconds);

protected:
    void Awake() override;

private:
    Engine::Subscription mClick;
};

// The shop button: opens the shop as Normal.
class ShopWidget : public Engine::Component {
public:
    void OnClickShop();

protected:
    void Awake() override;

private:
    Engine::Subscription mClick;
};

// The store product id of a package row of the shop purchase table; "" for a
// key the table does not hold.
std::string PackageProductId(ProductKey key);

// Opens the shop; data only for the heart widget (BuyHeart).
Tavol::Framework::UIPanel* OpenShopPanel(ShopPanelEnterType enterType = ShopPanelEnterType::Normal);

}  // namespace Tavol::Common
