/*
 * Runs the shop: opening it, its two free offers, its package rows and the button that leads
 * there. OnInit finds the nodes by path, ties clicks, countdowns, the ads state and the level
 * number to refresh methods, then sizes the body and places the list. Claims go through
 * ClaimFreeReward, and the refresh methods read the counters back rather than keep a copy. Opening
 * raises a banner block and a count of open panels, and OnClose lowers both. Package rows work on
 * their own, filling labels from the purchase table and answering a tap with an order event.
 */
#include "hall/shop_panel.h"

#include <algorithm>
#include <utility>

#include "config/global_config_func.h"
#include "config/records.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/scroll_rect.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "ui/gain_reward_panel.h"
#include "ui/panel_binding.h"
#include "hall/setting_model.h"
#include "hall/small_pop_commands.h"
#include "liveops/feature_timer_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/web_events.h"
#include "ui/ui_kit.h"
#include "ui/widgets/menu_safe_area.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::TimeUtility;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

constexpr int kCoin = 1001;
constexpr int kHeart = 1002;

void SetRectSize(Engine::GameObject* node, glm::vec2 size) {
    if (Engine::RectTransform* rect = node ? node->GetRectTransform() : nullptr) rect->SetSizeDelta(size);
}

int RemoveAdUnlockLevel() { return PlayerState::Get().TableUnlockLevel(cfg::UnlockType::REMOVE_AD_POP); }

// Without an architecture or a settings model ads count as on, so the ads section then depends on
// the level alone.
bool AdsOn(IArchitecture* architecture) {
    const auto* settings = architecture ? architecture->GetModel<SettingModel>() : nullptr;
    return !settings || settings->adState.Value();
}

// delta is +1 from OnInit and -1 from OnClose; the two have to balance, or the block count drifts
// over repeated openings.
void BannerBlock(IArchitecture* architecture, int delta) {
    AdSdk* ads = AdSdk::Instance();
    if (!ads || !architecture) return;
    ads->ChangeBlockBannerAdCount(delta, architecture->SendQuery(CheckPlayBannerAds()));
}

}  // namespace

// --- Panel

void ShopPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    // dynamic_cast of a null pointer gives null, so opening without data, as OpenShopPanel does
    // for Normal, leaves mEnterType at its default.
    if (auto* data = dynamic_cast<const ShopPanelData*>(uiData.get())) mEnterType = data->EnterType;
    const Engine::GameObject& root = GetGameObject();
    BtnFreeHeart = NodeAt(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeHeart/BtnFreeHeart");
    TimeBtnFreeCoin = TextAt(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeCoin/BtnFreeCoin/Time");
    FreeCoinTipText = TextAt(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeCoin/BtnFreeCoin/Tip");
    FreeCoinCountText = TextAt(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeCoin/Count");
    TimeBtnFreeHeart = TextAt(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeHeart/BtnFreeHeart/Time");
    ScrollViewPort = NodeAt(root, kViewPort);
    content2_bottom_space = NodeAt(root, "ctn_shop/body/ScrollViewPort/Content/content2_bottom_space");
    SplitBar = NodeAt(root, "ctn_shop/body/ScrollViewPort/Content/SplitBar");
    Content3 = NodeAt(root, "ctn_shop/body/ScrollViewPort/Content/Content3");

    mClicks.push_back(BindClick(root, "ctn_shop/top_bar/Close", [this] { OnClickClose(); }));
    mClicks.push_back(BindClick(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeCoin/BtnFreeCoin",
                                [this] { OnClickFreeGold(); }));
    mClicks.push_back(BindClick(root, "ctn_shop/body/ScrollViewPort/Content/Content1/FreeHeart/BtnFreeHeart",
                                [this] { OnClickBtnFreeHeart(); }));

    if (FreeCoinCountText) FreeCoinCountText->SetText(std::to_string(GlobalConfigFunc::instance().GetFreeCoinCount()));
    IArchitecture* architecture = ArchitectureLocator::Get();
    // The observers below hold a handle in place of this and test it at each call, so a
    // notification that comes after the panel is gone does nothing.
    Engine::Handle<ShopPanel> self(this);
    if (auto* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr) {
        // Each change rewrites the time, with a negative value shown as 0, and decides again
        // whether the time or the tip is the label to show.
        UnregisterList.push_back(data->displayFreeCoinCountNextTime.RegisterWithInitValue([self](const int64_t& s) {
            if (ShopPanel* p = self.Get(); p && p->TimeBtnFreeCoin) p->TimeBtnFreeCoin->SetText(TimeUtility::FormatTwoTime(std::max<int64_t>(s, 0)));
            if (ShopPanel* p = self.Get()) p->RefreshFreeCoinView();
        }));
        UnregisterList.push_back(data->displayFreeHeartCountNextTime.RegisterWithInitValue([self](const int64_t& s) {
            if (ShopPanel* p = self.Get(); p && p->TimeBtnFreeHeart) p->TimeBtnFreeHeart->SetText(TimeUtility::FormatTwoTime(std::max<int64_t>(s, 0)));
            if (ShopPanel* p = self.Get()) p->RefreshFreeHeartView();
        }));
    }
    RefreshFreeCoinView();
    RefreshFreeHeartView();
    BannerBlock(architecture, 1);
    mOpened = true;

    // The current ads state is applied by hand here; the adState observer below takes care of
    // later changes.
    ShowADProduct(AdsOn(architecture));
    const auto* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    RefreshLevelNum(level ? level->GetLevelNum() : 0);
    if (auto* settings = architecture ? architecture->GetModel<SettingModel>() : nullptr) {
        UnregisterList.push_back(settings->adState.Register([self](const bool& on) {
            if (ShopPanel* p = self.Get()) p->ShowADProduct(on);
        }));
    }
    if (auto* levelModel = architecture ? architecture->GetModel<LevelModel>() : nullptr) {
        mListeners.push_back(ListenTo<int>(levelModel->OnLevelNumChanged(), [self](const int& n) {
            if (ShopPanel* p = self.Get()) p->RefreshLevelNum(n);
        }));
    }
    RefreshFreeCoinTipText();
    ScreenAdaptation();
    InitAnimation();
    InitLocation();
    if (architecture) architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(1));
}

// Picks one of two labels. The countdown shows only while the claim is locked and the day's limit
// is not reached: with 5 of 5 claims made, waiting would bring nothing, so the tip shows instead.
void ShopPanel::RefreshFreeCoinView() {
    const FreeClaimCounters coin = FreeClaimCounters::Of(FreeClaimFamily::Coin);
    const bool unlocked = coin.unlocked && coin.unlocked();
    const int today = coin.todayCount ? coin.todayCount() : 0;
    const bool limitReached = today >= GlobalConfigFunc::instance().GetFreeCoinLimit();
    const bool showTime = !unlocked && !limitReached;
    if (TimeBtnFreeCoin) TimeBtnFreeCoin->GetGameObject().SetActive(showTime);
    if (FreeCoinTipText) FreeCoinTipText->GetGameObject().SetActive(!showTime);
}

// Follows the coin rule for the labels, but also lets the button be pressed only when unlocked.
// The coin button is left alone, since OnClickFreeGold answers a tap at the limit with a message.
void ShopPanel::RefreshFreeHeartView() {
    const FreeClaimCounters heart = FreeClaimCounters::Of(FreeClaimFamily::Heart);
    const bool unlocked = heart.unlocked && heart.unlocked();
    const int today = heart.todayCount ? heart.todayCount() : 0;
    const bool limitReached = today >= GlobalConfigFunc::instance().GetFreeHeartLimit();
    if (BtnFreeHeart) {
        if (auto* button = BtnFreeHeart->GetComponent<ScaleAniBtn>()) button->SetInteractable(unlocked);
    }
    const bool showTime = !unlocked && !limitReached;
    if (TimeBtnFreeHeart) TimeBtnFreeHeart->GetGameObject().SetActive(showTime);
    // The button's label gives way to the cool-down it shares the button with.
    if (BtnFreeHeart)
        if (Engine::GameObject* tip = BtnFreeHeart->Find("Tip")) tip->SetActive(!showTime);
}

// Acts only on the switch to off; showing the section is left to RefreshLevelNum, which also knows
// the level. The scroll position is corrected last, because hiding the nodes moves the end of the
// shown sections up.
void ShopPanel::ShowADProduct(bool adsOn) {
    if (adsOn) return;
    SetRectSize(content2_bottom_space, {0.0f, 0.0f});
    if (SplitBar) SplitBar->SetActive(false);
    if (Content3) Content3->SetActive(false);
    KeepShownSectionsInView();
}

// Measures the sections that are still active instead of trusting the list's height, so it has to
// run after ShowADProduct has hidden its nodes. It can lower the list's y but never raise it.
void ShopPanel::KeepShownSectionsInView() {
    Engine::GameObject* content = NodeAt(GetGameObject(), kContent);
    Engine::RectTransform* list = content ? content->GetRectTransform() : nullptr;
    Engine::RectTransform* port = ScrollViewPort ? ScrollViewPort->GetRectTransform() : nullptr;
    if (!list || !port) return;
    // The sections hang from the list's top: how far below it the lowest
    // shown one ends.
    float end = 0.0f;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        Engine::GameObject* section = content->Child(i);
        Engine::RectTransform* rect = section && section->ActiveSelf() ? section->GetRectTransform() : nullptr;
        // Bottom edge as a distance below the list's top: pivot 0.5, height 200 and y -500 give
        // 0.5 * 200 + 500 = 600. Hidden sections have a null rect and do not count.
        if (rect) end = std::max(end, rect->Pivot().y * rect->Size().y - rect->AnchoredPosition().y);
    }
    // With an end at 600 and a view 400 high the list may sit at y 200 at most; if everything
    // fits, the limit is 0.
    const float furthest = std::max(0.0f, end - port->Size().y);
    const glm::vec2 at = list->AnchoredPosition();
    if (at.y <= furthest) return;
    if (auto* scroll = ScrollViewPort->GetComponent<Engine::ScrollRect>()) scroll->StopMovement();
    list->SetAnchoredPosition({at.x, furthest});
}

// Shows the separator and Content3 only when the level is reached and ads are on. It hides them
// otherwise, so it cannot undo what ShowADProduct did for ads off.
void ShopPanel::RefreshLevelNum(int levelNum) {
    const bool reached = levelNum >= RemoveAdUnlockLevel();
    const bool show = reached && AdsOn(ArchitectureLocator::Get());
    if (SplitBar) SplitBar->SetActive(show);
    if (Content3) Content3->SetActive(show);
    if (!reached) SetRectSize(content2_bottom_space, {0.0f, 0.0f});
}

// Brings a stored count above the limit back to it: with a limit of 5 and 7 stored, 5 is written
// back and the tip reads 5/5.
void ShopPanel::RefreshFreeCoinTipText() {
    const int limit = GlobalConfigFunc::instance().GetFreeCoinLimit();
    const FreeClaimCounters coin = FreeClaimCounters::Of(FreeClaimFamily::Coin);
    int today = coin.todayCount ? coin.todayCount() : 0;
    if (today >= limit) {
        today = limit;
        if (coin.setTodayCount) coin.setTodayCount(limit);
    }
    if (FreeCoinTipText)
        FreeCoinTipText->SetText(Tavol::Framework::Localization::GetString("free") + " (" + std::to_string(today) + "/" +
                                 std::to_string(limit) + ") ");
}

void ShopPanel::ScreenAdaptation() {
    // The top bar comes down by the inset (its MenuSafeArea): the body gives
    // up the same height.
    const float safeTop = MenuSafeArea::CanvasInset(GetGameObject());
    // The layout is 720 units wide. Screens taller than 16:9 get more height in proportion: 1080 x
    // 2400 gives 2400 / 1080 * 720 = 1600. Others keep 1280.
    float width = 720.0f;
    float height = 1280.0f;
    const float screenW = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float screenH = static_cast<float>(Engine::Screen::Height());
    if (screenH / screenW > 1.7777778f) height = screenH / screenW * width;
    const Engine::GameObject& root = GetGameObject();
    Engine::GameObject* topBar = NodeAt(root, "ctn_shop/top_bar");
    Engine::RectTransform* topRect = topBar ? topBar->GetRectTransform() : nullptr;
    const float barHeight = topRect ? topRect->SizeDelta().y : 0.0f;
    // With height 1600, a bar of 100 and an inset of 60 the body becomes 720 x 1440.
    SetRectSize(NodeAt(root, "ctn_shop/body"), {width, height - barHeight - safeTop});
}

// The view port slides up from y -2000 to 0 in 0.4 seconds. The position set first keeps it away
// from its resting place until the tween's first step writes y.
void ShopPanel::InitAnimation() {
    Engine::RectTransform* rect = ScrollViewPort ? ScrollViewPort->GetRectTransform() : nullptr;
    if (!rect) return;
    rect->SetAnchoredPosition({0.0f, -1000.0f});
    Engine::Handle<Engine::GameObject> port(ScrollViewPort);
    mIntro = Engine::Tweens::Float(-2000.0f, 0.0f, 0.4f, [port](float y) {
        if (Engine::GameObject* p = port.Get())
            if (Engine::RectTransform* r = p->GetRectTransform()) r->SetAnchoredPosition({0.0f, y});
    });
    mIntro.SetLink(ScrollViewPort);
}

// Moves Content inside the view port, whereas InitAnimation moves the view port itself, so the two
// do not overwrite each other.
void ShopPanel::InitLocation() {
    Engine::GameObject* content = NodeAt(GetGameObject(), kContent);
    Engine::RectTransform* rect = content ? content->GetRectTransform() : nullptr;
    if (!rect) return;
    const float y = mEnterType == ShopPanelEnterType::BuyHeart ? HeartOfferY() : 0.0f;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

// The result is the offer's distance below the list's top less kHeartOfferMargin: 320 below gives
// 300. A list of 1200 in a view of 1000 can move only 200, and then 200 is returned.
float ShopPanel::HeartOfferY() const {
    const Engine::GameObject& root = GetGameObject();
    Engine::GameObject* content = root.Find(kContent);
    Engine::GameObject* offer = root.Find(kHeartOffer);
    Engine::RectTransform* list = content ? content->GetRectTransform() : nullptr;
    Engine::RectTransform* port = ScrollViewPort ? ScrollViewPort->GetRectTransform() : nullptr;
    if (!list || !port || !offer || !offer->GetRectTransform()) {
        LogUtils::LogWarning("ShopPanel: no heart offer at " + std::string(kHeartOffer) + "; the list opens at its top");
        return 0.0f;
    }
    // The offer's top edge in the list's own space (the sections are neither
    // scaled nor turned), then its distance below the list's top.
    float top = offer->GetRectTransform()->GetRect().Max().y;
    // Adding the local y of each node from the offer upwards turns its top edge into the list's
    // coordinates. The walk stops before content, whose own position is the scroll offset and must
    // stay out of the sum.
    for (const Engine::GameObject* o = offer; o && o != content; o = o->Parent()) top += o->GetTransform().LocalPosition().y;
    const float below = list->GetRect().Max().y - top;
    // Never below 0, which std::clamp needs: its upper bound may not be less than its lower one.
    const float furthest = std::max(0.0f, list->Size().y - port->Size().y);
    return std::clamp(below - kHeartOfferMargin, 0.0f, furthest);
}

float ShopPanel::ContentY() const {
    Engine::GameObject* content = GetGameObject().Find(kContent);
    Engine::RectTransform* rect = content ? content->GetRectTransform() : nullptr;
    return rect ? rect->AnchoredPosition().y : 0.0f;
}

// The limit is tested apart from the unlock, so a tap at the limit gets the message even while the
// claim is locked. Below the limit, a tap during the cool-down gets just the click sound.
void ShopPanel::OnClickFreeGold() {
    PlayClickSound();
    const FreeClaimCounters coin = FreeClaimCounters::Of(FreeClaimFamily::Coin);
    if (coin.unlocked && coin.unlocked()) OnClickBtnFreeCoin();
    const int today = coin.todayCount ? coin.todayCount() : 0;
    if (today >= GlobalConfigFunc::instance().GetFreeCoinLimit()) {
        if (auto* architecture = ArchitectureLocator::Get())
            architecture->SendCommand(
                PopCommonTipPanelCommand(Tavol::Framework::Localization::GetString("shop_free_coin_daily_limit")));
    }
}

// The tap itself grants nothing; the reward is given in the callback passed with the ad command.
// The shop may be closed by then, so the callback fetches the architecture again and needs the
// panel only to update labels.
void ShopPanel::OnClickBtnFreeCoin() {
    IArchitecture* architecture = ArchitectureLocator::Get();
    if (!architecture) return;
    Engine::Handle<ShopPanel> self(this);
    architecture->SendCommand(ShowRewardAdCommand(ENUM_AD_LOCATION::RewardFreeCoin, [self] {
        IArchitecture* a = ArchitectureLocator::Get();
        // The claim comes first: when ClaimFreeReward refuses, no coins are added and no pop-up
        // opens.
        if (!a || !ClaimFreeReward(*a, FreeClaimFamily::Coin)) return;
        const int n = GlobalConfigFunc::instance().GetFreeCoinCount();
        a->SendCommand(IncreaseCachePropCountCommand(kCoin, n, PropProduceType::ShopRewardAd));
        a->SendCommand(PopGainRewardPanelCommand(false, {{kCoin, n}}, true));
        if (ShopPanel* p = self.Get()) {
            if (p->TimeBtnFreeCoin)
                p->TimeBtnFreeCoin->SetText(TimeUtility::FormatTwoTime(GlobalConfigFunc::instance().GetFreeCoinCd()));
            p->RefreshFreeCoinView();
            p->RefreshFreeCoinTipText();
        }
    }));
}

// The heart costs no ad. The cap is tested before ClaimFreeReward, so a tap with full hearts does
// not use up a claim.
void ShopPanel::OnClickBtnFreeHeart() {
    IArchitecture* architecture = ArchitectureLocator::Get();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    if (!data) return;
    // Stored hearts only: hearts still flying in land on their own.
    const int stored = data->GetStoredPropCount(kHeart);
    const int cap = GetCurHeartLimitMaxCount(*architecture);
    if (stored >= cap) return;
    if (!ClaimFreeReward(*architecture, FreeClaimFamily::Heart)) return;
    // stored is below cap here, so one more never passes it: 4 with a cap of 5 saves 5.
    data->SavePropCount(kHeart, std::min(stored + 1, cap));
    if (TimeBtnFreeHeart) TimeBtnFreeHeart->SetText(TimeUtility::FormatTwoTime(GlobalConfigFunc::instance().GetFreeHeartCd()));
    RefreshFreeHeartView();
}

void ShopPanel::OnClickClose() {
    PlayClickSound();
    CloseSelf();
    UIKit::Back(TemplateRes::SHOP_PANEL);
}

// Ends the intro and lets go of clicks and observers before the counts are lowered. mOpened is
// reset as it is used, so a second call, or a close without OnInit, does not unbalance them.
void ShopPanel::OnClose() {
    mIntro.Kill();
    mClicks.clear();
    UnregisterList.clear();
    mListeners.clear();
    if (mOpened) {
        mOpened = false;
        IArchitecture* architecture = ArchitectureLocator::Get();
        BannerBlock(architecture, -1);
        if (architecture) architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    }
    UIPanel::OnClose();
}

// --- Package row

void GameShopPurchasePackage::Awake() {
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>()) mClick = button->onClick.Add([this] { OnClick(); });
    InitDisplay();
}

// For unlimited-heart time, count is a number of units of noLimitHeartSeconds: 2 units of 1800
// pass 3600 seconds to the formatter. The product is formed in long long because two large ints
// could overflow.
std::string GameShopPurchasePackage::RewardText(int itemId, int count, int noLimitHeartSeconds) {
    // In whole hours alone half an hour read "0h": under an hour the minutes show.
    if (itemId == static_cast<int>(RewardPropId::NoLimitHeart))
        return GainRewardPanel::FormatHeartDuration(static_cast<long long>(count) * noLimitHeartSeconds);
    if (itemId == static_cast<int>(RewardPropId::CoinId)) return std::to_string(count);
    return "x" + std::to_string(count);
}

void GameShopPurchasePackage::InitDisplay() {
    if (mProductKey == ProductKey::none) LogUtils::LogError("没有给购买包设置ProductKey");
    CheckTableData();
}

// Fails only when the table has no row for the key. Mismatches between template and table are
// logged and the labels filled as far as possible, so true does not mean that every label was set.
bool GameShopPurchasePackage::CheckTableData() {
    const auto& table = TableMgr::Tables().TbShopPurchasePackage();
    mLocalProductData = table ? table->GetOrDefault(static_cast<int32_t>(mProductKey)) : nullptr;
    if (!mLocalProductData) {
        LogUtils::LogError("没有找到对应的购买包数据");
        return false;
    }
    mProductInfo.ProductId = mLocalProductData->ProductId;
    PayUtilSDK* pay = PayUtilSDK::Instance();
    mProductInfo.StrPrice = pay ? pay->GetProducePriceString(mProductInfo.ProductId) : std::string();
    LogUtils::Log("product_id: " + mProductInfo.ProductId);
    LogUtils::Log("product_price: " + mProductInfo.StrPrice);
    const Engine::GameObject& root = GetGameObject();
    if (Engine::Text* price = root.Find(PriceTextPath) ? TextAt(root, PriceTextPath) : nullptr) price->SetText(mProductInfo.StrPrice);
    if (RewardItemIDList.size() != RewardItemTextPaths.size()) LogUtils::LogError("购买包的道具ID和道具数量文字数量不一致");
    if (mLocalProductData->Reward.size() != RewardItemIDList.size())
        LogUtils::LogError("product key " + mProductInfo.ProductId + " 似乎与购买包中的内容对不上，请检查");
    const int heartSeconds = GlobalConfigFunc::instance().GetNoLimitHeartDurationCd();
    // The two lists are read in step, and the shorter one ends the loop so that neither is indexed
    // past its end.
    for (size_t i = 0; i < RewardItemIDList.size() && i < RewardItemTextPaths.size(); ++i) {
        const int id = static_cast<int>(RewardItemIDList[i]);
        const int32_t* count = mLocalProductData->Reward.Find(id);
        if (!count) continue;
        SetTextAt(root, RewardItemTextPaths[i], RewardText(id, *count, heartSeconds));
    }
    return true;
}

// Only asks for an order; the items are added by DistributeRewards, a separate step.
void GameShopPurchasePackage::OnClick() {
    PlayClickSound();
    if (mProductInfo.ProductId.empty()) return;
    if (IArchitecture* architecture = ArchitectureLocator::Get())
        architecture->SendEvent(WebGetGoogleOrderEvent{mProductInfo.ProductId});
}

// Hands out the whole table row, including items the template has no label for. With isHaveCoin
// the full list takes the cached count, not the coins alone.
void GameShopPurchasePackage::DistributeRewards(bool isHaveCoin) {
    IArchitecture* architecture = ArchitectureLocator::Get();
    if (!architecture || !mLocalProductData) return;
    PropAmountList rewards;
    for (const auto& [id, count] : mLocalProductData->Reward) rewards.emplace_back(id, count);
    if (isHaveCoin)
        architecture->SendCommand(IncreaseCachePropCountCommand(rewards, PropProduceType::ShopBuy));
    else
        architecture->SendCommand(IncreasePropCountCommand(rewards, PropProduceType::ShopBuy));
}

// --- Shop button

void ShopWidget::Awake() {
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>()) mClick = button->onClick.Add([this] { OnClickShop(); });
}

void ShopWidget::OnClickShop() {
    PlayClickSound();
    OpenShopPanel();
}

std::string PackageProductId(ProductKey key) {
    const auto& table = TableMgr::Tables().TbShopPurchasePackage();
    const auto* row = table ? table->GetOrDefault(static_cast<int32_t>(key)) : nullptr;
    return row ? row->ProductId : std::string();
}

// Any type but Normal travels in a ShopPanelData, BuyCoin included; for Normal the data stays null
// and OnInit keeps its default.
Tavol::Framework::UIPanel* OpenShopPanel(ShopPanelEnterType enterType) {
    Tavol::Framework::UIDataPtr data;
    if (enterType != ShopPanelEnterType::Normal) data = std::make_shared<ShopPanelData>(enterType);
    return UIKit::OpenPanel(TemplateRes::SHOP_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab", data);
}

}  // namespace Tavol::Common
