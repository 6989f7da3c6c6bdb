// The analytics event records: each record's event name and its properties,
// names, order and JSON kinds, against the catalogue written out here, and
// what one Track hands to the product-analytics SDK.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/recording_sdks.h"
#include "services/ta_events.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::Json;
using ::testing::ElementsAre;

// s string, i 32-bit int, l 64-bit int, f float, d double, b bool, a list.
struct Expected {
    // The name the record must report from EventKey(). It also labels the failure trace, so a
    // broken row can be found among the others.
    const char* eventKey;
    // Name and kind letter in sending order. The test walks this list by index beside the record's
    // own JSON, so two swapped entries fail even when both names are present.
    std::vector<std::pair<const char*, char>> properties;
};

// The 18 properties that reviveLevel and exitLevel have in common. reviveLevel uses the list as it
// stands and Exit() extends it, so an entry added here changes both rows as well as the two
// literal counts that close the catalogue test.
const std::vector<std::pair<const char*, char>> kLevelResult = {
    {"customsPassId", 's'}, {"levelType", 'i'},    {"entryType", 'i'},       {"abilityValue", 'i'},
    {"difficultyType", 'i'}, {"abilityChangeValue", 'i'}, {"onlyPassId", 's'}, {"entryNumber", 'i'},
    {"duration", 'l'},      {"effSteps", 'i'},     {"quitType", 'i'},        {"propBoxTimes", 'i'},
    {"propHammerTimes", 'i'}, {"propHoleTimes", 'i'}, {"reviveTimes", 'i'},  {"holeReviveTimes", 'i'},
    {"HealthState", 'i'},   {"extremeHandlingTimes", 'i'}};

std::vector<std::pair<const char*, char>> Exit() {
    // Works on a copy, because reviveLevel still needs the shared list without the three extra
    // entries: 18 + 3 gives the 21 properties expected of exitLevel.
    auto exit = kLevelResult;
    exit.insert(exit.end(), {{"maxOccupiedHoleCount", 'i'}, {"lastTwoFreeHoleGapTimeMin", 'i'},
                             {"lastTwoFreeHoleGapTimeMax", 'i'}});
    return exit;
}

template <typename Record>
std::pair<const AbstractTAEvent*, Expected> Row(const Record& record, Expected expected) {
    // Stores the address of the record, not a copy, so the record must outlive the table. A
    // temporary would also bind to this const reference and leave a dangling pointer; the callers
    // pass elements of a tuple that lives for the whole test.
    return {&record, std::move(expected)};
}

// A kind check that also catches a wrong width: a long must hold more than 32
// bits, an int must not, a float must carry the decimal it names.
void ExpectKind(const Json& value, char kind) {
    switch (kind) {
        case 's': EXPECT_TRUE(value.is_string()); break;
        // i shares its check with l, and f with d, because a JSON number tells integer from
        // floating point but not the C++ width. A zero still counts: an int 0 passes as an
        // integer, while a float must be stored as 0.0 to pass.
        case 'i':
        case 'l': EXPECT_TRUE(value.is_number_integer()); break;
        case 'f':
        case 'd': EXPECT_TRUE(value.is_number_float()); break;
        case 'b': EXPECT_TRUE(value.is_boolean()); break;
        case 'a': EXPECT_TRUE(value.is_array()); break;
        default: ADD_FAILURE() << "unknown kind " << kind;
    }
}

