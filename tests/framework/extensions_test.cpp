/*
 * Pins down the small text, number, colour, path and container helpers, mostly by running tables
 * of inputs through them. The parsers share one contract: a text is taken whole or not at all, and
 * anything else gives the caller's default. Helpers that take a container hand the same object
 * back, which is why several checks chain a further call onto the result. The tests need no engine
 * running. The two that touch state outside themselves, the process locale and the log sinks, put
 * it back before they end, and the folder test works below its own temporary directory.
 */
#include "framework/collections_extension.h"
#include "framework/color_extension.h"
#include "framework/others_extension.h"
#include "framework/system_io_extension.h"
#include "framework/system_object_extension.h"
#include "framework/system_string_extension.h"

#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
namespace F = Tavol::Framework;

namespace {

// Switches the process to a locale whose decimal point is a comma, when the
// machine has one, for as long as it lives.
class CommaLocale {
public:
    // setlocale returns null for a locale the machine lacks and leaves the current one in place,
    // so the loop stops at the first name that is installed. With none installed the tests still
    // run, only without the comma.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                mActive = true;
                break;
            }
        }
    }
    // Goes back to "C", the locale a C program starts in, and not to a remembered one, so nesting
    // two of these would end the outer one early.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool Active() const { return mActive; }

private:
    bool mActive = false;
};

TEST(StringExtension, NumbersParseTheSameInEveryLocale) {
    struct Case {
        const char* text;
        float expected;  // NaN marks "the default"
    };
    // NaN is equal to nothing, itself included, so the loop below has to ask isnan and cannot
    // compare.
    const float kDefault = std::numeric_limits<float>::quiet_NaN();
    // "1,5" is the case the comma locale is for: a parser that followed the locale would read 1.5
    // there. "1e99" is well formed but beyond the range of float, and counts as unreadable instead
    // of becoming infinity.
    const Case cases[] = {
        {"0", 0.0f},       {"1.5", 1.5f},   {" -2.25 ", -2.25f}, {"+3", 3.0f},     {"1e3", 1000.0f},
        {".5", 0.5f},      {"1,5", kDefault}, {"1,234.5", kDefault}, {"", kDefault}, {"   ", kDefault},
        {"abc", kDefault}, {"1.5x", kDefault}, {"--1", kDefault},  {"+-1", kDefault}, {"1e99", kDefault},
        {"0x10", kDefault},
    };
    CommaLocale comma;  // the result must not depend on it
    for (const Case& c : cases) {
        // -99 is not the value of any text in the table, so a default cannot pass for a parsed
        // number.
        const float got = F::ToFloat(c.text, -99.0f);
        if (std::isnan(c.expected)) {
            EXPECT_EQ(got, -99.0f) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
        }
    }
    // The shortest digits that read back as the same float are expected, so 0.1f is not written as
    // 0.100000001. The decimal point stays a point while the comma locale is still active.
    EXPECT_EQ(F::ToText(0.1f), "0.1");
    EXPECT_EQ(F::ToText(-1.25), "-1.25");
    EXPECT_EQ(F::ToText(1e20f), "1e+20");
}

