#pragma once
// What `tornaval --editor` opens in place of the game:
//
//     tornaval --editor [--editor-data <folder>]   the level editor
//     tornaval --editor --demo MyTest|TestScript   a demo scene of its list
//
// The editor works on the game's architecture. Its files lie under <folder>
// (see devtools/level_edit_file_write.h): the game's data folder by default,
// or the project's asset folder `assets/` (or `assets/resources`) to edit the
// levels the next build ships.
#include <filesystem>

#include "framework/architecture.h"

namespace Tavol::Common {

// The folder --editor-data names, else the game's data folder.
std::filesystem::path EditorDataFolder(int argc, const char* const* argv);

// Builds what the command line asks for; false (said on stderr) when it names
// nothing we have.
bool OpenEditor(Tavol::Framework::IArchitecture& architecture, int argc, const char* const* argv);

}  // namespace Tavol::Common
