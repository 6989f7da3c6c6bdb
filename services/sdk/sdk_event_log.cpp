/*
 * Appends analytics and attribution calls to a local text log as compact JSON, one object per
 * line. Append builds the line, rotates the file if the line would push it past the cap, then
 * opens, writes and closes the file. File errors are logged as warnings and do not reach the
 * caller.
 */
#include "services/sdk/sdk_event_log.h"

#include <fstream>

#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "framework/log_utils.h"

namespace Tavol::Sdk {

namespace {

std::uintmax_t& SizeCap() {
    static std::uintmax_t cap = SdkEventLog::kDefaultSizeCap;
    return cap;
}

}  // namespace

std::filesystem::path SdkEventLog::Path() { return Engine::Files::PersistentDataPath() / kFileName; }
std::filesystem::path SdkEventLog::RotatedPath() {
    return Engine::Files::PersistentDataPath() / (std::string(kFileName) + ".1");
}
void SdkEventLog::SetSizeCap(std::uintmax_t bytes) { SizeCap() = bytes == 0 ? kDefaultSizeCap : bytes; }

void SdkEventLog::Append(std::string_view sdk, std::string_view op, const Tavol::Framework::Json& fields) {
    Tavol::Framework::Json line = Tavol::Framework::Json::object();
    line["time"] = Engine::GetClock().UtcMillis();
    line["sdk"] = sdk;
    line["op"] = op;
    // Anything but an object adds no members. A field named "time", "sdk" or "op" overwrites the
    // value set above.
    if (fields.is_object()) {
        for (const auto& [name, value] : fields.items()) line[name] = value;
    }
    // Replace invalid UTF-8 instead of throwing: a property text from anywhere
    // must not stop the game.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path path = Path();
    std::error_code error;
    // The result is not checked here, because a missing folder makes the append below fail and
    // log. The next call reuses the error variable.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // With a cap of 100, a file of 80 bytes and a line of 30 rotates, while 70 and 30 fit exactly.
    // A missing file sets error and skips this, and an empty file is not rotated, so a line longer
    // than the cap is still written.
    if (!error && size > 0 && size + text.size() > SizeCap()) {
        std::filesystem::rename(path, RotatedPath(), error);
        if (error)
            Tavol::Framework::LogUtils::LogWarning("SdkEventLog: could not rotate " + path.string() + ": " +
                                                   error.message());
    }
    // After a failed rename this keeps appending to the old file, past the cap. Binary mode keeps
    // "\n" as one byte, so text.size() matches the growth of the file.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Tavol::Framework::LogUtils::LogWarning("SdkEventLog: could not append to " + path.string());
}

}  // namespace Tavol::Sdk
