#pragma once
// The desktop analytics and attribution stand-ins write what a real SDK would
// send to a local log: one JSON object per line in "sdk_events.log" in the
// persistent data folder, {"time": UTC milliseconds, "sdk": ..., "op": ...,
// then the call's own members}. Each line is written whole with one append;
// a line that cannot be written is logged and dropped.
#include <filesystem>
#include <string_view>

#include "framework/json_utils.h"

namespace Tavol::Sdk {

class SdkEventLog {
public:
    static constexpr std::string_view kFileName = "sdk_events.log";

    static std::filesystem::path Path();
    static void Append(std::string_view sdk, std::string_view op, const Tavol::Framework::Json& fields = {});
};

}  // namespace Tavol::Sdk
