#pragma once
// Splitting design-table texts into lists: "1|2,3|4" is two lists of two.
// The list-of-lists forms split at "," into outer pieces and each piece at "|";
// the flat number forms split at "|" only. An empty text gives an empty list, a
// last piece left empty by a trailing separator is dropped, and in the number
// forms a piece that is not a number (whole, in the C locale) is skipped.
//
// The Parse... forms fill the caller's list: they clear it first, handing its
// inner lists back to ListPool (Tavol::Common), and take new inner lists from it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavol::Common {

template <typename T>
using PooledLists = std::vector<std::unique_ptr<std::vector<T>>>;

class StrParser {
public:
    StrParser() = delete;

    static std::vector<std::vector<std::string>> GetStrListListFromStr(std::string_view inStr);
    static std::vector<std::vector<int>> GetIntListListFromStr(std::string_view inStr);
    static std::vector<std::vector<float>> GetFloatListListFromStr(std::string_view inStr);
    static std::vector<int> GetIntListFromStr(std::string_view inStr);
    static std::vector<float> GetFloatListFromStr(std::string_view inStr);
    // Split at the separator text sp2 (an empty separator gives the whole text).
    static std::vector<std::string> GetStrListFromStr(std::string_view inStr, std::string_view sp2);

    static void ParseStrToStrListList(std::string_view inStr, PooledLists<std::string>& outList);
    static void ParseStrToIntListList(std::string_view inStr, PooledLists<int>& outList);
    static void ParseStrToFloatListList(std::string_view inStr, PooledLists<float>& outList);
    static void ParseStrToIntList(std::string_view inStr, std::vector<int>& outList);
    static void ParseStrToFloatList(std::string_view inStr, std::vector<float>& outList);
};

}  // namespace Tavol::Common