TEST(TAEventRecords, EveryRecordSendsItsNameAndItsPropertiesInOrderWithTheirKinds) {
    // std::tuple value-initialises its elements, so the names and kinds are checked on records
    // nobody has filled in. The position of a type here is the index its row uses in std::get
    // below, so inserting one in the middle shifts the rows after it.
    const std::tuple<LevelEnterTAEvent, ReviveLevelTAEvent, LevelExitTAEvent, PropAddTAEvent, PropUseTAEvent,
                     AdGetTAEvent, AdShowTAEvent, AdClickTAEvent, AdClosedTAEvent, AdNeedShowTAEvent,
                     AdShowSuccessTAEvent, OrderPaymentFinishTAEvent, TruckOpenTAEvent, TruckModifyEnterTAEvent,
                     TruckModifyDoneTAEvent, TruckDialogueStartTAEvent, TruckDialogueEndTAEvent,
                     TruckDialogueSkipTAEvent, TruckDownloadStartTAEvent, TruckDownloadcompletedTAEvent, RepairTAEvent,
                     EvaluateTAEvent, OpenTestPanelTAEvent, AbilityChangeValueTypeTAEvent>
        r;
    const std::vector<std::pair<const AbstractTAEvent*, Expected>> table = {
        Row(std::get<0>(r), {"enteLevel",
                             {{"customsPassId", 's'}, {"levelType", 'i'}, {"entryType", 'i'}, {"abilityValue", 'i'},
                              {"difficultyType", 'i'}, {"abilityChangeValue", 'i'}, {"entryNumber", 'i'},
                              {"onlyPassId", 's'}, {"HealthState", 'i'}}}),
        Row(std::get<1>(r), {"reviveLevel", kLevelResult}),
        Row(std::get<2>(r), {"exitLevel", Exit()}),
        Row(std::get<3>(r), {"propAdd",
                             {{"reason", 'i'}, {"coinNum", 'i'}, {"propHoleNum", 'i'}, {"propHammerNum", 'i'},
                              {"propBoxNum", 'i'}, {"wrenchTokenNum", 'i'}, {"propHealth", 'i'},
                              {"propHealthTime", 'i'}}}),
        Row(std::get<4>(r), {"propUse",
                             {{"reason", 'i'}, {"coinNum", 'i'}, {"propHoleNum", 'i'}, {"propHammerNum", 'i'},
                              {"wrenchTokenNum", 'i'}, {"propBoxNum", 'i'}}}),
        Row(std::get<5>(r), {"AdGet",
                             {{"adScene", 'i'}, {"adType", 'i'}, {"channel", 's'}, {"getResult", 'i'},
                              {"failReason", 's'}}}),
        Row(std::get<6>(r), {"AdShow",
                             {{"adScene", 'i'}, {"adType", 'i'}, {"showResult", 'i'}, {"failReason", 's'},
                              {"revenueNum", 'd'}, {"bannerRevenueNum", 'd'}, {"channel", 's'}}}),
        Row(std::get<7>(r), {"AdClick", {{"adScene", 'i'}, {"adType", 'i'}, {"channel", 's'}}}),
        Row(std::get<8>(r), {"AdClosed", {{"adScene", 'i'}, {"adType", 'i'}, {"duration", 'i'}}}),
        Row(std::get<9>(r), {"AdNeedShow",
                             {{"adScene", 'i'}, {"netState", 'i'}, {"adType", 'i'}, {"isAdLoad", 'b'},
                              {"channel", 's'}}}),
        Row(std::get<10>(r), {"AdShowSuccess", {{"adTime", 'l'}, {"adType", 'i'}, {"adScene", 'i'}}}),
        Row(std::get<11>(r), {"orderPaymentFinish",
                              {{"orderId", 's'}, {"product_id", 's'}, {"currencyType", 's'}, {"pay_amount", 'f'},
                               {"pay_reason", 's'}, {"isFirstPay", 'b'}, {"price", 'f'}, {"reward_info", 'a'}}}),
        Row(std::get<12>(r), {"TruckOpen", {{"Truckopentype", 'i'}}}),
        Row(std::get<13>(r), {"Truck_Modify_Enter", {{"truckstep", 'i'}, {"isChosen", 'b'}}}),
        Row(std::get<14>(r), {"Truck_Modify_Done", {{"truckstep", 'i'}, {"isChosen", 'b'}, {"truckstep_option", 'i'}}}),
        Row(std::get<15>(r), {"TruckDialogueStart", {{"dialogueID", 'i'}}}),
        Row(std::get<16>(r), {"TruckDialogueEnd", {{"dialogueID", 'i'}}}),
        Row(std::get<17>(r), {"TruckSkip", {{"dialogueID", 's'}}}),
        Row(std::get<18>(r), {"TruckDownloadStart", {{"truckID", 'i'}, {"TruckDownloadType", 'i'}}}),
        Row(std::get<19>(r), {"TruckDownloadcompleted", {{"truckID", 'i'}, {"TruckDownloadType", 'i'}}}),
        Row(std::get<20>(r), {"Repair", {}}),
        Row(std::get<21>(r), {"evaluate", {{"clickId", 'i'}}}),
        Row(std::get<22>(r), {"openTestPanel", {}}),
        Row(std::get<23>(r), {"abilityChangeValueType",
                              {{"abilityChangeValueType", 'i'}, {"difficultyType", 'i'}, {"abilityChangeValue", 'i'}}}),
    };
    // Ties the table to the tuple: a record type added above without a row of its own stops the
    // test here instead of going unchecked.
    ASSERT_EQ(table.size(), std::tuple_size_v<decltype(r)>);
    for (const auto& [record, expected] : table) {
        SCOPED_TRACE(expected.eventKey);
        EXPECT_EQ(record->EventKey(), expected.eventKey);
        // Held in a named variable because items() refers back to the object; looping over the
        // items of a temporary would read it after its destruction.
        const Json properties = record->Properties();
        ASSERT_TRUE(properties.is_object());
        // An ASSERT, since the loop below indexes the expected list without a bounds check. With
        // equal sizes, a missing, extra or renamed property cannot slip through either.
        ASSERT_EQ(properties.size(), expected.properties.size());
        size_t i = 0;
        for (const auto& [name, value] : properties.items()) {
            // Comparing by position needs a Json type that keeps insertion order. A key-sorted
            // object would list HealthState, with its capital letter, ahead of customsPassId.
            EXPECT_EQ(name, expected.properties[i].first) << "at " << i;
            ExpectKind(value, expected.properties[i].second);
            ++i;
        }
    }
    // Plain numbers, independent of the lists above, so an entry dropped from both the record and
    // the shared list is still noticed.
    EXPECT_EQ(std::get<2>(r).Properties().size(), 21u);
    EXPECT_EQ(std::get<1>(r).Properties().size(), 18u);
}

