#pragma once
// The records the inventory commands send on the architecture's event bus:
// one server report per changed prop, one analytics record per command, and
// the counter roll at the end of a reward's fly-in. The web controller posts
// WebPropChangeEvent to the server's inventory report with the five fields as
// form fields of the same names; the analytics layer tracks the two analytics
// records under their event names, every field a property in declaration
// order. The server report itself,
// WebPropChangeEvent, lives with the other web records.
#include <cstdint>
#include <string_view>

#include "framework/json_utils.h"
#include "services/ta_events.h"
#include "services/web_events.h"

namespace Tavol::Common {

// PropAddTAEvent and PropUseTAEvent, the two analytics records, are in
// services/ta_events.h with every other analytics record.

// Tells the counter widget of a prop to roll from BeginCount to EndCount.
struct GamePropCountTextChangeEvent {
    int PropId = 0;
    int BeginCount = 0;
    int EndCount = 0;
    float DurationTime = 0.8f;  // seconds
};

}  // namespace Tavol::Common
