/*
 * Turns one macro table into final structs over an abstract base. RECORD opens a struct and
 * declares its property writer, FIELD adds a value-initialised member and END closes it; the
 * bodies of the writers come from a second expansion in ta_events.cpp. The shared field groups
 * take FIELD as a parameter, so the same group can expand into members or into assignments. A
 * caller fills the members and calls Track, which reaches the record through its two virtual
 * functions. A field type must not contain a bare comma, as in a two-argument template, since the
 * preprocessor would split it into two arguments.
 */
#pragma once
// The product-analytics events of fixed shape. Each record is a plain struct
// of public fields; Track sends it as the event EventKey() with its fields as
// properties, under their own names, in declaration order, ints, longs,
// floats, doubles and bools as JSON numbers and booleans.
//
// All records come from the one table below (TAVOL_TA_EVENT_RECORDS): a
// record is RECORD(type, event name), its fields FIELD(type, name), then
// END(type). The declarations and the property writers are both expanded
// from it, so a record's fields and what it sends cannot drift apart.
//
//     LevelEnterTAEvent e;
//     e.customsPassId = "12";
//     e.Track();
//
// Frame loop only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json_utils.h"

namespace Tavol::Common {

// Base of the event records. Track is not virtual and does the sending, so a record supplies only
// its name and its JSON object. The generated records keep their key in a static constant, which
// means the view EventKey returns stays valid after the record is gone. Their base has virtual
// functions, so they are not aggregates and must be filled by member name. A field left unset is
// still sent with its zero value: an AdClickTAEvent with only adScene = 3 goes out with adScene 3,
// adType 0 and an empty channel.
class AbstractTAEvent {
public:
    // Lets a record be deleted through an AbstractTAEvent pointer with its string and vector
    // members properly destroyed. Declaring it suppresses the implicit move operations of this
    // base, but the base has no data of its own, so a moved record still moves its fields.
    virtual ~AbstractTAEvent() = default;
    // The event name.
    virtual std::string_view EventKey() const = 0;
    // The fields as event properties, in declaration order.
    virtual Tavol::Framework::Json Properties() const = 0;
    // Sends the event (ThinkingAnalyticsSdk::Track, which flushes).
    void Track() const;
};

// One award of a bought product in "reward_info".
struct TARewardInfo {
    // Zero by default, so an entry that is only partly filled holds defined numbers. The member
    // name is repeated in the TAVOL_JSON_RECORD list, and the two must be renamed together.
    int32_t item_id = 0;
    // Belongs to the item_id of the same entry. A product that grants two different items takes
    // two entries in the reward_info vector, not one entry with a sum.
    int32_t item_num = 0;
};
// Gives the struct its JSON conversion. PropertyValue returns the reward_info vector as Json,
// which works only if its elements can be converted, so without this line the property writer of
// OrderPaymentFinishTAEvent would not compile. A member added to the struct has to be listed here
// as well to take part in the conversion.
TAVOL_JSON_RECORD(TARewardInfo, item_id, item_num)

// The six properties every level record opens with.
#define TAVOL_TA_LEVEL_HEAD_FIELDS(FIELD) \
    FIELD(std::string, customsPassId)      \
    FIELD(int32_t, levelType)              \
    FIELD(int32_t, entryType)              \
    FIELD(int32_t, abilityValue)           \
    FIELD(int32_t, difficultyType)         \
    FIELD(int32_t, abilityChangeValue)

// The eighteen properties shared by the revive and exit records.
#define TAVOL_TA_LEVEL_RESULT_FIELDS(FIELD) \
    TAVOL_TA_LEVEL_HEAD_FIELDS(FIELD)        \
    FIELD(std::string, onlyPassId)           \
    FIELD(int32_t, entryNumber)              \
    FIELD(int64_t, duration)                 \
    FIELD(int32_t, effSteps)                 \
    FIELD(int32_t, quitType)                 \
    FIELD(int32_t, propBoxTimes)             \
    FIELD(int32_t, propHammerTimes)          \
    FIELD(int32_t, propHoleTimes)            \
    FIELD(int32_t, reviveTimes)              \
    FIELD(int32_t, holeReviveTimes)          \
    FIELD(int32_t, HealthState)              \
    FIELD(int32_t, extremeHandlingTimes)

#define TAVOL_TA_EVENT_RECORDS(RECORD, FIELD, END)                                      \
    /* Level records: one per level report. */                                          \
    RECORD(LevelEnterTAEvent, "enteLevel")                                              \
    TAVOL_TA_LEVEL_HEAD_FIELDS(FIELD)                                                   \
    FIELD(int32_t, entryNumber)                                                         \
    FIELD(std::string, onlyPassId)                                                      \
    FIELD(int32_t, HealthState)                                                         \
    END(LevelEnterTAEvent)                                                              \
    RECORD(ReviveLevelTAEvent, "reviveLevel")                                           \
    TAVOL_TA_LEVEL_RESULT_FIELDS(FIELD)                                                 \
    END(ReviveLevelTAEvent)                                                             \
    RECORD(LevelExitTAEvent, "exitLevel")                                               \
    TAVOL_TA_LEVEL_RESULT_FIELDS(FIELD)                                                 \
    FIELD(int32_t, maxOccupiedHoleCount)                                                \
    FIELD(int32_t, lastTwoFreeHoleGapTimeMin)                                           \
    FIELD(int32_t, lastTwoFreeHoleGapTimeMax)                                           \
    END(LevelExitTAEvent)                                                               \
    /* Item records: one per grant or spend command. */                                 \
    RECORD(PropAddTAEvent, "propAdd")                                                   \
    FIELD(int32_t, reason)                                                              \
    FIELD(int32_t, coinNum)                                                             \
    FIELD(int32_t, propHoleNum)                                                         \
    FIELD(int32_t, propHammerNum)                                                       \
    FIELD(int32_t, propBoxNum)                                                          \
    FIELD(int32_t, wrenchTokenNum)                                                      \
    FIELD(int32_t, propHealth)                                                          \
    FIELD(int32_t, propHealthTime)                                                      \
    END(PropAddTAEvent)                                                                 \
    RECORD(PropUseTAEvent, "propUse")                                                   \
    FIELD(int32_t, reason)                                                              \
    FIELD(int32_t, coinNum)                                                             \
    FIELD(int32_t, propHoleNum)                                                         \
    FIELD(int32_t, propHammerNum)                                                       \
    FIELD(int32_t, wrenchTokenNum)                                                      \
    FIELD(int32_t, propBoxNum)                                                          \
    END(PropUseTAEvent)                                                                 \
    /* Ad records: adScene the placement, adType the ad type, channel the adapter. */  \
    RECORD(AdGetTAEvent, "AdGet")                                                       \
    FIELD(int32_t, adScene)                                                             \
    FIELD(int32_t, adType)                                                              \
    FIELD(std::string, channel)                                                         \
    FIELD(int32_t, getResult)                                                           \
    FIELD(std::string, failReason)                                                      \
    END(AdGetTAEvent)                                                                   \
    RECORD(AdShowTAEvent, "AdShow")                                                     \
    FIELD(int32_t, adScene)                                                             \
    FIELD(int32_t, adType)                                                              \
    FIELD(int32_t, showResult)                                                          \
    FIELD(std::string, failReason)                                                      \
    FIELD(double, revenueNum)                                                           \
    FIELD(double, bannerRevenueNum)                                                     \
    FIELD(std::string, channel)                                                         \
    END(AdShowTAEvent)                                                                  \
    RECORD(AdClickTAEvent, "AdClick")                                                   \
    FIELD(int32_t, adScene)                                                             \
    FIELD(int32_t, adType)                                                              \
    FIELD(std::string, channel)                                                         \
    END(AdClickTAEvent)                                                                 \
    RECORD(AdClosedTAEvent, "AdClosed")                                                 \
    FIELD(int32_t, adScene)                                                             \
    FIELD(int32_t, adType)                                                              \
    FIELD(int32_t, duration)                                                            \
    END(AdClosedTAEvent)                                                                \
    RECORD(AdNeedShowTAEvent, "AdNeedShow")                                             \
    FIELD(int32_t, adScene)                                                             \
    FIELD(int32_t, netState)                                                            \
    FIELD(int32_t, adType)                                                              \
    FIELD(bool, isAdLoad)                                                               \
    FIELD(std::string, channel)                                                         \
    END(AdNeedShowTAEvent)                                                              \
    RECORD(AdShowSuccessTAEvent, "AdShowSuccess")                                       \
    FIELD(int64_t, adTime)                                                              \
    FIELD(int32_t, adType)                                                              \
    FIELD(int32_t, adScene)                                                             \
    END(AdShowSuccessTAEvent)                                                           \
    /* A delivered purchase. */                                                         \
    RECORD(OrderPaymentFinishTAEvent, "orderPaymentFinish")                             \
    FIELD(std::string, orderId)                                                         \
    FIELD(std::string, product_id)                                                      \
    FIELD(std::string, currencyType)                                                    \
    FIELD(float, pay_amount)                                                            \
    FIELD(std::string, pay_reason)                                                      \
    FIELD(bool, isFirstPay)                                                             \
    FIELD(float, price)                                                                 \
    FIELD(std::vector<TARewardInfo>, reward_info)                                       \
    END(OrderPaymentFinishTAEvent)                                                      \
    /* Vehicle records. */                                                              \
    RECORD(TruckOpenTAEvent, "TruckOpen")                                               \
    FIELD(int32_t, Truckopentype)                                                       \
    END(TruckOpenTAEvent)                                                               \
    RECORD(TruckModifyEnterTAEvent, "Truck_Modify_Enter")                               \
    FIELD(int32_t, truckstep)                                                           \
    FIELD(bool, isChosen)                                                               \
    END(TruckModifyEnterTAEvent)                                                        \
    RECORD(TruckModifyDoneTAEvent, "Truck_Modify_Done")                                 \
    FIELD(int32_t, truckstep)                                                           \
    FIELD(bool, isChosen)                                                               \
    FIELD(int32_t, truckstep_option)                                                    \
    END(TruckModifyDoneTAEvent)                                                         \
    RECORD(TruckDialogueStartTAEvent, "TruckDialogueStart")                             \
    FIELD(int32_t, dialogueID)                                                          \
    END(TruckDialogueStartTAEvent)                                                      \
    RECORD(TruckDialogueEndTAEvent, "TruckDialogueEnd")                                 \
    FIELD(int32_t, dialogueID)                                                          \
    END(TruckDialogueEndTAEvent)                                                        \
    RECORD(TruckDialogueSkipTAEvent, "TruckSkip")                                       \
    FIELD(std::string, dialogueID)                                                      \
    END(TruckDialogueSkipTAEvent)                                                       \
    RECORD(TruckDownloadStartTAEvent, "TruckDownloadStart")                             \
    FIELD(int32_t, truckID)                                                             \
    FIELD(int32_t, TruckDownloadType)                                                   \
    END(TruckDownloadStartTAEvent)                                                      \
    RECORD(TruckDownloadcompletedTAEvent, "TruckDownloadcompleted")                     \
    FIELD(int32_t, truckID)                                                             \
    FIELD(int32_t, TruckDownloadType)                                                   \
    END(TruckDownloadcompletedTAEvent)                                                  \
    RECORD(RepairTAEvent, "Repair")                                                     \
    END(RepairTAEvent)                                                                  \
    /* Other records. */                                                                \
    RECORD(EvaluateTAEvent, "evaluate")                                                 \
    FIELD(int32_t, clickId)                                                             \
    END(EvaluateTAEvent)                                                                \
    RECORD(OpenTestPanelTAEvent, "openTestPanel")                                       \
    END(OpenTestPanelTAEvent)                                                           \
    RECORD(AbilityChangeValueTypeTAEvent, "abilityChangeValueType")                     \
    FIELD(int32_t, abilityChangeValueType)                                              \
    FIELD(int32_t, difficultyType)                                                      \
    FIELD(int32_t, abilityChangeValue)                                                  \
    END(AbilityChangeValueTypeTAEvent)

#define TAVOL_TA_DECLARE_RECORD(Type, key)                                             \
    struct Type final : AbstractTAEvent {                                              \
        static constexpr std::string_view kEventKey = key;                             \
        std::string_view EventKey() const override { return kEventKey; }               \
        Tavol::Framework::Json Properties() const override;
#define TAVOL_TA_DECLARE_FIELD(FieldType, name) FieldType name{};
#define TAVOL_TA_DECLARE_END(Type) \
    }                              \
    ;

TAVOL_TA_EVENT_RECORDS(TAVOL_TA_DECLARE_RECORD, TAVOL_TA_DECLARE_FIELD, TAVOL_TA_DECLARE_END)

#undef TAVOL_TA_DECLARE_RECORD
#undef TAVOL_TA_DECLARE_FIELD
#undef TAVOL_TA_DECLARE_END

}  // namespace Tavol::Common
