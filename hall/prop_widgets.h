#pragma once
// The hall's counters that coins and hearts fly to (see PropCountWidget):
// CoinWidget follows the coins (1001), HeartWidget the hearts (1002).
#include "engine/scene/subscription.h"
#include "garage/panels/prop_count_widget.h"

namespace Tavol::Common {

// The counters' buttons ("btn_shop", "btn_heart") are children that have
// not woken when the widget does, so the widget binds them itself; a counter
// without a button (the shop's own, the victory panel's) takes no taps.
class CoinWidget : public PropCountWidget {
public:
    static constexpr int kPropId = 1001;
    int PropId() const override { return kPropId; }
    // Click sound, then the shop as Normal.
    void OnClickShop();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription mClick;
};

// The heart counter also shows the time to the next heart ("text_time",
// the text of "hall_full" while the hearts are full) and, while unlimited
// hearts run, only their remaining time ("text_no_limit_time" and
// "no_limit_heart_img" in place of the count, "heart_img" and the countdown).
// Its button opens the shop at the heart offer.
class HeartWidget : public PropCountWidget {
public:
    enum class DisplayState : int { LimitHeart = 0, NoLimitHeart = 1 };
    static constexpr int kPropId = 1002;
    int PropId() const override { return kPropId; }

    Engine::Text* text_time = nullptr;
    Engine::Text* text_no_limit_time = nullptr;
    Engine::GameObject* heart_img = nullptr;
    Engine::GameObject* no_limit_heart_img = nullptr;

    DisplayState State() const { return mState; }
    // Click sound, then the shop as BuyHeart.
    void OnClickAddHeart();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowNoLimit(int64_t secondsLeft);
    void ShowNextTime(int64_t next);

    DisplayState mState = DisplayState::LimitHeart;
    Tavol::Framework::UnRegisterHandle mNoLimitBinding;
    Engine::Subscription mClick;
    int64_t mShownNext = -2;
};

// Makes the hall's components known to templates ("CoinWidget",
// "HeartWidget", and the garage's panels and counters they sit with, the
// settings, rate-us, shop and offer panels and widgets); idempotent. Must run
// before the garage's main panel first opens.
void RegisterHallTypes();

// The settings, rate-us, shop and offer panels and widgets
// (hall/settings_shop_types.cpp); RegisterHallTypes runs it.
void RegisterSettingsShopTypes();

}  // namespace Tavol::Common
