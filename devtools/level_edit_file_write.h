#pragma once
// The level editor's files and its one way of writing them.
//
// Where they lie: the editor is given a folder, which is one of
//   - a data folder (the game's, by default): its files go under
//     "<folder>/Resources/config/", made on the first save;
//   - the project's asset folder (`assets/`), whose resources folder is spelled
//     "resources": "<folder>/resources/config/", so a save edits the levels
//     the next build ships;
//   - a resources folder itself ("assets/resources", a build's "builtin"),
//     known by its "config/boardLevelConfig.json": "<folder>/config/".
//
// How they are written: through a temporary file renamed into place, refused
// (logged) when the file could not be read at start so that it is never
// replaced.
#include <filesystem>
#include <string_view>

namespace Tavol::DevTools {

// The folder under which the editor's "config/..." files lie, for the folder it was given.
std::filesystem::path EditorResourcesFolder(const std::filesystem::path& folder);

bool WriteEditorFile(const std::filesystem::path& path, std::string_view text, bool refused, std::string_view what);

}  // namespace Tavol::DevTools
