#pragma once
// The records other code sends on the architecture's event bus when the game
// server should hear of something; the web controller listens for them and
// turns each into one form POST. They live here, beside the controller, so
// that every layer above can send them without the controller reaching up.
//
// Fields are in declaration order, which is the order any JSON form of a
// record writes them. Long fields are int64_t.
//
// The push-token record is in services/fire_base_token_event.h and the leave
// notice in services/leave_app_event.h; both are included here so one include
// reaches every web record.
#include <cstdint>
#include <string>

#include "framework/json_utils.h"
#include "services/fire_base_token_event.h"
#include "services/leave_app_event.h"

namespace Tavol::Common {

// One report for the server's event report. The controller sends the total
// play count as "deals"; this field is never sent.
struct WebPostReportEvent {
    std::string eventType;
    std::string key;
    std::string value;
    std::string extra1;
    std::string extra2;
    std::string extra3;
    std::string deals = "0";
};

// A level was entered.
struct WebLevelEnterReportEvent {
    int level_total = 0;
    int level_type = 0;
    int level = 0;
    std::string customPassId;
    int enterType = 0;
    int healthState = 0;
    int entryNumber = 0;
};

// A level was revived. Nothing posts it to the server.
struct WebLevelReviveReportEvent {
    int level_total = 0;
    int level = 0;
    int level_type = 0;
    int failmode = 0;
    int moves = 0;
    int validmove = 0;
    int deadend = 0;
    int64_t startat = 0;
    int64_t duration = 0;
    std::string customsPassId;
    int enterType = 0;
    int healthState = 0;
    int entryNumber = 0;
    int propBoxTimes = 0;
    int propHammerTimes = 0;
    int propHoleTimes = 0;
    int reviveTimes = 0;
    int holeReviveTimes = 0;
    int extremeHandlingTimes = 0;
};

// A level ended, won or lost.
struct WebLevelEndReportEvent {
    int level_total = 0;
    int level = 0;
    int level_type = 0;
    int failmode = 0;
    int moves = 0;
    int validmove = 0;
    int deadend = 0;
    int64_t startat = 0;
    int64_t duration = 0;
    int64_t endat = 0;
    std::string customsPassId;
    int enterType = 0;
    int healthState = 0;
    int entryNumber = 0;
    int propBoxTimes = 0;
    int propHammerTimes = 0;
    int propHoleTimes = 0;
    int reviveTimes = 0;
    int holeReviveTimes = 0;
    int extremeHandlingTimes = 0;
    int maxOccupiedHoleCount = 0;
    int lastTwoFreeHoleGapTimeMin = 0;
    int lastTwoFreeHoleGapTimeMax = 0;
};

// One changed prop count, posted to the server's inventory report with the
// five fields as form fields of the same names.
struct WebPropChangeEvent {
    int propid = 0;
    int debtid = 0;  // the PropProduceType or PropConsumeType value
    int chgnum = 0;  // positive for a grant, negative for a spend
    int newnum = 0;  // the total after the change, pending part included
    int64_t timestamp = 0;  // seconds of local wall-clock time
};
TAVOL_JSON_RECORD(WebPropChangeEvent, propid, debtid, chgnum, newnum, timestamp)

// Asks for a store order of the product.
struct WebGetGoogleOrderEvent {
    std::string productid;
};

// A rewarded ad finished loading. Nothing sends or handles it yet.
struct WebRewardAdLoadedEvent {};

}  // namespace Tavol::Common
