/*
 * Implements the text helpers that are not templates or one-liners: trimming, splitting,
 * placeholder filling, strict parsing and searches. The parsers share one pattern: trim, read,
 * then demand that the whole text was used, so a partly readable text gives the caller's default.
 * The trimming steps work on views into the caller's characters, while the functions that build
 * text return new strings.
 */
#include "framework/system_string_extension.h"

#include <cmath>

namespace Tavol::Framework {
namespace {

// A fixed set of six ASCII characters; unlike std::isspace it ignores the locale and accepts
// negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Drops one leading "+" (from_chars takes only "-"), but not "+-" or "++".
std::string_view StripPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" stays whole so that from_chars rejects it; stripped, it would
    // read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// Reads exactly the given number of digits, with no sign or blank allowed. Both pos and out change
// only on success.
bool ParseFixedInt(std::string_view text, size_t& pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    out = value;
    return true;
}

}  // namespace

// The result points into the same characters as the argument, so it must not outlive them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsTrimNullOrEmpty(std::string_view text) { return Trim(text).empty(); }

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest after the last separator is always added, even when empty: "a," gives "a"
            // and "", and an empty text gives one empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string FillFormatList(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inside = format.substr(i + 1, close - i - 1);
                size_t index = 0;
                auto [ptr, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
                // The text between the braces must be digits only and name an existing argument;
                // "{ 0}" and "{0:x}" fail here and are kept as written.
                if (ec == std::errc() && ptr == inside.data() + inside.size() && !inside.empty() && index < args.size()) {
                    out.append(args[index]);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copies one character and not the whole failed placeholder, so a later one is still
        // found: "{x{0}" with the argument "A" gives "{xA".
        out.push_back(c);
        ++i;
    }
    return out;
}

int ToInt(std::string_view text, int defaultValue) {
    text = StripPlus(Trim(text));
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds on "12a" and stops at the "a"; comparing ptr with the end is what
    // rejects such text.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return defaultValue;
    return value;
}

float ToFloat(std::string_view text, float defaultValue) {
    text = StripPlus(Trim(text));
    float value = 0.0f;
    // The general format takes plain and exponent notation, so "1.5e3" reads as 1500; "inf" and
    // "nan" parse too.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return defaultValue;
    return value;
}

std::chrono::sys_seconds ToDateTime(std::string_view text, std::chrono::sys_seconds defaultValue) {
    using namespace std::chrono;
    text = Trim(text);
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ParseFixedInt(text, pos, 4, y)) return defaultValue;
    const char sep = pos < text.size() ? text[pos] : '\0';
    if (sep != '-' && sep != '/') return defaultValue;
    ++pos;
    // The second separator must equal the first, so "2024-01/02" fails, and so does "2024-1-05"
    // because the month needs two digits.
    if (!ParseFixedInt(text, pos, 2, mo) || pos >= text.size() || text[pos] != sep) return defaultValue;
    ++pos;
    if (!ParseFixedInt(text, pos, 2, d)) return defaultValue;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return defaultValue;
        ++pos;
        if (!ParseFixedInt(text, pos, 2, h) || pos >= text.size() || text[pos] != ':') return defaultValue;
        ++pos;
        if (!ParseFixedInt(text, pos, 2, mi)) return defaultValue;
        if (pos < text.size()) {
            if (text[pos] != ':') return defaultValue;
            ++pos;
            if (!ParseFixedInt(text, pos, 2, s)) return defaultValue;
        }
        // Anything after the time, such as a zone letter, rejects the whole text.
        if (pos != text.size()) return defaultValue;
    }
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Only upper limits need testing for the time, since ParseFixedInt never yields a negative
    // value. date.ok() turns away days such as 30 February.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return defaultValue;
    return sys_days(date) + hours(h) + minutes(mi) + seconds(s);
}

bool HasChinese(std::string_view text) {
    // U+4E00..U+9FA5 are the three-byte sequences E4 B8 80 .. E9 BE A5.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Only a byte of the form 1110xxxx can open a three-byte sequence. Continuation bytes fail
        // this test, so stepping one byte at a time is enough.
        if ((b0 & 0xF0) != 0xE0) continue;
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
        // Joins 4, 6 and 6 payload bits: E4 B8 80 gives 0x4000 + 0xE00 + 0 = 0x4E00.
        const unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
    }
    return false;
}

namespace {
void RemoveAll(std::string& text, std::string_view target) {
    // An empty target would match at every start without moving it on, and the loop below would
    // never end.
    if (target.empty()) return;
    std::string out;
    size_t start = 0;
    // Searches the unchanged text, so a match formed by the removal itself stays: taking "ab" out
    // of "aabb" leaves "ab".
    for (size_t found; (found = text.find(target, start)) != std::string::npos; start = found + target.size())
        out.append(text, start, found - start);
    out.append(text, start, std::string::npos);
    text = std::move(out);
}
}  // namespace

std::string RemoveString(std::string_view text, std::initializer_list<std::string_view> targets) {
    std::string result(text);
    // Each target works on what the previous one left, so order matters: "abc" without "b" and
    // then "ac" is empty, but with "ac" first it ends as "ac".
    for (std::string_view target : targets) RemoveAll(result, target);
    return result;
}

std::string RemoveString(std::string_view text, std::span<const std::string> targets) {
    std::string result(text);
    for (const std::string& target : targets) RemoveAll(result, target);
    return result;
}

}  // namespace Tavol::Framework
