#pragma once
// The records the inventory commands send on the architecture's event bus:
// one server report per changed prop, one analytics record per command, and
// the counter roll at the end of a reward's fly-in. The web controller posts
// WebPropChangeEvent to the server's inventory report with the five fields as
// form fields of the same names; the analytics layer tracks the two analytics
// records under their event names, every field a property in declaration
// order (their JSON form, below, is that order). The server report itself,
// WebPropChangeEvent, lives with the other web records.
#include <cstdint>
#include <string_view>

#include "framework/json_utils.h"
#include "services/web_events.h"

namespace Tavol::Common {

struct PropAddTAEvent {
    static constexpr std::string_view kEventName = "propAdd";
    int reason = 0;  // PropProduceType
    int coinNum = 0;
    int propHealth = 0;
    int propHoleNum = 0;
    int propHammerNum = 0;
    int propBoxNum = 0;
    int wrenchTokenNum = 0;
    int propHealthTime = 0;  // minutes of unlimited hearts granted
};
TAVOL_JSON_RECORD(PropAddTAEvent, reason, coinNum, propHealth, propHoleNum, propHammerNum, propBoxNum, wrenchTokenNum,
                  propHealthTime)

struct PropUseTAEvent {
    static constexpr std::string_view kEventName = "propUse";
    int reason = 0;  // PropConsumeType
    int coinNum = 0;
    int propHoleNum = 0;
    int propHammerNum = 0;
    int wrenchTokenNum = 0;
    int propBoxNum = 0;
};
TAVOL_JSON_RECORD(PropUseTAEvent, reason, coinNum, propHoleNum, propHammerNum, wrenchTokenNum, propBoxNum)

// Tells the counter widget of a prop to roll from BeginCount to EndCount.
struct GamePropCountTextChangeEvent {
    int PropId = 0;
    int BeginCount = 0;
    int EndCount = 0;
    float DurationTime = 0.8f;  // seconds
};

}  // namespace Tavol::Common
