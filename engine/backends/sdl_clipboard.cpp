/*
 * Keeps a local copy of the last text set beside the system clipboard, so reads still answer when
 * SDL's video is not running or the system clipboard gives nothing.
 */
#include <SDL.h>

#include <string>

#include "engine/platform/clipboard.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

std::string& LocalCopy() {
    static std::string text;
    return text;
}

bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void SetClipboardText(std::string_view text) {
    LocalCopy() = std::string(text);
    if (!HasVideo()) return;
    if (SDL_SetClipboardText(LocalCopy().c_str()) != 0)
        LogWarning(std::string("the clipboard refused the text: ") + SDL_GetError());
}

std::string GetClipboardText() {
    if (!HasVideo()) return LocalCopy();
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    // SDL allocated this buffer; text already holds its own copy.
    SDL_free(raw);
    return text.empty() ? LocalCopy() : text;
}

}  // namespace Engine
