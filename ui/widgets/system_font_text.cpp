/*
 * Finds a font for a text by putting candidates through one test: the font must hold every
 * character, and must be an icon font exactly when the text is icon text. ChooseFont strips line
 * breaks, tries the fonts already taken, then opens installed ones by name until one passes. The
 * list of taken fonts and the replaceable source of names are static, so a change to either
 * affects every later ChooseFont call.
 */
#include "ui/widgets/system_font_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/render/text_layout.h"

namespace Tavol::Common {

namespace {

// An empty function here means the default: ChooseFont tests it and falls back to
// ListSystemFontFiles.
SystemFontText::InstalledFontSource& Source() {
    static SystemFontText::InstalledFontSource source;
    return source;
}

// Breaks are dropped because a font need not have glyphs for them, and "A\nB" would otherwise fail
// the coverage test. Working on bytes cannot split a character, since UTF-8 never uses these two
// values inside a multi-byte sequence.
std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r') out.push_back(c);
    return out;
}

}  // namespace

SystemFontText::FontList& SystemFontText::SystemFonts() {
    static FontList fonts = [] {
        FontList list;
        list.reserve(8);
        return list;
    }();
    return fonts;
}

void SystemFontText::SetInstalledFontSource(InstalledFontSource source) { Source() = std::move(source); }

std::vector<std::string> SystemFontText::ListSystemFontFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    const std::filesystem::path root = "/usr/share/fonts";
    if (!std::filesystem::is_directory(root, ec)) return files;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // An error from this check does not end the walk, because increment resets ec before the
        // loop condition reads it again.
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (ext == ".ttf" || ext == ".otf" || ext == ".TTF" || ext == ".OTF") files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the first fitting font the same on each run
    // with the same files.
    std::sort(files.begin(), files.end());
    return files;
}

bool SystemFontText::ContainsAllCharacter(const Engine::Font* font, std::string_view text) {
    if (!font) return false;
    for (uint32_t codepoint : Engine::DecodeUtf8(text))
        if (!font->HasGlyph(codepoint)) return false;
    return true;
}

bool SystemFontText::IsIconCodepoint(uint32_t codepoint) {
    return (codepoint >= 0xE000 && codepoint <= 0xF8FF) || (codepoint >= 0xF0000 && codepoint <= 0xFFFFD) ||
           (codepoint >= 0x100000 && codepoint <= 0x10FFFD);
}

bool SystemFontText::IsIconFont(const Engine::Font& font) {
    // A text font that also carries some private glyphs still counts as a text font, because one
    // Latin letter is enough to rule it out.
    return font.HasGlyphIn(0xE000, 0xF8FF) && !font.HasGlyphIn('A', 'Z') && !font.HasGlyphIn('a', 'z');
}

bool SystemFontText::IsIconText(std::string_view text) {
    bool anyIcon = false;
    for (uint32_t codepoint : Engine::DecodeUtf8(text)) {
        if (codepoint == ' ' || codepoint == '\t' || codepoint == '\n' || codepoint == '\r') continue;
        if (!IsIconCodepoint(codepoint)) return false;
        anyIcon = true;
    }
    // Empty or blank text gives false, so it is matched with text fonts.
    return anyIcon;
}

bool SystemFontText::ChooseFont() {
    const std::string text = WithoutLineBreaks(GetText());
    const bool iconText = IsIconText(text);
    auto fits = [&](const Engine::Font* font) {
        // The order matters: ContainsAllCharacter rejects a null font, so the dereference after it
        // is not reached.
        return ContainsAllCharacter(font, text) && IsIconFont(*font) == iconText;
    };
    FontList& cache = SystemFonts();
    for (const auto& [name, font] : cache) {
        if (fits(font.get())) {
            SetFont(name);
            return true;
        }
    }
    // Our fonts are scalable faces, so one opened font serves every size the
    // text asks for.
    const std::vector<std::string> installed = Source() ? Source()() : ListSystemFontFiles();
    for (const std::string& name : installed) {
        const bool cached = std::any_of(cache.begin(), cache.end(), [&](const auto& entry) { return entry.first == name; });
        // Cached fonts have already failed the test above, so trying them again is pointless.
        if (cached) continue;
        std::shared_ptr<Engine::Font> font = Engine::Font::Get(name);
        if (fits(font.get())) {
            // Only a font that fits is kept; a rejected one may be requested again by a later
            // text.
            cache.emplace_back(name, font);
            SetFont(name);
            return true;
        }
    }
    return false;
}

}  // namespace Tavol::Common
