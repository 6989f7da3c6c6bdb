#pragma once
// Makes the console's views known to templates, and builds the console's
// template under its root.
#include <string>

#include "engine/scene/game_object.h"

namespace VeyFramework::Console {

inline const std::string kConsoleTemplate = "common/prefab/prefab_runtime_console.prefab";

// Idempotent.
void RegisterConsoleTypes();
// Builds the template under the console's root and hands its views to the
// root's RuntimeConsole; false (logged) when the template cannot be had.
bool BuildConsoleViews(Engine::GameObject& consoleRoot);

}  // namespace VeyFramework::Console