TEST(StringExtension, IntegersParseWholeTextsInRange) {
    // 2147483647 is the largest 32-bit int. One more gives the default and does not wrap to a
    // negative number.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},   {" -7 ", -7}, {"+5", 5},          {"2147483647", 2147483647},
        {"2147483648", -1},          {"1.0", -1},       {"", -1},    {"12a", -1}, {"0x1F", -1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(F::ToInt(text, -1), expected) << '"' << text << '"';
}

TEST(StringExtension, DatesParseOrGiveTheDefault) {
    using namespace std::chrono;
    // One second after the epoch: it differs from each date in the table and from a zero time
    // point, so a wrong zero result would show.
    const sys_seconds fallback{seconds(1)};
    const sys_seconds newYear = sys_days(year(2026) / January / 1);
    struct Case {
        const char* text;
        sys_seconds expected;
    };
    // Time is optional, and so are its seconds. The calendar is checked too: 29 February exists in
    // 2024 but not in 2025, hour 24 is refused, and both date separators must be the same
    // character.
    const Case cases[] = {
        {"2026-01-01", newYear},
        {"2026/01/01 00:00:00", newYear},
        {"2026-01-01T12:30", newYear + hours(12) + minutes(30)},
        {" 2024-02-29 23:59:59 ", sys_days(year(2024) / February / 29) + hours(23) + minutes(59) + seconds(59)},
        {"2025-02-29", fallback},
        {"2026-13-01", fallback},
        {"2026-01-01 24:00", fallback},
        {"2026-01/01", fallback},
        {"yesterday", fallback},
        {"", fallback},
    };
    for (const Case& c : cases) EXPECT_EQ(F::ToDateTime(c.text, fallback), c.expected) << '"' << c.text << '"';
}

TEST(StringExtension, EmptinessSplitAndSearches) {
    const char* null = nullptr;
    EXPECT_TRUE(F::IsNullOrEmpty(null));
    EXPECT_TRUE(F::IsNullOrEmpty(""));
    EXPECT_FALSE(F::IsNullOrEmpty(" "));
    EXPECT_TRUE(F::IsTrimNullOrEmpty("  \t\n "));
    EXPECT_TRUE(F::IsTrimNullOrEmpty(null));
    // True means that something is left after trimming, so this is the opposite of
    // IsTrimNullOrEmpty.
    EXPECT_TRUE(F::IsTrimNotNullAndEmpty(" x "));

    // A text with n separators gives n + 1 pieces, empty ones included. The empty text therefore
    // gives one empty piece, not an empty list.
    const std::pair<const char*, std::vector<std::string>> splits[] = {
        {"a.b.c", {"a", "b", "c"}}, {"a..b", {"a", "", "b"}}, {"", {""}}, {".", {"", ""}}, {"abc", {"abc"}},
    };
    for (const auto& [text, pieces] : splits) EXPECT_EQ(F::Split(text, '.'), pieces) << text;

    EXPECT_TRUE(F::HasChinese("level \xE4\xB8\xAD"));        // U+4E2D
    EXPECT_TRUE(F::HasChinese("\xE4\xB8\x80"));              // U+4E00, first of the range
    EXPECT_TRUE(F::HasChinese("\xE9\xBE\xA5"));              // U+9FA5, last of the range
    EXPECT_FALSE(F::HasChinese("\xE9\xBE\xA6"));             // U+9FA6
    EXPECT_FALSE(F::HasChinese("\xE3\x81\x82 kana"));         // U+3042
    EXPECT_FALSE(F::HasChinese("\xE4\xB8"));                 // cut short
    // Only the space character counts here, while the trimming checks above also treat tabs and
    // line breaks as blank.
    EXPECT_TRUE(F::HasSpace("a b"));
    EXPECT_FALSE(F::HasSpace("a\tb"));

    EXPECT_EQ(F::RemoveString("a-b_c-d", {"-", "_"}), "abcd");
    // Taking "ab" out of the middle of "aabb" brings the outer a and b together. That new "ab"
    // stays, because the search does not go back over the result.
    EXPECT_EQ(F::RemoveString("aabb", {"ab"}), "ab");  // one pass per target
    // An empty target matches at every position, so it has to be passed over for the other targets
    // to be handled.
    EXPECT_EQ(F::RemoveString("abc", {"", "b"}), "ac");
    EXPECT_EQ(F::StringJoin(std::vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(F::StringJoin(std::vector<std::string>{}, ", "), "");
    std::string builder = F::Builder("world");
    EXPECT_EQ(F::AddPrefix(builder, "hello ").append("!"), "hello world!");
}

TEST(StringExtension, FillFormatKeepsWhatItCannotFill) {
    struct Case {
        const char* format;
        std::string expected;
    };
    // Each format gets the arguments 3 and "five". An argument may be used repeatedly and in any
    // order, doubled braces stand for one literal brace, and a placeholder with no matching
    // argument, such as {2} here, stays in the text as written.
    const Case cases[] = {
        {"{0} of {1}", "3 of five"},
        {"{1}{0}{1}", "five3five"},
        {"{{0}} is literal", "{0} is literal"},
        {"missing {2}", "missing {2}"},
        {"not a number {x}", "not a number {x}"},
        {"open { brace", "open { brace"},
        {"close } brace", "close } brace"},
        {"empty {}", "empty {}"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(F::FillFormat(c.format, 3, "five"), c.expected) << c.format;
    // Arguments of mixed types are written as a reader expects: a bool as a word and a char as the
    // character, not its code.
    EXPECT_EQ(F::FillFormat("{0}/{1}/{2}", true, 2.5f, 'c'), "true/2.5/c");
    EXPECT_EQ(F::FillFormat("no arguments {0}"), "no arguments {0}");
}

TEST(OthersExtension, SignAnglesAndInterpolation) {
    // Zero counts as positive, also when its sign bit is set, so multiplying by Sign does not wipe
    // out a value at zero.
    EXPECT_EQ(F::Sign(0.0f), 1.0f);
    EXPECT_EQ(F::Sign(-0.0f), 1.0f);
    EXPECT_EQ(F::Sign(0), 1);
    EXPECT_EQ(F::Sign(-3), -1);
    EXPECT_EQ(F::Sign(-0.5f), -1.0f);
    EXPECT_EQ(F::Abs(-3), 3);
    EXPECT_EQ(F::Abs(-2.5f), 2.5f);

    // Degrees run counterclockwise from the positive x axis. Straight down is -90, not 270, so
    // callers must expect negative angles.
    EXPECT_FLOAT_EQ(F::ToAngle({0.0f, 1.0f}), 90.0f);
    EXPECT_FLOAT_EQ(F::ToAngle({-1.0f, 0.0f}), 180.0f);
    EXPECT_FLOAT_EQ(F::ToAngle({0.0f, -1.0f}), -90.0f);
    // The cosine of 90 degrees does not come out as exactly zero in floating point, hence the
    // tolerance.
    const glm::vec2 up = F::AngleToDirection2D(90);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    const glm::vec2 back = F::AngleToDirection2D(180.0f);
    EXPECT_NEAR(back.x, -1.0f, 1e-6f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
    EXPECT_NEAR(F::CosAngle(60.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(F::SinAngle(30.0f), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(F::Rad2Deg(F::Deg2Rad(45.0f)), 45.0f);

    // The fraction comes first in the call and is held to 0..1: 0.25 gives 10 + 0.25 * 10 = 12.5,
    // while -1 and 5 give the two ends.
    const std::tuple<float, float> lerps[] = {{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.25f, 12.5f}, {1.0f, 20.0f}, {5.0f, 20.0f}};
    for (const auto& [t, expected] : lerps) EXPECT_FLOAT_EQ(F::Lerp(t, 10.0f, 20.0f), expected) << t;
}

TEST(OthersExtension, RandomPicksCoverTheListAndEmptyListsAreSafe) {
    // A fixed seed makes the draws the same on each run, so the coverage check cannot fail by
    // chance now and then.
    std::mt19937 rng(7);
    const std::vector<int> list = {1, 2, 3, 4};
    std::map<int, int> seen;
    // Indexing the map adds a missing key with count zero, so its size is the number of distinct
    // items drawn.
    for (int i = 0; i < 400; ++i) ++seen[F::GetRandomItem(list, rng)];
    EXPECT_EQ(seen.size(), 4u) << "every index from 0 to count - 1 is reachable";

    std::vector<int> bag = {10, 20, 30};
    std::vector<int> drawn;
    while (!bag.empty()) drawn.push_back(F::GetAndRemoveRandomItem(bag, rng));
    // The order of the draws is random. Sorting leaves only the question that matters: each item
    // came out exactly once.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{10, 20, 30}));

    std::vector<std::string> empty;
    // With nothing to pick from, the result is a default-built element, which for a string is the
    // empty one.
    EXPECT_EQ(F::GetRandomItem(empty), "");
    EXPECT_EQ(F::GetAndRemoveRandomItem(empty), "");
    for (int i = 0; i < 50; ++i) {
        const int chosen = F::RandomUtility::Choose(5, 6, 7);
        EXPECT_TRUE(chosen >= 5 && chosen <= 7);
    }
}

TEST(ColorExtension, HtmlColourTextOrOpaqueBlack) {
    struct Case {
        const char* text;
        Engine::Color expected;
    };
    const Engine::Color black{0, 0, 0, 1};
    // In the short forms each digit is doubled, so the 8 in "#0F08" becomes hex 88, which is 136.
    // "#FF00" is such a four-digit form: red and green full, blue and alpha zero. Names ignore
    // case, and hex digits need the leading #.
    const Case cases[] = {
        {"#FF0000", Engine::Color::Rgba8(255, 0, 0)},
        {"#00ff0080", Engine::Color::Rgba8(0, 255, 0, 128)},
        {"#fff", Engine::Color::Rgba8(255, 255, 255)},
        {"#0F08", Engine::Color::Rgba8(0, 255, 0, 136)},
        {"orange", Engine::Color::Rgba8(255, 165, 0)},
        {"Grey", Engine::Color::Rgba8(128, 128, 128)},
        {"FF0000", black},
        {"#FF00", Engine::Color::Rgba8(255, 255, 0, 0)},
        {"#GG0000", black},
        {"#12345", black},
        {"", black},
        {"nocolour", black},
    };
    for (const Case& c : cases) EXPECT_EQ(F::HtmlStringToColor(c.text), c.expected) << c.text;
}

TEST(ObjectExtension, SelfRunsOrMapsAndNullTests) {
    std::vector<int> list = {1};
    // The action runs first and then the list itself comes back, so 2 is added before 3 and both
    // land in the original.
    F::Self(list, [](std::vector<int>& l) { l.push_back(2); }).push_back(3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    std::function<void(std::vector<int>&)> none;
    // Calling an empty std::function would throw. Comparing addresses shows that the same list is
    // returned, not a copy.
    EXPECT_EQ(&F::Self(list, none), &list);  // an empty action is skipped
    // When the callable returns a value, that value is the result in place of the list.
    EXPECT_EQ(F::Self(list, [](const std::vector<int>& l) { return l.size(); }), 3u);

    // The virtual destructor makes the type polymorphic, which a cast checked at run time
    // requires.
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    Derived d;
    Base b;
    Base* asBase = &d;
    EXPECT_EQ(F::As<Derived>(asBase), &d);
    Base* plain = &b;
    EXPECT_EQ(F::As<Derived>(plain), nullptr);
    std::unique_ptr<int> empty;
    EXPECT_TRUE(F::IsNull(empty));
    EXPECT_TRUE(F::IsNotNull(asBase));
}

TEST(IoExtension, PathTextTakesPathsApart) {
    struct Case {
        const char* path;
        const char* name;
        const char* stem;
        const char* extension;
        const char* folder;
    };
    // Only the last dot starts an extension. Two rows differ from std::filesystem: ".bashrc" is
    // all extension with an empty stem, and "trailing." keeps its dot in the stem and has no
    // extension.
    const Case cases[] = {
        {"a/b/c.json", "c.json", "c", ".json", "a/b"},
        {"c.tar.GZ", "c.tar.GZ", "c.tar", ".GZ", ""},
        {"a/b/", "", "", "", "a/b"},
        {"/top", "top", "top", "", "/"},
        {"/", "", "", "", ""},
        {"a/.bashrc", ".bashrc", "", ".bashrc", "a"},
        {"a/trailing.", "trailing.", "trailing.", "", "a"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(F::GetFileName(c.path), c.name);
        EXPECT_EQ(F::GetFileNameWithoutExtend(c.path), c.stem);
        EXPECT_EQ(F::GetFileExtendName(c.path), c.extension);
        EXPECT_EQ(F::GetFolderPath(c.path), c.folder);
    }
    EXPECT_EQ(F::CombinePath("a", "b.json"), "a/b.json");
    EXPECT_EQ(F::CombinePath("a/", "b"), "a/b");
    // An absolute second part replaces the first, as the / operator of std::filesystem does.
    EXPECT_EQ(F::CombinePath("a", "/abs"), "/abs");
    EXPECT_EQ(F::CombinePath("", "b"), "b");
}

TEST(IoExtension, FolderOperationsCreateEmptyAndDelete) {
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/tavol-ioext-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    const std::string folder = root + "/x/y";
    EXPECT_EQ(F::CreateDirIfNotExists(folder), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    { std::ofstream(folder + "/f.txt") << "x"; }
    // Only the contents go and the folder stays, unlike DeleteDirIfExists further down.
    F::EmptyDirIfExists(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    { std::ofstream(folder + "/f.txt") << "x"; }
    EXPECT_TRUE(F::DeleteFileIfExists(folder + "/f.txt"));
    // The result tells whether a file was removed by this call, so a second delete gives false.
    EXPECT_FALSE(F::DeleteFileIfExists(folder + "/f.txt"));
    EXPECT_FALSE(F::DeleteFileIfExists(folder));  // a folder is not a file
    F::DeleteDirIfExists(root + "/x");
    EXPECT_FALSE(fs::exists(root + "/x"));
    F::DeleteDirIfExists(root + "/x");  // nothing there: nothing happens
    { std::ofstream(root + "/file") << "x"; }
    F::CreateDirIfNotExists(root + "/file/sub");  // cannot: logged, no throw
    fs::remove_all(root);
}

TEST(CollectionsExtension, WalksInOrderAndChains) {
    std::vector<std::string> seen;
    std::vector<int> list = {1, 2, 3};
    // The 4 is appended after the walk is over. It is missing from the first three entries and
    // first turns up as "3:4" in the next walk.
    F::ForEach(list, [&](int v) { seen.push_back(std::to_string(v)); }).push_back(4);
    // The parameters of the callable decide what it receives: one takes the value, two take the
    // index and the value, or for a map the key and the value.
    F::ForEach(list, [&](size_t i, int v) { seen.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    F::ForEachReverse(list, [&](int v) { seen.push_back("r" + std::to_string(v)); });
    std::map<std::string, int> map = {{"a", 1}, {"b", 2}};
    F::ForEach(map, [&](const std::string& k, int v) { seen.push_back(k + "=" + std::to_string(v)); });
    const std::vector<std::string> expected = {"1",  "2",  "3",  "0:1", "1:2", "2:3", "3:4",
                                               "r4", "r3", "r2", "r1",  "a=1", "b=2"};
    EXPECT_EQ(seen, expected);
}

TEST(CollectionsExtension, AddRangeAndMergeFollowTheirKeyRules) {
    struct Case {
        bool isOverride;
        std::map<int, std::string> expected;
    };
    // The flag matters only for key 1, which both maps hold. Key 2 is new and is added either way.
    const Case cases[] = {
        {false, {{1, "mine"}, {2, "theirs"}}},
        {true, {{1, "other"}, {2, "theirs"}}},
    };
    for (const Case& c : cases) {
        std::map<int, std::string> mine = {{1, "mine"}};
        const std::unordered_map<int, std::string> other = {{1, "other"}, {2, "theirs"}};
        EXPECT_EQ(F::AddRange(mine, other, c.isOverride), c.expected) << c.isOverride;
    }

    const std::map<int, int> a = {{1, 1}, {2, 2}};
    const std::map<int, int> b = {{2, 2}, {3, 3}};
    const std::map<int, int> conflicting = {{1, 100}, {4, 4}};
    EXPECT_EQ(F::Merge(a, b), (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}}));
    std::vector<std::string> errors;
    // The sink writes to a local vector by reference, so it must be removed before the test
    // returns.
    const int sink = Engine::AddLogSink([&](Engine::LogLevel l, std::string_view m) {
        if (l == Engine::LogLevel::Error) errors.emplace_back(m);
    });
    // Key 1 has the values 1 and 100: the earlier map wins and one error is logged. Key 2 is also
    // there twice but with equal values, which is no conflict, so the count below stays at one.
    EXPECT_EQ(F::Merge(a, b, conflicting), (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    Engine::RemoveLogSink(sink);
    EXPECT_EQ(errors.size(), 1u);

    std::vector<int> none;
    const std::vector<int>* null = nullptr;
    EXPECT_TRUE(F::IsNullOrEmpty(none));
    EXPECT_TRUE(F::IsNullOrEmpty(null));
    EXPECT_FALSE(F::IsNullOrEmpty(a));
    EXPECT_TRUE(F::IsNotNullAndEmpty(&a));
}

}  // namespace
