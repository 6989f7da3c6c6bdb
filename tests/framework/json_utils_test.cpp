// The serialiser's less used doors: stacks and their converter, caller-given
// settings, types named at run time and the simple reader's depth limit.
#include "framework/json_utils.h"

#include <gtest/gtest.h>

#include <exception>
#include <stack>
#include <string>
#include <vector>

namespace Tavol::Framework {

// A type that derives from a stack, as the converter must recognise.
struct UndoTrail : std::stack<int> {};

// The record macro below registers both members, so a stack can be checked as part of a larger
// object and not only on its own.
struct MoveLog {
    int level = 0;
    std::stack<std::string> moves;
};
TAVOL_JSON_RECORD(MoveLog, level, moves)

struct Point {
    int x = 0;
    int y = 0;
};
TAVOL_JSON_RECORD(Point, x, y)

namespace {

// Takes the stack by value: popping is the only way to reach the lower elements, and it empties
// the copy, not the caller's stack. An empty stack gives an empty vector.
std::vector<int> TopToBottom(std::stack<int> stack) {
    std::vector<int> items;
    for (; !stack.empty(); stack.pop()) items.push_back(stack.top());
    return items;
}

// Nested(3) is "[[[]]]", so depth is exactly the number of arrays open at the innermost point. It
// must not be negative, since it becomes a string length.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonStackTest, PushedOneTwoThreeIsWrittenTopFirstAndReadBackInItsOwnOrder) {
    std::stack<int> stack;
    for (int i : {1, 2, 3}) stack.push(i);

