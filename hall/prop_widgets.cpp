/*
 * Two counters that sit on a shared prop-count base are given their taps here, and every component
 * type the hall's templates need is made known to the engine. Coins take only a button. Hearts
 * also follow two values of GameDataModel in different ways: the unlimited-heart time through a
 * binding, the time to the next heart by comparing it each frame. Registration fills the text and
 * object pointers from a template's named references, so the display code treats each pointer as
 * possibly null.
 */
#include "hall/prop_widgets.h"

#include <functional>
#include <mutex>

#include "engine/scene/prefab.h"
#include "garage/panels/download_truck_no_network_panel.h"
#include "garage/panels/garage_panel_types.h"
#include "garage/panels/truck_main_panel.h"
#include "framework/time_utility.h"
#include "puzzle/flow/game_data_model.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"
#include "hall/hall_panel.h"
#include "hall/nuts_pass_pop_panels.h"
#include "liveops/liveops_panel_types.h"
#include "hall/shop_panel.h"
#include "ui/panel_binding.h"

namespace Tavol::Common {

namespace {

template <class Widget>
void RegisterCounter(const char* name) {
    // Widget must have a CountText pointer. The inner callback captures the widget by reference,
    // so it writes into the component being read.
    Engine::RegisterComponentType<Widget>(name, [](Widget& w, Engine::PropertyReader& p) {
        p.ReadReference("CountText", std::function<void(Engine::Text&)>([&w](Engine::Text& t) { w.CountText = &t; }));
    });
}

// The widget's button, found while its children are still asleep.
ScaleAniBtn* CounterButton(const Engine::GameObject& widget) {
    return widget.GetComponentInChildren<ScaleAniBtn>(/*includeInactive=*/true);
}

}  // namespace

void CoinWidget::Awake() {
    PropCountWidget::Awake();
    if (ScaleAniBtn* button = CounterButton(GetGameObject())) mClick = button->onClick.Add([this] { OnClickShop(); });
}

// The click callback holds a bare this, so the subscription is dropped before the base tears down.
void CoinWidget::OnDestroy() {
    mClick = {};
    PropCountWidget::OnDestroy();
}

void CoinWidget::OnClickShop() {
    PlayClickSound();
    OpenShopPanel(ShopPanelEnterType::Normal);
}

void HeartWidget::Awake() {
    PropCountWidget::Awake();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    // Without the model the widget stays as the template left it: no times, no binding and no tap.
    if (!data) return;
    ShowNextTime(data->heartNextTime.Value());
    mNoLimitBinding = data->displayNoLimitHeartNextTime.RegisterWithInitValue(
        [this](const int64_t& left) { ShowNoLimit(left); });
    if (ScaleAniBtn* button = CounterButton(GetGameObject())) mClick = button->onClick.Add([this] { OnClickAddHeart(); });
}

void HeartWidget::Update() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    // Text is set only when the value differs from the last one shown, so an unchanged countdown
    // costs one comparison a frame.
    if (data && data->heartNextTime.Value() != mShownNext) ShowNextTime(data->heartNextTime.Value());
}

void HeartWidget::ShowNextTime(int64_t next) {
    // Recorded before the null check, so a counter without text_time does not come back here every
    // frame. A negative value means full hearts; 0 and above are formatted as minutes and seconds.
    mShownNext = next;
    if (!text_time) return;
    if (next < 0) {
        const std::string full = Tavol::Framework::Localization::GetString("hall_full");
        // An empty lookup falls back to the key itself, so the label is never blank.
        text_time->SetText(full.empty() ? "hall_full" : full);
    } else {
        text_time->SetText(Tavol::Framework::TimeUtility::FormatMMSS(next));
    }
}

void HeartWidget::ShowNoLimit(int64_t secondsLeft) {
    // Any value but 0 counts as unlimited: 90 hides the count, heart image and countdown and shows
    // the remaining time, while 0 swaps them back. The countdown text is still refreshed while
    // hidden, so it is current when it returns.
    mState = secondsLeft != 0 ? DisplayState::NoLimitHeart : DisplayState::LimitHeart;
    const bool limited = mState == DisplayState::LimitHeart;
    if (CountText) CountText->GetGameObject().SetActive(limited);
    if (heart_img) heart_img->SetActive(limited);
    if (text_time) text_time->GetGameObject().SetActive(limited);
    if (text_no_limit_time) {
        text_no_limit_time->GetGameObject().SetActive(!limited);
        text_no_limit_time->SetText(Tavol::Framework::TimeUtility::FormatTwoTime(std::max<int64_t>(0, secondsLeft)));
    }
    if (no_limit_heart_img) no_limit_heart_img->SetActive(!limited);
}

void HeartWidget::OnClickAddHeart() {
    PlayClickSound();
    OpenShopPanel(ShopPanelEnterType::BuyHeart);
}

void HeartWidget::OnDestroy() {
    // This callback also captures a bare this and must not outlive the widget.
    mNoLimitBinding.UnRegister();
    mClick = {};
    PropCountWidget::OnDestroy();
}

void RegisterHallTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        TruckMainPanel::RegisterTypes();
        DownloadTruckNoNetworkPanel::RegisterTypes();
        RegisterGaragePanelTypes();
        RegisterLiveOpsPanelTypes();
        RegisterNutsPassPanelTypes();
        HallPanel::RegisterTypes();
        RegisterCounter<CoinWidget>("CoinWidget");
        Engine::RegisterComponentType<HeartWidget>("HeartWidget", [](HeartWidget& w, Engine::PropertyReader& p) {
            auto text = [&p](std::string_view key, Engine::Text*& out) {
                // The reference parameter out names the widget's own member, so the captured
                // reference stays good after this helper has returned.
                p.ReadReference(key, std::function<void(Engine::Text&)>([&out](Engine::Text& t) { out = &t; }));
            };
            auto obj = [&p](std::string_view key, Engine::GameObject*& out) {
                p.ReadReference(key, std::function<void(Engine::GameObject&)>([&out](Engine::GameObject& o) { out = &o; }));
            };
            text("CountText", w.CountText);
            text("text_time", w.text_time);
            text("text_no_limit_time", w.text_no_limit_time);
            obj("heart_img", w.heart_img);
            obj("no_limit_heart_img", w.no_limit_heart_img);
        });
        RegisterSettingsShopTypes();
    });
}

}  // namespace Tavol::Common
