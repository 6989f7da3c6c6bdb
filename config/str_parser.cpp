/*
 * Cuts a text into views with Pieces, then turns each view into a string or number and appends it
 * to a list. The list-of-lists calls cut twice, through ListList for a new result or FillListList
 * for a caller's list with pooled inner lists; the flat number calls go straight to AppendValues.
 * The views point into the caller's text, while the results own their values.
 */
#include "config/str_parser.h"

#include <charconv>

#include "framework/object_pool.h"

namespace Tavol::Common {

namespace {

constexpr std::string_view kOuter = ",";
constexpr std::string_view kInner = "|";

// The pieces between separators; the last one is dropped when empty.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    // An empty separator is found at start every time, so the loop below would never advance.
    if (separator.empty()) return {text};
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // Just one empty piece goes: "a,b," gives a and b, but "a,," gives a and an empty piece.
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12a" and, for int, "1.5". A leading space or plus sign and a value
    // out of T's range fail too.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <typename T>
void AppendValues(std::string_view piece, std::vector<T>& out) {
    // A skipped piece leaves no gap: "1|x|3" gives the numbers 1 and 3, so positions can shift.
    for (std::string_view value : Pieces(piece, kInner)) {
        if constexpr (std::is_same_v<T, std::string>) {
            out.emplace_back(value);
        } else {
            T number{};
            if (ParseNumber(value, number)) out.push_back(number);
        }
    }
}

template <typename T>
std::vector<std::vector<T>> ListList(std::string_view text) {
    std::vector<std::vector<T>> result;
    // Each outer piece gets an inner list, even an empty one: "1,,2" gives {1}, {}, {2}.
    for (std::string_view piece : Pieces(text, kOuter)) AppendValues(piece, result.emplace_back());
    return result;
}

template <typename T>
void FillListList(std::string_view text, PooledLists<T>& out) {
    // Must come before clear, which would free the inner lists instead of pooling them.
    for (auto& inner : out) ListPool<T>::Release(std::move(inner));
    out.clear();
    for (std::string_view piece : Pieces(text, kOuter)) {
        // AppendValues only adds, so this relies on Get handing out an empty list.
        std::unique_ptr<std::vector<T>> inner = ListPool<T>::Get();
        AppendValues(piece, *inner);
        out.push_back(std::move(inner));
    }
}

}  // namespace

std::vector<std::vector<std::string>> StrParser::GetStrListListFromStr(std::string_view inStr) {
    return ListList<std::string>(inStr);
}
std::vector<std::vector<int>> StrParser::GetIntListListFromStr(std::string_view inStr) { return ListList<int>(inStr); }
std::vector<std::vector<float>> StrParser::GetFloatListListFromStr(std::string_view inStr) {
    return ListList<float>(inStr);
}

std::vector<int> StrParser::GetIntListFromStr(std::string_view inStr) {
    std::vector<int> result;
    // There is no split at ",": "1,2|3" gives just 3.
    AppendValues(inStr, result);
    return result;
}
std::vector<float> StrParser::GetFloatListFromStr(std::string_view inStr) {
    std::vector<float> result;
    AppendValues(inStr, result);
    return result;
}

std::vector<std::string> StrParser::GetStrListFromStr(std::string_view inStr, std::string_view sp2) {
    std::vector<std::string> result;
    for (std::string_view piece : Pieces(inStr, sp2)) result.emplace_back(piece);
    return result;
}

void StrParser::ParseStrToStrListList(std::string_view inStr, PooledLists<std::string>& outList) {
    FillListList(inStr, outList);
}
void StrParser::ParseStrToIntListList(std::string_view inStr, PooledLists<int>& outList) { FillListList(inStr, outList); }
void StrParser::ParseStrToFloatListList(std::string_view inStr, PooledLists<float>& outList) {
    FillListList(inStr, outList);
}
void StrParser::ParseStrToIntList(std::string_view inStr, std::vector<int>& outList) {
    outList.clear();
    AppendValues(inStr, outList);
}
void StrParser::ParseStrToFloatList(std::string_view inStr, std::vector<float>& outList) {
    outList.clear();
    AppendValues(inStr, outList);
}

}  // namespace Tavol::Common
