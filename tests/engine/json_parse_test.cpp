// The guarded JSON reader: what it refuses, and that everything else reads as
// the plain parser would.
#include "engine/json_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds `depth` openings, then `inner`, then `depth` closings. Since an object needs a key, each
// '{' level is written as a member named "a": depth 2 gives {"a":{"a":1}}.
std::string Nested(int depth, char open, char close, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"a\":") : std::string(1, open);
    text += inner;
    text += std::string(static_cast<size_t>(depth), close);
    return text;
}

// Each bad text goes through both tree types, the plain and the ordered one, since the guard has
// to hold for whichever a caller picks.
TEST(ParseJson, RefusesTextNestedTooDeepOrTooLargeOrMalformedWithTheReason) {
    struct Case {
        const char* name;
        std::string text;
        // A part of the message, matched with find, so the wording around it may change freely.
        std::string reason;
    };
    // The over-long text is blank and would fail as malformed anyway, so the byte count in its
    // reason shows that the size check answered. The cut-short text has 9 characters, which puts
    // its error at column 10, just past the end.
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
        // Cleared so that the second check cannot pass on the message left by the first.
        why.clear();
        EXPECT_FALSE(Engine::ParseJson<nlohmann::ordered_json>(c.text, &why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The depth limit is inclusive: kJsonMaxDepth levels are read, one more is refused in the table
// above.
TEST(ParseJson, ReadsTextUpToTheLimitAsThePlainParserDoes) {
    for (const std::string& text : {Nested(Engine::kJsonMaxDepth, '[', ']'), Nested(Engine::kJsonMaxDepth, '{', '}'),
                                    std::string(R"({"b":[1,2.5,"x",null,true],"a":{"c":-7}})"), std::string("42")}) {
        // Shortened, as the nested texts run to hundreds of characters.
        SCOPED_TRACE(text.substr(0, 40));
        auto tree = Engine::ParseJson<nlohmann::ordered_json>(text);
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(*tree, nlohmann::ordered_json::parse(text));
    }
    // Member order is kept for the ordered tree.
    EXPECT_EQ(Engine::ParseJson<nlohmann::ordered_json>(R"({"b":1,"a":2})")->dump(), R"({"b":1,"a":2})");
}

}  // namespace
