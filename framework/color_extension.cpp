#include "framework/color_extension.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavol::Framework {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

struct Named {
    const char* name;
    uint32_t rgb;
};
constexpr Named kNames[] = {
    {"red", 0xFF0000},     {"cyan", 0x00FFFF},   {"blue", 0x0000FF},      {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},    {"grey", 0x808080},
    {"gray", 0x808080},    {"black", 0x000000},  {"orange", 0xFFA500},    {"brown", 0xA52A2A},
    {"maroon", 0x800000},  {"green", 0x008000},  {"olive", 0x808000},     {"navy", 0x000080},
    {"teal", 0x008080},    {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

}  // namespace

Engine::Color HtmlStringToColor(std::string_view text) {
    const Engine::Color black{0, 0, 0, 1};
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return black;
        int digits[8] = {};
        for (size_t i = 0; i < hex.size(); ++i) {
            auto d = HexDigit(hex[i]);
            if (!d) return black;
            digits[i] = *d;
        }
        uint8_t channel[4] = {0, 0, 0, 255};
        const bool shortForm = hex.size() <= 4;
        const size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (size_t c = 0; c < count; ++c) {
            channel[c] = shortForm ? static_cast<uint8_t>(digits[c] * 17)
                                   : static_cast<uint8_t>(digits[2 * c] * 16 + digits[2 * c + 1]);
        }
        return Engine::Color::Rgba8(channel[0], channel[1], channel[2], channel[3]);
    }
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (const Named& n : kNames) {
        if (lower == n.name)
            return Engine::Color::Rgba8(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>(n.rgb >> 8),
                                        static_cast<uint8_t>(n.rgb));
    }
    return black;
}

}  // namespace Tavol::Framework
