/*
 * Runs the season pass's smaller pop-ups, its hall widget and its connection to the level flow.
 * The panels bind their buttons while the template is read, fill their texts from the pass model
 * in OnInit and drop those registrations in OnClose. Requests to open the main panel from the
 * widget or the level flow go through OpenNutsPassPanelCommand, which asks whether the pass may be
 * shown; the start panel opens it directly. NutsPassLevelLink puts callbacks into two shared
 * tables, the level end's services and the pop-up hooks, and its destructor empties them again.
 * RegisterNutsPassPanelTypes makes the components known to the template reader and so has to run
 * before a template using them is loaded.
 */
#include "hall/nuts_pass_pop_panels.h"

#include <charconv>
#include <exception>
#include <memory>
#include <mutex>

#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "liveops/panel_view.h"
#include "framework/system_string_extension.h"
#include "framework/time_utility.h"
#include "hall/nuts_pass_panel.h"
#include "hall/pay_util_sdk.h"
#include "hall/pop_panel_schedule.h"
#include "liveops/nuts_pass_commands.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/web_events.h"
#include "ui/gain_reward_panel.h"
#include "ui/ui_kit.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/on_pointer_click_event_trigger.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
namespace Tweens = Engine::Tweens;

using namespace PanelView;

namespace {

const std::string kCommonBundle = "common.ab";
// The reward id treated apart when the unclaimed rewards are collected: its balance is left to the
// coin flight, while the other ids are flushed on the click.
constexpr int kCoinId = 1001;

void OpenPassPanel(const std::string& path) {
    UIKit::OpenPanel(path, UILevel::Panel, PanelOpenAction::Scale, kCommonBundle);
}

// The callback writes through the reference into the component's own field, so the component has
// to outlive the read. A field whose callback is not run keeps its earlier value, which is why the
// panels test these pointers before use.
void ReadObject(Engine::GameObject*& out, Engine::PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(Engine::GameObject&)>([&out](Engine::GameObject& o) { out = &o; }));
}

void ReadText(Engine::Text*& out, Engine::PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(Engine::Text&)>([&out](Engine::Text& t) { out = &t; }));
}

// The config lookup may throw; the fallback keeps the reward panel usable. With it, a heart reward
// of 2 units is worked out from 2 and 300 s per unit.
int HeartSecondsPerUnit() {
    try {
        return GlobalConfigFunc::instance().GetNoLimitHeartDurationCd();
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("NutsPassUnclaimedRewardPopPanel: no global config for the heart time (") +
                           e.what() + "); using 300 s per unit");
        return 300;
    }
}

// The product id of a shop package; empty (logged) when the table has no row.
std::string PackageProductId(int package) {
    try {
        // The table itself may be null, and that is handled like a missing row. An exception from
        // the table access is caught below, so callers only have to test for an empty string.
        const auto& table = TableMgr::Tables().TbShopPurchasePackage();
        const cfg::ShopPurchasePackage* row = table ? table->GetOrDefault(package) : nullptr;
        if (row) return row->ProductId;
        LogUtils::LogError("NutsPassPhaseActivatePanel: no shop package " + std::to_string(package));
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("NutsPassPhaseActivatePanel: no product for package ") +
                           std::to_string(package) + " (" + e.what() + ")");
    }
    return {};
}

// The store's price text of a shop package; empty when it is unknown.
std::string PackagePrice(int package) {
    const std::string product = PackageProductId(package);
    // The store is not asked for a price without a product id; the label then gets an empty text.
    return product.empty() ? std::string() : PayUtilSDK::Instance()->GetProducePriceString(product);
}

}  // namespace

std::string NutsPassTimeText(int64_t seconds) {
    // Zero counts as finished, so the last value shown as a time is 1 second.
    if (seconds <= 0) return Tavol::Framework::Localization::GetString("Pass_prompt_finished");
    return Framework::TimeUtility::FormatAutoNoColonThree(seconds);
}

void OpenNutsPassPanelCommand::HandleModelData() {
    // A refused request ends here without a message, so callers need not ask the query first.
    if (!SendQuery(IsCanShowNutsPassQuery())) return;
    OpenPassPanel(TemplateRes::NUTS_PASS_PANEL);
}

// --- Panels that close

void NutsPassSimplePanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    // Adds one to the count of panels open over a level; OnClose takes it off again. mCoversLevel
    // has to keep its value while the panel is open, and a derived OnInit or OnClose has to call
    // this base version, or the count no longer returns to where it began.
    if (!mCoversLevel) return;
    if (IArchitecture* arch = ArchitectureLocator::Get()) arch->SendCommand(AddOpenPanelCountInGamingPanelCommand(1));
}

void NutsPassSimplePanel::OnClose() {
    // Model registrations go first, so the rest of the closing runs without them. The button
    // subscriptions in mClicks stay, because they are made when the template is read and not in
    // OnInit.
    mEvents.clear();
    if (mCoversLevel)
        if (IArchitecture* arch = ArchitectureLocator::Get())
            arch->SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    UIPanel::OnClose();
}

void NutsPassSimplePanel::OnCloseBtnClick() {
    Sound(AudioRes::BTN_CLICK);
    CloseSelf(true);
}

void NutsPassSimplePanel::BindCloseButton(Engine::CallbackList<>& onClick) {
    // The lambda holds a bare this; the subscription is kept in the panel's own list, which ties
    // the binding to the panel's life.
    mClicks.push_back(onClick.Add([this] { OnCloseBtnClick(); }));
}

void NutsPassStartPanel::OnStartBtnClick() {
    Sound(AudioRes::BTN_CLICK);
    OpenPassPanel(TemplateRes::NUTS_PASS_PANEL);
    if (IArchitecture* arch = ArchitectureLocator::Get()) arch->SendCommand(BeginNutsPassActivityCommand());
    CloseSelf(true);
}

void NutsPassDesPanel::OnInit(const Tavol::Framework::UIDataPtr& data) {
    NutsPassSimplePanel::OnInit(data);
    // A sequence left from an earlier opening is stopped before the new one is built, so two never
    // scale the same children.
    mSequence.Kill();
    mSequence = Engine::Sequence::Create();
    mSequence.SetLink(this);
    mSequence.AppendInterval(0.1f);
    if (!ctn_body) return;
    // The sequence runs the callback later, when the body may already be destroyed; the handle
    // then yields null and nothing is touched.
    Engine::Handle<Engine::GameObject> body(ctn_body);
    mSequence.AppendCallback([body] {
        if (Engine::GameObject* b = body.Get()) b->SetActive(true);
    });
    for (size_t i = 0; i < ctn_body->ChildCount(); ++i) {
        Engine::Transform& t = ctn_body->Child(i)->GetTransform();
        // The scale is set to zero right away, not inside the sequence, so that no child is seen
        // at full size when the body appears after 0.1 s. The children then grow one after
        // another, each taking a 0.2 s pause and a 0.3 s scale: three children end at 0.1 + 3 *
        // 0.5 = 1.6 s.
        t.SetLocalScale(glm::vec3(0.0f));
        mSequence.AppendInterval(0.2f).Append(Tweens::Scale(t, 1.0f, 0.3f));
    }
}

void NutsPassDesPanel::OnClose() {
    mSequence.Kill();
    mSequence = Engine::Sequence();
    NutsPassSimplePanel::OnClose();
}

void NutsPassPhaseActivatePanel::OnInit(const Tavol::Framework::UIDataPtr& data) {
    NutsPassSimplePanel::OnInit(data);
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    // The model can outlive the panel, so its callback goes through a handle and checks it instead
    // of keeping this.
    Engine::Handle<NutsPassPhaseActivatePanel> self(this);
    if (NutsPassModel* model = arch->GetModel<NutsPassModel>())
        mEvents.push_back(model->CurActivityRemainingTime.RegisterWithInitValue([self](int64_t value) {
            NutsPassPhaseActivatePanel* panel = self.Get();
            if (panel && panel->text_time) panel->text_time->SetText(NutsPassTimeText(value));
        }));
    // Exactly one of the two lower layouts is shown. The gold pass has a price label for both, and
    // both are filled from the same package; the premium package has a single label.
    const bool adsRemoved = arch->SendQuery(IsBuyRemoveAdQuery{});
    if (ctn_downHaveAd) ctn_downHaveAd->SetActive(!adsRemoved);
    if (ctn_downNoAd) ctn_downNoAd->SetActive(adsRemoved);
    if (text_costGoldPass) text_costGoldPass->SetText(PackagePrice(kGoldPassPackage));
    if (text_costGoldPassNoAd) text_costGoldPassNoAd->SetText(PackagePrice(kGoldPassPackage));
    if (text_costPremium) text_costPremium->SetText(PackagePrice(kPremiumPackage));
}

