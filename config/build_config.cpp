/*
 * Compares two version texts by number: the server prefix is removed from the second, both are cut
 * at the dots, and the first three parts are parsed and compared from left to right. The parts are
 * views into the texts they were cut from, so those texts must outlive the comparison.
 */
#include "config/build_config.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/log_utils.h"
#include "framework/system_string_extension.h"

namespace Tavol::Common {
namespace {

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A 32-bit decimal with surrounding white space and an optional sign.
std::optional<int32_t> ParsePart(std::string_view part) {
    while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsBlank(part.back())) part.remove_suffix(1);
    bool negative = false;
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so a second sign is turned away here; otherwise "--5"
    // would come out as 5.
    if (part.empty() || part.front() == '+' || part.front() == '-') return std::nullopt;
    // 64 bits hold 2147483648, which fits an int32_t only once the minus sign is applied.
    int64_t magnitude = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), magnitude);
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The text to remove must not be empty: find would keep matching at start and the loop would never
// end.
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string result;
    size_t start = 0;
    while (true) {
        size_t found = text.find(what, start);
        if (found == std::string_view::npos) break;
        result.append(text.substr(start, found - start));
        start = found + what.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace

int BuildConfig::CheckIsNewVersion(std::string_view versionA, std::string_view versionB) {
    // The texts are compared with the prefix still on, so "1.0.1" against "vashtern_full/1.0.1"
    // goes on to the number comparison and gives 2.
    if (versionA == versionB) return 0;
    const std::string strippedB = RemoveAll(versionB, kServerVersionPrefix);
    const std::vector<std::string_view> partsA = SplitAtDots(versionA);
    const std::vector<std::string_view> partsB = SplitAtDots(strippedB);
    if (partsA.size() < 3 || partsB.size() < 3) return 2;

    int32_t a[3];
    int32_t b[3];
    // All three pairs are parsed before any is compared, so "2.0.x" against "1.0.0" gives 0
    // although the first parts differ.
    for (int i = 0; i < 3; ++i) {
        std::optional<int32_t> partA = ParsePart(partsA[i]);
        std::optional<int32_t> partB = ParsePart(partsB[i]);
        if (!partA || !partB) {
            const std::string_view bad = partA ? partsB[i] : partsA[i];
            Tavol::Framework::LogUtils::LogError(Tavol::Framework::FillFormat(
                "parse version error. clientversion: {0} serverversion: {1}\n {2}\n{3}", std::string(versionA),
                strippedB, "the version part \"" + std::string(bad) + "\" is not a 32-bit decimal number",
                std::string("BuildConfig::CheckIsNewVersion")));
            return 0;
        }
        a[i] = *partA;
        b[i] = *partB;
    }
    // The first differing part decides: "1.10.0" against "1.9.5" gives 1, since 10 > 9. A fourth
    // part is ignored.
    for (int i = 0; i < 3; ++i) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : 2;
    }
    return 2;
}

}  // namespace Tavol::Common
