#pragma once
// The desktop analytics and attribution stand-ins write what a real SDK would
// send to a local log: one JSON object per line in "sdk_events.log" in the
// persistent data folder, {"time": UTC milliseconds, "sdk": ..., "op": ...,
// then the call's own members}. Each line is written whole with one append;
// a line that cannot be written is logged and dropped. When a line would take
// the file past the size cap, the file is first moved to "sdk_events.log.1"
// (replacing the older one), so the log keeps at most two files' worth.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "framework/json_utils.h"

namespace Tavol::Sdk {

class SdkEventLog {
public:
    static constexpr std::string_view kFileName = "sdk_events.log";

    static constexpr std::uintmax_t kDefaultSizeCap = 4 * 1024 * 1024;

    static std::filesystem::path Path();
    // The file the log was last rotated into.
    static std::filesystem::path RotatedPath();
    // The size a file may reach before it is rotated; 0 restores the default.
    static void SetSizeCap(std::uintmax_t bytes);
    static void Append(std::string_view sdk, std::string_view op, const Tavol::Framework::Json& fields = {});
};

}  // namespace Tavol::Sdk
