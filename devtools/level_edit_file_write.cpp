/*
 * Picks the folder for the editor's files by probing the disk, and writes a file atomically unless
 * the caller says it was unreadable at start; both kinds of failure are logged and return false.
 */
#include "devtools/level_edit_file_write.h"

#include <string>

#include "engine/platform/files.h"
#include "framework/log_utils.h"

namespace Tavol::DevTools {

std::filesystem::path EditorResourcesFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // "Resources" is tried first and wins if both hold a config folder. The error_code overload
    // keeps a missing path from throwing.
    for (const char* name : {"Resources", "resources"})
        if (std::filesystem::is_directory(folder / name / "config", ec)) return folder / name;
    if (std::filesystem::is_regular_file(folder / "config/boardLevelConfig.json", ec)) return folder;
    return folder / "Resources";
}

bool WriteEditorFile(const std::filesystem::path& path, std::string_view text, bool refused, std::string_view what) {
    using Tavol::Framework::LogUtils;
    if (refused) {
        LogUtils::LogError(std::string(what) + ": not saved; " + path.string() + " could not be read at start");
        return false;
    }
    std::string error;
    if (!Engine::Files::WriteFileAtomic(path, text, error)) {
        LogUtils::LogError("SafeWriteAllText failed! path = " + path.string() + " with err = " + error);
        return false;
    }
    return true;
}

}  // namespace Tavol::DevTools
