#pragma once
// The level editor's one way of writing its files into the data folder:
// through a temporary file renamed into place, refused (logged) when the file
// could not be read at start so that it is never replaced.
#include <filesystem>
#include <string_view>

namespace Tavol::DevTools {

bool WriteEditorFile(const std::filesystem::path& path, std::string_view text, bool refused, std::string_view what);

}  // namespace Tavol::DevTools
