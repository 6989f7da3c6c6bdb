#include "config/device_plan.h"

#include <array>
#include <optional>

#include "engine/platform/crypto.h"

namespace Tavol::Common::DevicePlanMath {
namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The character that ends `text` at byte `end` (exclusive), and where it
// starts. Nothing when there is no character before `end`.
std::optional<std::pair<char32_t, size_t>> CharacterBefore(std::string_view text, size_t end) {
    if (end == 0) return std::nullopt;
    size_t start = end - 1;
    while (start > 0 && IsContinuationByte(static_cast<unsigned char>(text[start]))) --start;
    const unsigned char lead = static_cast<unsigned char>(text[start]);
    // Only the ASCII range matters; anything else is reported as outside it.
    char32_t character = lead < 0x80u ? static_cast<char32_t>(lead) : static_cast<char32_t>(0xFFFD);
    return std::make_pair(character, start);
}

}  // namespace

int Asc(char32_t character) { return character < 0x80 ? static_cast<int>(character) : 63; }

int GetDevicePlan(std::string_view deviceId) {
    auto last = CharacterBefore(deviceId, deviceId.size());
    if (!last) return 1;
    return Asc(last->first) % 2 + 1;
}

int GetDevicePlan2(std::string_view deviceId) {
    auto last = CharacterBefore(deviceId, deviceId.size());
    if (!last) return 1;
    auto secondLast = CharacterBefore(deviceId, last->second);
    if (!secondLast) return 1;  // a one-character identity has no second-to-last character
    return Asc(secondLast->first) % 2 == 1 ? 2 : 1;
}

uint32_t UnsignedMagnitude(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    return value < 0 ? 0u - bits : bits;
}

int GetUserGroupIndex(std::string_view deviceId) {
    const std::array<uint8_t, 16> digest = Engine::Crypto::Md5(deviceId);
    const uint32_t bits = static_cast<uint32_t>(digest[0]) | (static_cast<uint32_t>(digest[1]) << 8) |
                          (static_cast<uint32_t>(digest[2]) << 16) | (static_cast<uint32_t>(digest[3]) << 24);
    const int32_t value = static_cast<int32_t>(bits);
    return static_cast<int>(UnsignedMagnitude(value) % 12u) + 1;
}

}  // namespace Tavol::Common::DevicePlanMath
