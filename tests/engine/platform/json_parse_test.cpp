// The guarded JSON reader: what it refuses, and that everything else reads as
// the plain parser would.
#include "engine/platform/json_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"

namespace {

// Puts inner inside depth containers. Nested(2, '[', ']') gives [[1]] and Nested(2, '{', '}')
// gives {"a":{"a":1}}: an object needs a key before each inner value, an array only its bracket.
std::string Nested(int depth, char open, char close, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"a\":") : std::string(1, open);
    text += inner;
    text += std::string(static_cast<size_t>(depth), close);
    return text;
}

TEST(ParseJson, RefusesTextNestedTooDeepOrTooLargeOrMalformedWithTheReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    // The row one past the limit pairs with the next test, which reads text at exactly
    // kJsonMaxDepth. The oversized text is all blanks, so it would be malformed too: the size has
    // to be reported first. The text cut short has 9 characters, which is why the error stands at
    // column 10, just past its end.
    const std::vector<Case> table = {
        {"arrays 100000 deep", Nested(100000, '[', ']'), "nested deeper than 128"},
        {"objects 100000 deep", Nested(100000, '{', '}'), "nested deeper than 128"},
        {"one past the limit", Nested(Engine::kJsonMaxDepth + 1, '[', ']'), "nested deeper than 128"},
        {"deep inside a wide one", "[1,2,{\"x\":" + Nested(500, '[', ']') + "}]", "nested deeper"},
        {"too large", std::string(Engine::kJsonMaxBytes + 1, ' '), "more than the 33554432"},
        {"cut short", "{\"a\":[1,2", "line 1, column 10"},
        {"error on a later line", "{\n\"a\": 1,\n\"b\": tru,\n}", "line 3"},
        {"trailing text", "{} {}", "not valid JSON"},
        {"empty", "", "not valid JSON"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(Engine::ParseJson<nlohmann::json>(c.text, &why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Cleared so that the reason left by the first parse can't satisfy the check on the
        // second, which must give its own.
        why.clear();
        EXPECT_FALSE(Engine::ParseJson<nlohmann::ordered_json>(c.text, &why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(ParseJson, ReadsTextUpToTheLimitAsThePlainParserDoes) {
    for (const std::string& text : {Nested(Engine::kJsonMaxDepth, '[', ']'), Nested(Engine::kJsonMaxDepth, '{', '}'),
                                    std::string(R"({"b":[1,2.5,"x",null,true],"a":{"c":-7}})"), std::string("42")}) {
        // Only the first 40 characters, since the nested texts run to hundreds.
        SCOPED_TRACE(text.substr(0, 40));
        auto tree = Engine::ParseJson<nlohmann::ordered_json>(text);
        ASSERT_TRUE(tree.has_value());
        // The plain parser supplies the expected tree, so the guard may refuse a text but must not
        // change what is read.
        EXPECT_EQ(*tree, nlohmann::ordered_json::parse(text));
    }
    // Member order is kept for the ordered tree.
    EXPECT_EQ(Engine::ParseJson<nlohmann::ordered_json>(R"({"b":1,"a":2})")->dump(), R"({"b":1,"a":2})");
}

// A key an object gives twice is named with the text's source and the
// object's place, and read as before: the later value wins (where the first
// one stood, in the ordered tree).
TEST(ParseJson, AKeyGivenTwiceIsLoggedWithWhereItStandsAndTheLaterValueWins) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // the warnings, in order
        std::string ordered;             // the ordered tree read back
    };
    // An object of many names, as the level map is: "k0" to "k39", then "k3" again.
    std::string many = "{", manyRead = "{";
    for (int i = 0; i < 40; ++i) {
        const std::string member = std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\":" + std::to_string(i);
        many += member;
        // The later value takes the place of the first, so the expected text has "k3":-1 between
        // k2 and k4, while the input has k3 there with 3 and again at the end with -1.
        manyRead += i == 3 ? ",\"k3\":-1" : member;
    }
    many += ",\"k3\":-1}";
    manyRead += "}";
    // Places are written as paths from the top, with array rows counted from 0, so /1 is the
    // second row. Each repeat gives its own line: a key given three times is named twice. The last
    // row repeats a name across separate objects, which is no repeat and logs nothing.
    const std::vector<Case> table = {
        {"in an object of many names", many,
         {R"(tbx.json: the key "k3" is given twice in the object at the top level; the later value is used)"}, manyRead},
        {"at the top", R"({"a":1,"b":2,"a":3})",
         {R"(tbx.json: the key "a" is given twice in the object at the top level; the later value is used)"},
         R"({"a":3,"b":2})"},
        {"in a row of a table", R"([{"id":1},{"id":2,"name":"x","id":5}])",
         {R"(tbx.json: the key "id" is given twice in the object at /1; the later value is used)"},
         R"([{"id":1},{"id":5,"name":"x"}])"},
        {"deep, after containers", R"({"data":{"10001":{"box":[[0],[1]],"hole":[],"box":[]}}})",
         {R"(tbx.json: the key "box" is given twice in the object at /data/10001; the later value is used)"},
         R"({"data":{"10001":{"box":[],"hole":[]}}})"},
        {"three times", R"({"k":1,"k":2,"k":3})",
         {R"(tbx.json: the key "k" is given twice in the object at the top level; the later value is used)",
          R"(tbx.json: the key "k" is given twice in the object at the top level; the later value is used)"},
         R"({"k":3})"},
        {"one name in two objects", R"({"a":{"x":1},"b":{"x":2},"c":[{"x":3},{"x":4}]})", {},
         R"({"a":{"x":1},"b":{"x":2},"c":[{"x":3},{"x":4}]})"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        const int sink = Engine::AddLogSink([&](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        auto ordered = Engine::ParseJson<nlohmann::ordered_json>(c.text, nullptr, "tbx.json");
        auto plain = Engine::ParseJson<nlohmann::json>(c.text, nullptr, "tbx.json");
        // Removed before the first ASSERT, which may leave the test early: the sink refers to
        // lines, which ends with this pass of the loop.
        Engine::RemoveLogSink(sink);
        ASSERT_TRUE(ordered && plain);
        EXPECT_EQ(ordered->dump(), c.ordered);
        // Compared as trees and not as text, because nlohmann::json sorts its keys and would write
        // them in another order.
        EXPECT_EQ(*plain, nlohmann::json::parse(c.ordered));
        // The text was parsed twice with the sink in place, once for each tree type, so the whole
        // list of warnings must come twice in a row.
        std::vector<std::string> twice = c.lines;
        twice.insert(twice.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines, twice);
    }
}

// A text full of repeated keys does not flood the log: the first ten are
// named, the rest counted in one line.
TEST(ParseJson, RepeatedKeysPastTheTenthAreCountedInOneLine) {
    std::string text = "[";
    // 500 objects with one repeat each: the limit of ten counts over the whole text, not per
    // object.
    for (int i = 0; i < 500; ++i) text += std::string(i ? "," : "") + R"({"a":1,"a":2})";
    text += "]";
    std::vector<std::string> lines;
    const int sink = Engine::AddLogSink([&](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    const bool read = Engine::ParseJson(text).has_value();
    Engine::RemoveLogSink(sink);
    EXPECT_TRUE(read);
    // An ASSERT, because the checks below index up to lines[10]. Ten named keys and one closing
    // line make 11, and 500 - 10 leaves the 490 in that line. lines[9] names the tenth object, at
    // /9. No source was passed, so the lines begin with "a JSON text".
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[9], R"(a JSON text: the key "a" is given twice in the object at /9; the later value is used)");
    EXPECT_EQ(lines[10], "a JSON text: 490 more keys are given twice in one object; the later value is used");
}

}  // namespace