// Shared by the purchase buttons. The panel closes on every path, also when no order could be
// sent.
void NutsPassPhaseActivatePanel::Buy(int package) {
    Sound(AudioRes::BTN_CLICK);
    IArchitecture* arch = ArchitectureLocator::Get();
    NutsPassModel* model = arch ? arch->GetModel<NutsPassModel>() : nullptr;
    // Checked at the click and not only on opening, since the pass may run out while the panel is
    // open. In that case no order is sent and the command that checks for the end of the phase
    // goes out instead.
    if (model && model->NutsPassActivityEnable.Value()) {
        const std::string product = PackageProductId(package);
        // An unknown package sends no order; PackageProductId has already logged the reason.
        if (!product.empty()) {
            WebGetGoogleOrderEvent order;
            order.productid = product;
            arch->SendEvent(order);
        }
    } else if (arch) {
        arch->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
    }
    CloseSelf(true);
}

void NutsPassPhaseActivatePanel::OnClickGoldPassBtn() { Buy(kGoldPassPackage); }
void NutsPassPhaseActivatePanel::OnClickPremiumBtn() { Buy(kPremiumPackage); }

void NutsPassTipEndPanel::OnInit(const Tavol::Framework::UIDataPtr& data) {
    NutsPassSimplePanel::OnInit(data);
    IArchitecture* arch = ArchitectureLocator::Get();
    NutsPassModel* model = arch ? arch->GetModel<NutsPassModel>() : nullptr;
    if (!model) return;
    Engine::Handle<NutsPassTipEndPanel> self(this);
    mEvents.push_back(model->CurActivityRemainingTime.RegisterWithInitValue([self](int64_t value) {
        NutsPassTipEndPanel* panel = self.Get();
        if (!panel) return;
        const std::string time = NutsPassTimeText(value);
        if (panel->text_time) panel->text_time->SetText(time);
        // The sentence takes a plain "0" once the time is up, because the finished text would not
        // fit inside it. For a value of 0, text_time shows the finished text while text_des shows
        // the prompt filled with "0".
        if (panel->text_des)
            panel->text_des->SetText(Framework::FillFormat(Tavol::Framework::Localization::GetString("Pass_countdown_prompt"),
                                                           value <= 0 ? std::string("0") : time));
    }));
}

// --- Unclaimed rewards

void NutsPassUnclaimedRewardPopPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    Sound(AudioRes::REWARD_COLLECT);
    // Data that is null or of another type leaves mData null: no rows are built, but a click still
    // closes the panel.
    mData = std::dynamic_pointer_cast<NutsPassUnclaimedRewardPopPanelData>(uiData);
    if (mData) BuildRows();
    mClick = OnPointerClickEventTriggerExtension::OnPointerClickEvent(
        GetGameObject(), [this](Engine::PointerEventData&) { OnPanelClick(); });
    if (IArchitecture* arch = ArchitectureLocator::Get()) arch->SendCommand(SetIsNeedEndNutsPassLastPhaseCommand(false));
}