    EXPECT_EQ(JsonUtils::ToJsonOfStack(stack), "[3,2,1]");
    // The reader has to push the array's elements from last to first. Pushing them in text order
    // would leave 1 on top and give 1, 2, 3 here.
    const auto read = JsonUtils::FormJsonOfStack<std::stack<int>>("[3,2,1]");
    EXPECT_EQ(TopToBottom(read), (std::vector<int>{3, 2, 1}));
    // The plain forms follow the same rule, also for a stack inside a record
    // and for a type that derives from a stack.
    MoveLog log{7, {}};
    log.moves.push("a");
    log.moves.push("b");
    EXPECT_EQ(JsonUtils::ToJson(log), R"({"level":7,"moves":["b","a"]})");
    // "b" was pushed last, so it must be on top again after the round trip. A reader that reversed
    // the order would show "a".
    EXPECT_EQ(JsonUtils::FormJson<MoveLog>(JsonUtils::ToJson(log)).moves.top(), "b");
    UndoTrail trail;
    trail.push(4);
    trail.push(5);
    EXPECT_EQ(JsonUtils::ToJson(trail), "[5,4]");
    EXPECT_EQ(TopToBottom(JsonUtils::FormJsonOfStack<UndoTrail>("[5,4]")), (std::vector<int>{5, 4}));
    // A null document reads as an empty stack, not as an error.
    EXPECT_TRUE(JsonUtils::FormJsonOfStack<std::stack<int>>("null").empty());
}

TEST(JsonStackTest, ElementsThatDoNotReadFailWithTheTypeAndTheCause) {
    try {
        JsonUtils::FormJsonOfStack<std::stack<int>>(R"([1,"two"])");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // The outer error names only the target type. The expected name is built with JsonTypeName
        // because its full spelling depends on the standard library; the next check makes sure it
        // is readable, and looks for a prefix since the container argument follows.
        EXPECT_EQ(std::string(e.what()), "Failed to deserialize " + JsonTypeName(typeid(std::stack<int>)));
        EXPECT_NE(std::string(e.what()).find("stack<int"), std::string::npos);
        bool nestedCause = false;
        try {
            // rethrow_if_nested does nothing when no cause is attached. The flag then stays false
            // and the check after the block fails, so a lost cause is noticed.
            std::rethrow_if_nested(e);
        } catch (const std::exception& cause) {
            nestedCause = std::string(cause.what()).find("number") != std::string::npos;
        }
        EXPECT_TRUE(nestedCause);
    }
    EXPECT_THROW(JsonUtils::FormJsonOfStack<std::stack<int>>(R"({"a":1})"), JsonError);
}

TEST(JsonStackTest, ConverterKnowsRegisteredStacksAndOnlyReads) {
    // Registration comes first because the converter answers from the registered types. Other
    // tests register Point too, so repeating the call must be accepted.
    JsonUtils::RegisterType<std::stack<int>>();
    JsonUtils::RegisterType<UndoTrail>("UndoTrail");
    JsonUtils::RegisterType<Point>("Point");
    StackConverter converter;

    EXPECT_EQ(StackConverter::StackParameterType(typeid(UndoTrail)), std::type_index(typeid(int)));
    // Point is registered but is no stack, while the vector below is not registered at all. Both
    // answer nullopt, not an exception.
    EXPECT_EQ(StackConverter::StackParameterType(typeid(Point)), std::nullopt);
    EXPECT_EQ(StackConverter::StackParameterType(typeid(std::vector<int>)), std::nullopt);  // not registered
    EXPECT_TRUE(converter.CanConvert(typeid(std::stack<int>)));
    EXPECT_FALSE(converter.CanConvert(typeid(Point)));
    EXPECT_FALSE(converter.CanWrite());
    EXPECT_THROW(converter.WriteJson(std::any(std::stack<int>())), JsonError);

    // Null gives an any that holds nothing, not one holding an empty stack, unlike FormJsonOfStack
    // above.
    EXPECT_FALSE(converter.ReadJson(Json(nullptr), typeid(std::stack<int>), {}).has_value());
    // Read over an existing stack of the type: its elements stay underneath.
    std::stack<int> existing;
    existing.push(9);
    // The elements are pushed in reverse, 1 and then 2, onto the stack that already holds 9, which
    // gives 2, 1, 9 from the top.
    std::any read = converter.ReadJson(Json::parse("[2,1]"), typeid(std::stack<int>), std::any(existing));
    EXPECT_EQ(TopToBottom(std::any_cast<std::stack<int>>(read)), (std::vector<int>{2, 1, 9}));
    // Anything else is a new value.
    read = converter.ReadJson(Json::parse("[2,1]"), typeid(std::stack<int>), std::any(Point{}));
    EXPECT_EQ(TopToBottom(std::any_cast<std::stack<int>>(read)), (std::vector<int>{2, 1}));
    EXPECT_THROW(converter.ReadJson(Json::parse("[1]"), typeid(Point), {}), JsonError);
}

TEST(JsonRunTimeTypeTest, RegisteredTypesReadByTheirTypeAndOthersAreRefused) {
    JsonUtils::RegisterType<Point>("Point");
    // The key "X" fills the member x, so names are matched without regard to case.
    std::any value = JsonUtils::FormJson(R"({"X":3,"y":4})", typeid(Point));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(std::any_cast<Point>(value).x, 3);
    EXPECT_EQ(std::any_cast<Point>(value).y, 4);

    struct Unknown {};
    // An unregistered type, a member of the wrong kind and broken text all end as JsonError, so a
    // caller needs a single catch.
    EXPECT_THROW(JsonUtils::FormJson("{}", typeid(Unknown)), JsonError);
    EXPECT_THROW(JsonUtils::FormJson(R"({"x":"three"})", typeid(Point)), JsonError);
    EXPECT_THROW(JsonUtils::FormJson("{", typeid(Point)), JsonError);
}

// Writes every value as the text "point".
class NamingConverter final : public JsonConverter {
public:
    bool CanConvert(std::type_index type) const override { return type == typeid(Point); }
    std::any ReadJson(const Json&, std::type_index, std::any) const override { return {}; }
    Json WriteJson(const std::any&) const override { return "point"; }
};
// Claims every type but declines to write. If the serialiser asked only CanConvert, its "never"
// would show up in the output.
class ReadOnlyConverter final : public JsonConverter {
public:
    bool CanConvert(std::type_index) const override { return true; }
    bool CanWrite() const override { return false; }
    std::any ReadJson(const Json&, std::type_index, std::any) const override { return {}; }
    Json WriteJson(const std::any&) const override { return "never"; }
};

TEST(JsonSettingsTest, LayoutAndTheFirstConverterThatWritesDecide) {
    const Point point{1, 2};
    JsonSerializerSettings settings;
    EXPECT_EQ(JsonUtils::ToJson(point, settings), R"({"x":1,"y":2})");
    settings.formatting = JsonFormatting::Indented;
    EXPECT_EQ(JsonUtils::ToJson(point, settings), "{\n  \"x\": 1,\n  \"y\": 2\n}");

    settings.formatting = JsonFormatting::None;
    // The order matters: the read-only converter comes first and accepts Point, so "point" appears
    // only if the serialiser passes over it and goes on to the next. It accepts the vector below
    // as well, which must still be written in the default way.
    settings.Converters = {std::make_shared<ReadOnlyConverter>(), std::make_shared<NamingConverter>()};
    EXPECT_EQ(JsonUtils::ToJson(point, settings), R"("point")");
    EXPECT_EQ(JsonUtils::ToJson(std::vector<int>{1}, settings), "[1]");  // no converter takes it
}

TEST(JsonSimpleTest, WriterIndentsByFourWhenReadableAndReaderMatchesFormJson) {
    const Point point{5, -6};
    EXPECT_EQ(JsonUtils::SimpleToJson(point, false), R"({"x":5,"y":-6})");
    // The simple writer indents by four spaces, where the Indented setting above uses two.
    EXPECT_EQ(JsonUtils::SimpleToJson(point, true), "{\n    \"x\": 5,\n    \"y\": -6\n}");
    const Point read = JsonUtils::SimpleFromJson<Point>(JsonUtils::SimpleToJson(point, true));
    EXPECT_EQ(read.x, 5);
    EXPECT_EQ(read.y, -6);
    EXPECT_THROW(JsonUtils::SimpleFromJson<Point>("not json"), JsonError);
}

TEST(JsonSimpleTest, TextNestedTooDeepIsRefusedWithAClearError) {
    struct Case {
        const char* name;
        int depth;
        bool accepted;
    };
    // The limit is inclusive: kMaxReadDepth arrays are read, and one more is refused.
    const Case cases[] = {
        {"shallow", 8, true},
        {"at the limit", JsonUtils::kMaxReadDepth, true},
        {"one past the limit", JsonUtils::kMaxReadDepth + 1, false},
        {"hostile", 200000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Nested(c.depth);
        if (c.accepted) {
            EXPECT_NO_THROW(JsonUtils::SimpleFromJson<Json>(text));
            continue;
        }
        try {
            JsonUtils::SimpleFromJson<Json>(text);
            // A non-fatal failure, so the remaining cases still run. The try block is used in
            // place of EXPECT_THROW because the message is checked too.
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
        }
        EXPECT_THROW(JsonUtils::FormJsonOfStack<std::stack<int>>(text), JsonError);
        JsonUtils::RegisterType<Point>("Point");
        // The surrounding object adds one more level to text that is already too deep.
        EXPECT_THROW(JsonUtils::FormJson("{\"x\":" + text + "}", typeid(Point)), JsonError);
    }
}

}  // namespace
}  // namespace Tavol::Framework
