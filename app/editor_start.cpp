/*
 * Decides from the command line what the editor start opens: a named demo scene goes before the
 * level editor, and the data folder is looked up only when no demo is named.
 */
#include "app/editor_start.h"

#include <cstdio>
#include <cstring>

#include "engine/ui/graphic.h"  // editor_demo_scenes.h needs Text complete
#include "devtools/editor_demo_scenes.h"
#include "devtools/level_edit_panel.h"
#include "engine/platform/files.h"

namespace Tavol::Common {

namespace {

const char* ArgAfter(int argc, const char* const* argv, const char* flag) {
    // The scan skips the program name and stops one short of the end so that argv[i + 1] exists. A
    // flag standing last counts as absent, so a bare "--demo" at the end opens the level editor.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) return argv[i + 1];
    return nullptr;
}

}  // namespace

std::filesystem::path EditorDataFolder(int argc, const char* const* argv) {
    if (const char* folder = ArgAfter(argc, argv, "--editor-data")) return folder;
    return Engine::Files::PersistentDataPath();
}

bool OpenEditor(Tavol::Framework::IArchitecture& architecture, int argc, const char* const* argv) {
    if (const char* demo = ArgAfter(argc, argv, "--demo")) {
        if (std::strcmp(demo, "MyTest") == 0) return Tavol::DevTools::CreateMyTestScene() != nullptr;
        if (std::strcmp(demo, "TestScript") == 0) return Tavol::DevTools::CreateTestScriptScene() != nullptr;
        std::fprintf(stderr, "no demo scene \"%s\" (MyTest or TestScript)\n", demo);
        return false;
    }
    return Tavol::DevTools::CreateLevelEditScene(architecture, EditorDataFolder(argc, argv)) != nullptr;
}

}  // namespace Tavol::Common