void NutsPassUnclaimedRewardPopPanel::BuildRows() {
    if (!RewardRow1 || !RewardItemTemplate) {
        LogUtils::LogError("NutsPassUnclaimedRewardPopPanel: the template has no row or item; nothing is shown");
        return;
    }
    // Read once before the loop, so a missing config is logged once and not for every reward.
    const int heartSeconds = HeartSecondsPerUnit();
    for (const auto& [id, count] : mData->rewardList) {
        // All items go into the first row to begin with; the surplus is moved down after the loop,
        // when the total is known.
        Engine::GameObject* item = Engine::Instantiate(*RewardItemTemplate, RewardRow1, false);
        if (!item) continue;
        item->SetActive(true);
        if (Engine::GameObject* img = item->Find("img"))
            if (auto* image = img->GetComponent<Engine::Image>()) image->SetSprite(LoadSprite::LoadPropSprite(id));
        if (Engine::GameObject* label = item->Find("Text"))
            if (auto* text = label->GetComponent<Engine::Text>())
                text->SetText(GainRewardPanel::ItemText(id, count, heartSeconds));
    }
    // Counts the row's children and not the reward list: an item that could not be created is left
    // out, and anything the template already holds in the row is included.
    const int n = static_cast<int>(RewardRow1->ChildCount());
    if (RewardRow2) RewardRow2->SetActive(n >= 5);
    const size_t keep = static_cast<size_t>(GainRewardPanel::FirstRowCount(n));
    // Takes children from the end, so those that stay keep their order. The child count is read
    // anew on each turn because SetParent shrinks the first row. Up to 4 items remain in one row,
    // and without a second row nothing is moved.
    while (RewardRow2 && n >= 5 && RewardRow1->ChildCount() > keep) {
        Engine::GameObject* last = RewardRow1->Child(RewardRow1->ChildCount() - 1);
        last->SetParent(RewardRow2, false);
        last->SetAsLastSibling();
    }
}

void NutsPassUnclaimedRewardPopPanel::OnPanelClick() {
    // A further click while the panel is closing would flush the rewards and start the coin flight
    // a second time.
    if (mClosing) return;
    mClosing = true;
    Sound(AudioRes::BTN_CLICK);
    CloseSelf(true);
    if (!mData) return;
    IArchitecture* arch = ArchitectureLocator::Get();
    bool coins = false;
    // Only whether coins are among the rewards matters here, not how many. With ids 1001 and 2002
    // and isNeedFlyCoin set, 2002 is flushed below and one flight is started for 1001; without the
    // flag neither happens here.
    for (const auto& entry : mData->rewardList) coins = coins || entry.first == kCoinId;
    // Everything but the coins is booked now: the coins land with their flight.
    if (arch && mData->isNeedFlyCoin) {
        if (GameDataModel* data = arch->GetModel<GameDataModel>())
            for (const auto& entry : mData->rewardList)
                if (entry.first != kCoinId) data->FlushPropCatchData(entry.first);
    }
    if (!arch || !coins || !mData->isNeedFlyCoin) return;
    arch->SendCommand(FlyPropItemCommand(kCoinId, 5, glm::vec3(0.0f), GameFunc::Instance().FindWidgetCoin(),
                                         &GetGameObject(), 0, false, true, 10, glm::vec3(0.0f), glm::vec3(0.0f),
                                         AudioRes::REWARD_COLLECT, AudioRes::COIN_ARRIVE_TARGET_POS, false, true, true,
                                         1.0f, 0.4f, {}));
}

void NutsPassUnclaimedRewardPopPanel::OnClose() {
    // The click handler holds a bare this, so it is removed before the panel closes.
    mClick.UnRegister();
    UIPanel::OnClose();
}

// --- Widget

