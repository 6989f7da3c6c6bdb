#pragma once
// A rendered test's picture: saved as <data folder>/<name>.png, copied into
// TAVOL_SHOT_DIR when that is set (to keep the pictures after the run), and
// loaded back for pixel checks. Nothing when it could not be saved or read.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/render/bitmap.h"
#include "tests/support/harness.h"

namespace Tavol::Testing {

inline std::optional<Engine::Bitmap> TakeShot(Harness& h, const std::string& name) {
    const std::filesystem::path path = h.DataDir() / (name + ".png");
    if (!h.SaveScreenshot(path)) return std::nullopt;
    if (const char* keep = std::getenv("TAVOL_SHOT_DIR")) {
        std::error_code ec;
        std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    return Engine::LoadImageFile(path);
}

}  // namespace Tavol::Testing