TEST(TAEventRecords, ValuesKeepTheirWidthAndAPurchaseListsItsAwardsInOrder) {
    ReviveLevelTAEvent revive;
    // If this passed through a 32-bit integer it would come back as 705032704, which is 5000000000
    // minus 4294967296.
    revive.duration = 5'000'000'000;  // past 32 bits
    revive.onlyPassId = "L-12";
    EXPECT_EQ(revive.Properties().at("duration").get<int64_t>(), 5'000'000'000);

    OrderPaymentFinishTAEvent order;
    order.pay_amount = 1.99f;
    order.isFirstPay = true;
    order.reward_info = {{1001, 350}, {1002, 5}};
    // Comparing the dumped text pins what typed getters would hide: 1.99f prints as 1.99 and not
    // as the widened 1.9900000095367432, an unset float keeps its decimal point as 0.0, and unset
    // strings are sent as "" rather than left out.
    EXPECT_EQ(order.Properties().dump(),
              R"({"orderId":"","product_id":"","currencyType":"","pay_amount":1.99,"pay_reason":"","isFirstPay":true,)"
              R"("price":0.0,"reward_info":[{"item_id":1001,"item_num":350},{"item_id":1002,"item_num":5}]})");
}

TEST(TAEventRecords, TrackSendsTheRecordThroughTheWrapperAndFlushes) {
    Tavol::Testing::Harness h;
    auto sdks = Tavol::Sdk::RecordingSdks::Install();
    TruckDialogueSkipTAEvent skip;
    skip.dialogueID = "story_3";
    skip.Track();
    RepairTAEvent().Track();
    // No frame is stepped between Track and this check, so the record must reach the SDK within
    // the call itself. One Flush follows each Track, and a record without properties still sends
    // an empty object.
    EXPECT_THAT(sdks->log->Calls(),
                ElementsAre(R"(ProductAnalytics.Track TruckSkip {"dialogueID":"story_3"})", "ProductAnalytics.Flush",
                            "ProductAnalytics.Track Repair {}", "ProductAnalytics.Flush"));
    // The recording layers were installed in place of the shared ones; the desktop layers go back
    // so that later tests do not report into this log.
    Tavol::Sdk::SdkLayers::UseDesktop();
}

}  // namespace
