#pragma once
// The system clipboard (SDL's). Where no video system is up (headless runs,
// tests) the text is kept in the process instead, so a copy is never lost
// and reads back the same. Frame loop only.
#include <string>
#include <string_view>

namespace Engine {

void SetClipboardText(std::string_view text);
// The clipboard's text; empty when it holds none.
std::string GetClipboardText();

}  // namespace Engine