void NutsPassWidget::Awake() {
    IArchitecture* arch = ArchitectureLocator::Get();
    NutsPassModel* model = arch ? arch->GetModel<NutsPassModel>() : nullptr;
    if (!model) {
        LogUtils::LogError("NutsPassWidget: no season-pass model; the widget stays hidden");
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(arch->SendQuery(IsCanShowNutsPassQuery()));
    // Brings the claim flag up to date before the red point's handler is registered further down,
    // so that handler starts from a current value.
    arch->SendCommand(SetIsNutsPassHaveCanClaimRewardCommand(arch->SendQuery(IsHaveNutsPassRewardCanClaimQuery())));
    Engine::Handle<NutsPassWidget> self(this);
    UnregisterList.push_back(model->NutsPassActivityEnable.RegisterWithInitValue([self](bool) {
        IArchitecture* a = ArchitectureLocator::Get();
        if (NutsPassWidget* w = self.Get(); w && a) w->GetGameObject().SetActive(a->SendQuery(IsCanShowNutsPassQuery()));
    }));
    UnregisterList.push_back(model->CurActivityRemainingTime.RegisterWithInitValue([self](int64_t value) {
        NutsPassWidget* w = self.Get();
        if (w && w->text_time) w->text_time->SetText(Framework::TimeUtility::FormatAutoNoColonTwo(value));
    }));
    // This handler and the one for NutsPassActivityEnable both set the widget's active state, and
    // the one that ran last decides. Being registered later, this one decides at the start: while
    // popped is false the widget is hidden even if the query allows it.
    UnregisterList.push_back(model->IsCurPhasePopped.RegisterWithInitValue([self](bool popped) {
        IArchitecture* a = ArchitectureLocator::Get();
        if (NutsPassWidget* w = self.Get(); w && a)
            w->GetGameObject().SetActive(popped && a->SendQuery(IsCanShowNutsPassQuery()));
    }));
    UnregisterList.push_back(model->IsNutsPassHaveCanClaimReward.RegisterWithInitValue([self](bool value) {
        NutsPassWidget* w = self.Get();
        if (w && w->img_redPoint) w->img_redPoint->SetActive(value);
    }));
}

void NutsPassWidget::OnBtnClick() {
    Sound(AudioRes::BTN_CLICK);
    // Goes through the command and not straight to the panel, so a pass that ended since the
    // widget was drawn is not opened.
    if (IArchitecture* arch = ArchitectureLocator::Get()) arch->SendCommand(OpenNutsPassPanelCommand());
}

void NutsPassWidget::BindButton(Engine::CallbackList<>& onClick) {
    // There is one subscription slot, so binding again replaces the earlier binding.
    mClick = onClick.Add([this] { OnBtnClick(); });
}

void NutsPassWidget::OnDestroy() { UnregisterList.clear(); }

// --- Link to the level flow

namespace {
// Never destroyed, like the game's architecture it serves; its destructor
// reaches the level end's services and the pop-up hooks.
std::unique_ptr<NutsPassLevelLink>& InstalledLink() {
    static auto* link = new std::unique_ptr<NutsPassLevelLink>();
    return *link;
}
}  // namespace

void NutsPassLevelLink::Install(Tavol::Framework::IArchitecture* architecture) {
    InstalledLink().reset();  // the old link clears its hooks before the new one sets them
    // A null architecture only removes the installed link.
    if (architecture) InstalledLink() = std::make_unique<NutsPassLevelLink>(*architecture);
}

void NutsPassLevelLink::UninstallFor(const Tavol::Framework::IArchitecture* architecture) {
    // The owner is compared so that an architecture shutting down late cannot remove a link that
    // has since been installed for another one.
    if (InstalledLink() && InstalledLink()->GetArchitecture() == architecture) InstalledLink().reset();
}

// The callbacks hold this link's address, so they have to be cleared before it goes. The services
// are changed in place through a reference, whereas the hooks are a copy that takes effect only
// when installed again; starting from the current copy keeps the hooks set by others.
NutsPassLevelLink::~NutsPassLevelLink() {
    LevelEndServices& services = LevelEndServices::Current();
    services.isNutsPassNeedReturnHall = nullptr;
    services.isNutsPassHaveNewReward = nullptr;
    services.openNutsPassPanel = nullptr;
    PopUpHooks hooks = PopUpHooks::Current();
    hooks.openNutsPassStart = nullptr;
    hooks.openNutsPass = nullptr;
    PopUpHooks::Install(std::move(hooks));
}

// The callbacks capture this, so the link must stay at one address while installed; Install keeps
// it on the heap for that reason.
NutsPassLevelLink::NutsPassLevelLink(Tavol::Framework::IArchitecture& architecture) : mArchitecture(&architecture) {
    mScrewNut = RegisterEvent<AddNutsPassScrewNutCountEvent>([this](const AddNutsPassScrewNutCountEvent&) {
        SendCommand(AddNutsPassScrewNutCountCommand());
    });
    LevelEndServices& services = LevelEndServices::Current();
    services.isNutsPassNeedReturnHall = [this] { return SendQuery(IsNutsPassNeedReturnHallQuery()); };
    services.isNutsPassHaveNewReward = [this] { return SendQuery(IsNutsPassHaveNewRewardQuery()); };
    services.openNutsPassPanel = [this] { SendCommand(OpenNutsPassPanelCommand()); };
    PopUpHooks hooks = PopUpHooks::Current();
    hooks.openNutsPassStart = [this] { SendCommand(OpenNutsPassStartPanelCommand()); };
    hooks.openNutsPass = [this] { SendCommand(OpenNutsPassPanelCommand()); };
    PopUpHooks::Install(std::move(hooks));
}

// --- Template types

void RegisterNutsPassPanelTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using Engine::PropertyReader;
        NutsPassPanel::RegisterTypes();
        // Takes the common base class, so one binding serves the panels with a close button. The
        // registrations capture it by value because this local is gone by the time a template is
        // read.
        auto close = [](NutsPassSimplePanel& c, PropertyReader& p) {
            p.ReadReference("CloseButton",
                            std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) { c.BindCloseButton(b.onClick); }));
        };
        Engine::RegisterComponentType<NutsPassStartPanel>("NutsPassStartPanel", [close](NutsPassStartPanel& c,
                                                                                        PropertyReader& p) {
            close(c, p);
            p.ReadReference("StartButton", std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) {
                                // The subscription is stored in the component whose reference the
                                // lambda captures, so the two belong together.
                                c.mClicks.push_back(b.onClick.Add([&c] { c.OnStartBtnClick(); }));
                            }));
        });
        Engine::RegisterComponentType<NutsPassDesPanel>("NutsPassDesPanel", [close](NutsPassDesPanel& c,
                                                                                    PropertyReader& p) {
            close(c, p);
            ReadObject(c.ctn_body, p, "ctn_body");
        });
        Engine::RegisterComponentType<NutsPassPhaseActivatePanel>(
            "NutsPassPhaseActivatePanel", [close](NutsPassPhaseActivatePanel& c, PropertyReader& p) {
                close(c, p);
                ReadText(c.text_time, p, "text_time");
                ReadObject(c.ctn_downHaveAd, p, "ctn_downHaveAd");
                ReadObject(c.ctn_downNoAd, p, "ctn_downNoAd");
                ReadText(c.text_costGoldPass, p, "text_costGoldPass");
                ReadText(c.text_costPremium, p, "text_costPremium");
                ReadText(c.text_costGoldPassNoAd, p, "text_costGoldPassNoAd");
                p.ReadReference("GoldPassButton", std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) {
                                    c.mClicks.push_back(b.onClick.Add([&c] { c.OnClickGoldPassBtn(); }));
                                }));
                // Each lower layout has its own gold pass button; both lead to the same purchase.
                p.ReadReference("GoldPassNoAdButton", std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) {
                                    c.mClicks.push_back(b.onClick.Add([&c] { c.OnClickGoldPassBtn(); }));
                                }));
                p.ReadReference("PremiumButton", std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) {
                                    c.mClicks.push_back(b.onClick.Add([&c] { c.OnClickPremiumBtn(); }));
                                }));
            });
        Engine::RegisterComponentType<NutsPassTipEndPanel>("NutsPassTipEndPanel", [close](NutsPassTipEndPanel& c,
                                                                                          PropertyReader& p) {
            close(c, p);
            ReadText(c.text_time, p, "text_time");
            ReadText(c.text_des, p, "text_des");
        });
        Engine::RegisterComponentType<NutsPassPhaseEndPanel>("NutsPassPhaseEndPanel",
                                                             [close](NutsPassPhaseEndPanel& c, PropertyReader& p) {
                                                                 close(c, p);
                                                             });
        // No close button is bound here: a click on the panel itself, registered in OnInit, closes
        // it.
        Engine::RegisterComponentType<NutsPassUnclaimedRewardPopPanel>(
            "NutsPassUnclaimedRewardPopPanel", [](NutsPassUnclaimedRewardPopPanel& c, PropertyReader& p) {
                ReadObject(c.RewardRow1, p, "RewardRow1");
                ReadObject(c.RewardRow2, p, "RewardRow2");
                ReadObject(c.RewardItemTemplate, p, "RewardItemTemplate");
            });
        Engine::RegisterComponentType<NutsPassWidget>("NutsPassWidget", [](NutsPassWidget& c, PropertyReader& p) {
            ReadText(c.text_time, p, "text_time");
            ReadObject(c.img_redPoint, p, "img_redPoint");
            p.ReadReference("Button",
                            std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) { c.BindButton(b.onClick); }));
        });
    });
}

}  // namespace Tavol::Common
