#pragma once
// The two test plans and the player group of a device, fixed from its
// identity at first launch (the user profile stores them for good). These are
// the computations themselves; the platform layer and the profile use them.
//
// - plan: 1 + (code of the identity's last character mod 2): even gives planA;
// - plan 2: the second-to-last character: odd gives planB, even planA;
// - group: the MD5 digest of the identity's UTF-8 bytes, its first four bytes
//   as a little-endian signed 32-bit integer, the magnitude of that as an
//   unsigned 32-bit number (so -2147483648 gives 2147483648), mod 12, plus 1.
// Characters are Unicode characters of the UTF-8 text; one outside ASCII
// counts as "?" (63). An empty identity gives plan 1; an identity too short
// to have the character a plan reads gives planA as well, never a read
// before its start.
#include <cstdint>
#include <string_view>

namespace Tavol::Common {

enum class DevicePlan : int32_t { unKown = 0, planA = 1, planB = 2 };
enum class DevicePlan2 : int32_t { unKown = 0, planA = 1, planB = 2 };

namespace DevicePlanMath {

// The ASCII code of one character, 63 for any character outside ASCII.
int Asc(char32_t character);
int GetDevicePlan(std::string_view deviceId);
int GetDevicePlan2(std::string_view deviceId);
// 1 to 12.
int GetUserGroupIndex(std::string_view deviceId);
// The magnitude of a signed 32-bit value as an unsigned one, without overflow.
uint32_t UnsignedMagnitude(int32_t value);

}  // namespace DevicePlanMath

}  // namespace Tavol::Common
