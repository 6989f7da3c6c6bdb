#pragma once
// NewbieModel: the newbie pack offer's state: its countdown (at most three
// days), whether it has ended or been bought, whether it was started, its
// start and end times, today's automatic pop-ups, the largest single payment
// seen and the package level it offers.
//
// Frame loop only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/architecture.h"
#include "framework/stored_property.h"
#include "framework/timer.h"

namespace Tavol::Common {

class NewbieModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr int64_t NewbiePackDuration = 259200;
    static constexpr std::string_view NEWBIE_PACK_COUNTDOWN = "NewbieModel.NewbiePackCountdown";
    static constexpr std::string_view TIME_IS_UP_OR_PURCHASED = "NewbieModel.TimeIsUpOrPurchased";
    static constexpr std::string_view ALREADY_DISPLAYED = "NewbieModel.AlreadyDisplayed";
    static constexpr std::string_view START_TIME = "NewbieModel.StartTime";
    static constexpr std::string_view END_TIME = "NewbieModel.EndTime";
    static constexpr std::string_view POP_COUNT_PER_DAY = "NewbieModel.PopCountPerDay";
    static constexpr std::string_view MAXIMUM_SINGLE_RECHARGE_AMOUNT = "NewbieModel.MaximumSingleRechargeAmount";
    static constexpr std::string_view NEWBIE_PACK_LEVEL = "NewbieModel.NewbiePackLevel";

    // The day rollover: today's automatic pop-ups back to 0.
    void ResetDataWhenNewDay() { PopCountPerDay.Value(0); }

    int LimitPopCountPerDay = 1;
    Tavol::Framework::StoredBindableLongProperty NewbiePackCountdown{std::string(NEWBIE_PACK_COUNTDOWN),
                                                                     NewbiePackDuration};
    Tavol::Framework::StoredBindableBooleanProperty TimeIsUpOrPurchased{std::string(TIME_IS_UP_OR_PURCHASED), false};
    Tavol::Framework::StoredBooleanProperty AlreadyDisplayed{std::string(ALREADY_DISPLAYED), false};
    Tavol::Framework::StoredLongProperty StartTime{std::string(START_TIME), 0};
    Tavol::Framework::StoredLongProperty EndTime{std::string(END_TIME), 0};
    Tavol::Framework::StoredIntProperty PopCountPerDay{std::string(POP_COUNT_PER_DAY), 0};
    Tavol::Framework::StoredFloatProperty MaximumSingleRechargeAmount{std::string(MAXIMUM_SINGLE_RECHARGE_AMOUNT),
                                                                      0.0f};
    Tavol::Framework::StoredIntProperty NewbiePackLevel{std::string(NEWBIE_PACK_LEVEL), 12};

    // The pack's one-second countdown, made by InitNewbiePackTimerCommand.
    std::shared_ptr<Tavol::Framework::Timer> NewbiePackTimer;
protected:
    void OnInit() override {}
};

}  // namespace Tavol::Common
