#pragma once
// SystemFontText: a text that can show characters its own font lacks (names
// typed by players, other scripts) by switching, once when it starts, to a
// font installed on the device that holds every character of its text.
//
// Ordinary text takes text fonts only and text made of icon code points (the
// Private Use Areas, where icon fonts keep their pictures) icon fonts only, so
// a word never lands in an icon font that happens to hold its few characters.
//
// Fonts it has taken are kept for the whole run in SystemFonts, shared by
// every such text and tried first, so each installed font is opened at most
// once. The installed fonts are the .ttf / .otf files under the system font
// folder, in path order; tests and platforms with another folder replace the
// list with SetInstalledFontSource.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace Tavol::Common {

class SystemFontText : public Engine::Text {
public:
    using FontList = std::vector<std::pair<std::string, std::shared_ptr<Engine::Font>>>;
    using InstalledFontSource = std::function<std::vector<std::string>()>;

    // Font name (its file path) -> font, in the order they were taken.
    static FontList& SystemFonts();
    // Where installed font names come from; an empty source restores the default.
    static void SetInstalledFontSource(InstalledFontSource source);
    // The default: font files under /usr/share/fonts, sorted by path.
    static std::vector<std::string> ListSystemFontFiles();

    // False when the font is missing or lacks any character of the text; true
    // otherwise, also for an empty text.
    static bool ContainsAllCharacter(const Engine::Font* font, std::string_view text);

    // A code point of the Private Use Areas.
    static bool IsIconCodepoint(uint32_t codepoint);
    // Icons (Private Use Area glyphs) and no Latin letters.
    static bool IsIconFont(const Engine::Font& font);
    // At least one icon code point and nothing else but spaces.
    static bool IsIconText(std::string_view text);

    // Picks the font now (Start does it once); false when none fits and the
    // text keeps its font.
    bool ChooseFont();

protected:
    void Start() override { ChooseFont(); }
};

}  // namespace Tavol::Common
