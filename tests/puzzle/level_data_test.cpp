// Reading and writing the level file: the lenient reader's defaults, partly
// written vectors, unknown keys, wrong types, layer clamping, the editor's
// prune and the exact text the writer produces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {
namespace {

using Json = nlohmann::ordered_json;

// Collects warning and error lines while alive.
class LogCapture {
public:
    // The sink holds this object's address, so a capture has to stay where it was built and must
    // not be copied: a copy would carry the same token and remove the sink a second time.
    LogCapture() {
        mToken = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            // The line arrives as a view, so its text is copied into an owned string that can
            // still be searched after the logging call has returned. Info lines are dropped, which
            // lets Count() equal 0 mean that no warning or error was logged.
            if (level != Engine::LogLevel::Info) mLines.emplace_back(line);
        });
    }
    // The destructor body runs before the members are destroyed, so the sink is unregistered while
    // mLines still exists.
    ~LogCapture() { Engine::RemoveLogSink(mToken); }
    bool Has(std::string_view part) const {
        for (const auto& l : mLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::size_t Count() const { return mLines.size(); }

private:
    int mToken;
    std::vector<std::string> mLines;
};

// One level under id "10001" from the text of its record.
GameChildLevelData ReadOne(const std::string& levelJson) {
    // The argument is the level's whole JSON object, braces included. "{}" becomes
    // {"data":{"10001":{}}}, and a malformed argument makes the whole document fail.
    auto config = ParseLevelConfig(R"({"data":{"10001":)" + levelJson + "}}");
    // A function that returns a value cannot use the ASSERT macros, since they return void on
    // failure. The failure is recorded here and a default level goes back, so callers check list
    // sizes with ASSERT before they index into them.
    EXPECT_TRUE(config.has_value());
    if (!config || !config->Find("10001")) return {};
    return *config->Find("10001");
}

// An empty "data" object and a document without "data" both parse to a level set with no levels
// and version "1.0.0". Neither counts as a refused document, which would give no value at all.
TEST(LevelFileReader, DocumentDefaults) {
    auto config = ParseLevelConfig(R"({"data":{}})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->version, "1.0.0");
    EXPECT_TRUE(config->Empty());

    auto bare = ParseLevelConfig("{}");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->version, "1.0.0");
    EXPECT_TRUE(bare->Empty());
}

// The members of a plank without the enclosing braces or a trailing comma, so that a test can add
// further members after them. A spliced addition therefore has to start with its own comma.
const char* kPlank = R"("boardId":"3","pos":{"x":1,"y":2},"scale":{"x":1,"y":1})";

// Each row gives a level record and a check on what the reader made of it. Absence matters at two
// depths: a missing vector takes its field's default, while a vector that is present but partly
// written takes 0 for each missing component.
TEST(LevelFileReader, MissingMembersReadAsTheirDefaults) {
    struct Case {
        std::string name, levelJson;
        std::function<void(const GameChildLevelData&)> expect;
    };
    // A std::string, because the rows join it to raw literals with +, and two character pointers
    // cannot be added.
    const std::string plank = kPlank;
    const std::vector<Case> table = {
        {"empty level", "{}",
         [](const GameChildLevelData& l) {
             EXPECT_EQ(l.totalLayer, 0);
             // The one number of an empty level that does not default to 0. A 0 here therefore has
             // to be written out in the file, which the prune tests further down depend on.
             EXPECT_EQ(l.freeHoleCount, 5);
             EXPECT_FALSE(l.haveTimeLimit);
             EXPECT_EQ(l.limitTime, 0);
             EXPECT_TRUE(l.allUnderNailData.empty());
             EXPECT_TRUE(l.allGameBoard.empty());
             EXPECT_TRUE(l.gameNailBoxData.empty());
             EXPECT_TRUE(l.nailCollectChain.empty());
         }},
        {"present members overwrite", R"({"freeHoleCount":7,"haveTimeLimit":true,"limitTime":90})",
         [](const GameChildLevelData& l) {
             EXPECT_EQ(l.freeHoleCount, 7);
             EXPECT_TRUE(l.haveTimeLimit);
             EXPECT_EQ(l.limitTime, 90);
         }},
        {"a present colour's absent members read 0, as a pruned file left them",
         R"({"allGameBoard":[{)" + plank + R"(,"boardColor":{"x":0.5,"y":0.5}}]})",
         [](const GameChildLevelData& l) {
             ASSERT_EQ(l.allGameBoard.size(), 1u);
             // Without "boardColor" the field would read (0, 0, 1, 1). Since the object is there
             // with only x and y, z and w become 0 instead of keeping the 1s of that default.
             EXPECT_EQ(l.allGameBoard[0].boardColor, BoardVector(0.5f, 0.5f, 0, 0));
         }},
        {"position built from the members present",
         R"({"allGameBoard":[{"boardId":"1","pos":{"x":12.5},"scale":{"x":2}}]})",
         [](const GameChildLevelData& l) {
             ASSERT_EQ(l.allGameBoard.size(), 1u);
             EXPECT_EQ(l.allGameBoard[0].pos, BoardVector(12.5f, 0, 0, 0));
             EXPECT_EQ(l.allGameBoard[0].scale, BoardVector(2, 0, 0, 0));
         }},
        {"plank defaults", R"({"allGameBoard":[{)" + plank + "}]}",
         [](const GameChildLevelData& l) {
             ASSERT_EQ(l.allGameBoard.size(), 1u);
             const GameBoardData& b = l.allGameBoard[0];
             EXPECT_EQ(b.belongLayer, 0);
             EXPECT_EQ(b.rotation, 0);
             // This default and the colour's end in 1, 1, unlike the zeros given to components
             // missing from a vector that is present. Dropping a whole vector from a file and
             // dropping its components are thus different edits.
             EXPECT_EQ(b.centerOfMess, BoardVector(0, 0, 1, 1));
             EXPECT_EQ(b.boardColor, BoardVector(0, 0, 1, 1));
             EXPECT_TRUE(b.allNailData.empty());
         }},
        {"screw defaults", R"({"allUnderNailData":[{"localPos":{"y":-40}}]})",
         [](const GameChildLevelData& l) {
             ASSERT_EQ(l.allUnderNailData.size(), 1u);
             const GameNailData& n = l.allUnderNailData[0];
             EXPECT_EQ(n.nailId, "");
             EXPECT_EQ(n.colorIndex, 0);
             EXPECT_EQ(n.nailType, NailType::Cross);
             EXPECT_EQ(n.nailExternalType, NailExternalType::None);
             EXPECT_FALSE(n.shiftOpenState);
             EXPECT_EQ(n.boomRound, 0);
             EXPECT_EQ(n.localPos, BoardVector(0, -40, 0, 0));
             EXPECT_EQ(n.layerIndex, 0);
             EXPECT_TRUE(n.bindNailId.empty());
         }},
        {"null and missing bound ids both mean none",
         R"({"allUnderNailData":[{"localPos":{},"bindNailId":null},{"localPos":{}},{"localPos":{},"bindNailId":["7"]}]})",
         [](const GameChildLevelData& l) {
             // The third screw shows that a real list is still read after a null one and a missing
             // one.
             ASSERT_EQ(l.allUnderNailData.size(), 3u);
             EXPECT_TRUE(l.allUnderNailData[0].bindNailId.empty());
             EXPECT_TRUE(l.allUnderNailData[1].bindNailId.empty());
             EXPECT_EQ(l.allUnderNailData[2].bindNailId, std::vector<std::string>{"7"});
         }},
        {"enumerations from their integers",
         R"({"allUnderNailData":[{"localPos":{},"nailType":3,"nailExternalType":7}],)"
         R"("gameNailBoxData":[{"colorIndex":4,"allNailHole":[0,2,1]}]})",
         [](const GameChildLevelData& l) {
             ASSERT_EQ(l.allUnderNailData.size(), 1u);
             EXPECT_EQ(l.allUnderNailData[0].nailType, NailType::Hexagonal);
             EXPECT_EQ(l.allUnderNailData[0].nailExternalType, NailExternalType::Lock);
             ASSERT_EQ(l.gameNailBoxData.size(), 1u);
             EXPECT_EQ(l.gameNailBoxData[0].colorIndex, 4);
             // The holes keep the order of the file: 0, 2, 1 become Cross, Quadrangle, Triangle.
             EXPECT_EQ(l.gameNailBoxData[0].allNailHole,
                       (std::vector<NailType>{NailType::Cross, NailType::Quadrangle, NailType::Triangle}));
         }},
        {"unknown keys at every depth are ignored",
         R"({"extra":1,"allGameBoard":[{)" + plank + R"(,"shadow":true,"allNailData":[{"localPos":{"x":3,"q":9},"hint":"x"}]}],)"
         R"("gameNailBoxData":[{"lid":{},"allNailHole":[1]}],"nailCollectChain":["0_0"]})",
         [](const GameChildLevelData& l) {
             ASSERT_EQ(l.allGameBoard.size(), 1u);
             ASSERT_EQ(l.allGameBoard[0].allNailData.size(), 1u);
             // The unknown "q" beside x neither stops the vector from being read nor lands in
             // another component, so {"x":3,"q":9} gives (3, 0, 0, 0).
             EXPECT_EQ(l.allGameBoard[0].allNailData[0].localPos, BoardVector(3, 0, 0, 0));
             ASSERT_EQ(l.gameNailBoxData.size(), 1u);
             EXPECT_EQ(l.nailCollectChain, std::vector<std::string>{"0_0"});
         }},
        {"a member of the wrong type keeps its default",
         R"({"freeHoleCount":"7","haveTimeLimit":1,"limitTime":2.5,"allUnderNailData":[{"localPos":{"x":"a"},"nailType":9}]})",
         [](const GameChildLevelData& l) {
             EXPECT_EQ(l.freeHoleCount, 5);
             // The number 1 is not taken as true; only a JSON boolean sets this field.
             EXPECT_FALSE(l.haveTimeLimit);
             // 2.5 is rejected, not cut down to 2. A float is accepted for an integer field only
             // when it is whole, as 6.0 is in the last row.
             EXPECT_EQ(l.limitTime, 0);
             ASSERT_EQ(l.allUnderNailData.size(), 1u);
             EXPECT_EQ(l.allUnderNailData[0].localPos.x, 0);
             // 9 is a proper integer but names no screw type, so it ends up at the default just as
             // a wrong type does.
             EXPECT_EQ(l.allUnderNailData[0].nailType, NailType::Cross);
         }},
        {"a whole float is read as an integer", R"({"freeHoleCount":6.0})",
         [](const GameChildLevelData& l) { EXPECT_EQ(l.freeHoleCount, 6); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a row's lambda returns from that lambda only, so the remaining
        // rows still run. The trace above names the row that failed.
        c.expect(ReadOne(c.levelJson));
    }
}

// The valid layers are 0 to 9. A value outside goes to the nearer end, so 10 and 42 read as 9 and
// -1 reads as 0, while 9 and 0 themselves pass unchanged.
TEST(LevelFileReader, LayersOutsideTheTenAreClampedAndLogged) {
    struct Case {
        int written;
        int read;
    };
    for (Case c : std::vector<Case>{{10, 9}, {-1, 0}, {42, 9}, {9, 9}, {0, 0}}) {
        SCOPED_TRACE(c.written);
        // A fresh capture for each case keeps the warning of an earlier value, such as 42, from
        // being counted against the valid 9 that follows it.
        LogCapture log;
        std::string w = std::to_string(c.written);
        // The same number is written in three places that hold a layer: a loose screw, a plank and
        // a screw on that plank. Clamping has to work for each of them separately.
        GameChildLevelData l = ReadOne(R"({"allUnderNailData":[{"localPos":{},"layerIndex":)" + w +
                                       R"(}],"allGameBoard":[{"boardId":"1","pos":{},"scale":{},"belongLayer":)" + w +
                                       R"(,"allNailData":[{"localPos":{},"layerIndex":)" + w + "}]}]}");
        ASSERT_EQ(l.allUnderNailData.size(), 1u);
        ASSERT_EQ(l.allGameBoard.size(), 1u);
        EXPECT_EQ(l.allUnderNailData[0].layerIndex, c.read);
        EXPECT_EQ(l.allGameBoard[0].belongLayer, c.read);
        EXPECT_EQ(l.allGameBoard[0].allNailData[0].layerIndex, c.read);
        // Checks both directions: a clamped value must be logged and a valid one must not be.
        EXPECT_EQ(log.Has("outside 0 to 9"), c.written != c.read);
    }
}

TEST(LevelFileReader, BadDocumentsGiveNoLevelSet) {
    // 300 nested arrays under the unknown key "x". Although unknown keys are otherwise ignored,
    // their contents still count towards the depth limit.
    std::string deep = R"({"data":{},"x":)" + std::string(300, '[') + std::string(300, ']') + "}";
    // Besides plain garbage and truncated text, the list has valid JSON whose top is not an
    // object, a second document after the first, a number with a leading zero and an unknown
    // escape. One bad token inside a level refuses the whole document, unlike a member of the
    // wrong type, which only falls back to its default.
    for (std::string text : {std::string(""), std::string("not json"), std::string("[1,2]"), std::string("{\"data\":"),
                             std::string("42"), std::string("{} {}"), std::string(R"({"data":{"10001":{"freeHoleCount":01}}})"),
                             std::string(R"({"data":{"10001":{"allUnderNailData":[{"nailId":"a\q"}]}}})"), deep}) {
        SCOPED_TRACE(text.substr(0, 60));
        LogCapture log;
        EXPECT_FALSE(ParseLevelConfig(text).has_value());
        // No reason string was passed in, so the parser itself has to log the refusal.
        EXPECT_TRUE(log.Has("level file"));
    }
}

// Hole shapes once took only plain integers, so a tool's 1e0 or 2.0 became a
// Cross hole and the level could not be won.
TEST(LevelFileReader, HoleShapesReadAsEveryOtherNumberAndAStrayOneIsNamed) {
    LogCapture log;
    // In the first box 1e0, 2.0 and 3E0 are whole numbers in other spellings and read as 1, 2 and
    // 3. In the second box no entry gives a shape: a fraction, a number out of range, a string,
    // null and a negative number.
    GameChildLevelData l = ReadOne(R"({"gameNailBoxData":[{"allNailHole":[1e0,2.0,3E0,0,1]},)"
                                   R"({"allNailHole":[2.5,7,"x",null,-1]}]})");
    ASSERT_EQ(l.gameNailBoxData.size(), 2u);
    EXPECT_EQ(l.gameNailBoxData[0].allNailHole, (std::vector<NailType>{NailType::Triangle, NailType::Quadrangle,
                                                                       NailType::Hexagonal, NailType::Cross,
                                                                       NailType::Triangle}));
    // An unusable entry becomes Cross and keeps its place, so the box still has five holes.
    // Dropping such entries would change the number of holes and shift the later ones.
    EXPECT_EQ(l.gameNailBoxData[1].allNailHole, std::vector<NailType>(5, NailType::Cross));
    EXPECT_FALSE(log.Has("box 0"));
    // Boxes and holes are counted from 0 in the messages. When the value is an integer outside the
    // range, the message also gives that integer.
    for (const char* hole : {"box 1, hole 0: \"allNailHole\"", "box 1, hole 1: \"allNailHole\" value 7",
                             "box 1, hole 2", "box 1, hole 4: \"allNailHole\" value -1"})
        EXPECT_TRUE(log.Has(std::string("level file, level 10001, ") + hole)) << hole;
    EXPECT_FALSE(log.Has("hole 3"));  // null keeps the default quietly, as for every field
}

TEST(LevelFileReader, ARefusedDocumentGivesTheReasonAtTheFilesOwnByte) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // In the first row byte 47, counting from one, is the 1 that follows the leading zero. In the
    // rows with bad UTF-8 the number is the count of bytes ahead of the bad sequence: {"version":"
    // is 12 bytes long. Those rows cover a stray continuation byte, an overlong form, an encoded
    // surrogate, a code point above U+10FFFF and a sequence cut short, which is placed at its
    // start and not where it breaks off.
    const std::vector<Case> cases = {
        {"{\n  \"data\": {\n    \"10001\": {\"freeHoleCount\": 01}}}", "not valid JSON at byte 47"},
        {"  [1]", "the document is not a JSON object"},
        {R"({"data":)" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than 128"},
        // Bytes that are no UTF-8 once read fine and then failed the writer
        // (the editor's save threw); found by fuzzing.
        {"{\"data\":{\"10001\":{\"allUnderNailData\":[{\"nailId\":\"a\x93\"}]}}}", "not valid JSON at byte 50"},
        {"{\"data\":{\"1\xC0\xAF\":{}}}", "not valid JSON at byte 11"},
        {"{\"version\":\"\xED\xA0\x80\"}", "not valid JSON at byte 12"},
        {"{\"version\":\"\xF4\x90\x80\x80\"}", "not valid JSON at byte 12"},
        {"{\"version\":\"\xE2\x82\"}", "not valid JSON at byte 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string why;
        LogCapture log;
        // Passing a reason string moves the reporting to the caller: the text goes into why and
        // the log stays silent, as the count below checks.
        EXPECT_FALSE(ParseLevelConfig(c.text, &why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(log.Count(), 0u);  // the caller logs it, with what it was reading
    }
}

// A level that is not an object costs only that level, and its id is logged. The empty object
// under "10003" is a valid record and gives a level made of defaults.
TEST(LevelFileReader, ALevelThatIsNoRecordIsSkippedAndTheOthersKept) {
    LogCapture log;
    auto config = ParseLevelConfig(R"({"data":{"10001":{"freeHoleCount":6},"10002":[],"10003":{}}})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Size(), 2u);
    EXPECT_TRUE(config->Contains("10001"));
    EXPECT_FALSE(config->Contains("10002"));
    EXPECT_TRUE(config->Contains("10003"));
    EXPECT_TRUE(log.Has("10002"));
}

// A key a record repeats is named with the file and the record's place, and
// read as any key is: a later value overwrites the field, a later list is
// read on into the list (so a plank's screws from both lists stand), a later
// level of the same id replaces the earlier one where it stood.
TEST(LevelFileReader, AKeyGivenTwiceIsLoggedAndReadAsBefore) {
    LogCapture log;
    // The first "10001" repeats a number and a list, then the id itself comes again after "10002"
    // with a plank that repeats its rotation. One text thus covers a repeated field, list, level
    // and plank member.
    const std::string text = std::string(R"({"data":{"10001":{"freeHoleCount":6,"allGameBoard":[{)") + kPlank +
                             R"(,"allNailData":[{"nailId":"a","localPos":{"x":1}}],"allNailData":[{"nailId":"b","localPos":{"x":2}}]}],)"
                             R"("freeHoleCount":7},"10002":{},"10001":{"freeHoleCount":8,"allGameBoard":[{)" +
                             kPlank + R"(,"rotation":5,"rotation":9}]}}})";
    // With nullptr for the reason the parser logs by itself, and the path given as the third
    // argument is what its messages name as the file.
    auto config = ParseLevelConfig(text, nullptr, "config/brameloConfigs/boardLevelConfig.json");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->Size(), 2u);
    // The repeated id stays in its first position, ahead of "10002", although the record that
    // counts stands after it.
    EXPECT_EQ(config->Levels().front().first, "10001");
    const GameChildLevelData& level = *config->Find("10001");
    EXPECT_EQ(level.freeHoleCount, 8);
    // Both records of "10001" hold one plank. A single plank here shows that the later level
    // replaces the earlier one whole; had the lists been joined as within one record, there would
    // be two.
    ASSERT_EQ(level.allGameBoard.size(), 1u);
    EXPECT_EQ(level.allGameBoard[0].rotation, 9);

    // Cuts the text just before "10002" and closes the data object and the document again. Only
    // the first "10001" is left, so the result of its own repeated keys can be seen before the
    // later record replaces it.
    auto first = ParseLevelConfig(text.substr(0, text.find(R"(,"10002")")) + "}}");
    ASSERT_TRUE(first);
    const GameChildLevelData& early = *first->Find("10001");
    EXPECT_EQ(early.freeHoleCount, 7);
    // The two "allNailData" lists of one plank are joined in file order, giving "a" and then "b",
    // whereas the repeated freeHoleCount above keeps only its last value, 7.
    ASSERT_EQ(early.allGameBoard.at(0).allNailData.size(), 2u);
    EXPECT_EQ(early.allGameBoard[0].allNailData[1].nailId, "b");

    const std::string tail = "; a later value replaces the earlier one and a later list is added to it";
    // Only the first parse was given this path, so these exact lines have to come from it even
    // though the same capture also saw the second parse.
    const std::string file = "the level file config/brameloConfigs/boardLevelConfig.json: ";
    for (const std::string& line :
         {file + R"(the key "allNailData" is given twice in the object at /data/10001/allGameBoard/0)" + tail,
          file + R"(the key "freeHoleCount" is given twice in the object at /data/10001)" + tail,
          file + R"(the key "10001" is given twice in the object at /data)" + tail,
          file + R"(the key "rotation" is given twice in the object at /data/10001/allGameBoard/0)" + tail})
        EXPECT_TRUE(log.Has(line)) << line;
}

TEST(LevelFileReader, EscapesInNamesAndTextsAreDecoded) {
    GameChildLevelData l = ReadOne(
        R"({"free\u0048oleCount":6,"allUnderNailData":[{"nailId":"a\"b\\c\u00e9\ud83d\ude00","localPos":{"\u0078":4}}]})");
    EXPECT_EQ(l.freeHoleCount, 6);
    ASSERT_EQ(l.allUnderNailData.size(), 1u);
    EXPECT_EQ(l.allUnderNailData[0].nailId, "a\"b\\c\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(l.allUnderNailData[0].localPos.x, 4);

    // UTF-8 written as it stands reads the same, in texts and in level ids.
    auto config = ParseLevelConfig("{\"data\":{\"1\xC3\xA9\":{\"allUnderNailData\":[{\"nailId\":\"\xE2\x82\xAC\xF0\x9F\x98\x80\"}]}}}");
    ASSERT_TRUE(config.has_value());
    // Find gives a null pointer for an id that is not there, so this has to stop the test before
    // the next line dereferences the result.
    ASSERT_NE(config->Find("1\xC3\xA9"), nullptr);
    EXPECT_EQ(config->Find("1\xC3\xA9")->allUnderNailData.at(0).nailId, "\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// The ids are deliberately out of numeric order, so a container that sorts its keys would fail
// here, both when read and when written back.
TEST(LevelFileReader, LevelMapKeepsFileOrder) {
    auto config = ParseLevelConfig(R"({"data":{"10003":{},"10001":{},"10002":{}}})");
    ASSERT_TRUE(config);
    std::vector<std::string> ids;
    for (const auto& [id, level] : config->Levels()) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"10003", "10001", "10002"}));
    // "data":{ is 8 characters long, so the id must start right after it, which makes 10003 the
    // first level written.
    EXPECT_EQ(WriteLevelConfig(*config).find("\"10003\""), WriteLevelConfig(*config).find("\"data\":{") + 8);
}

// The constructor takes the index first, but the text puts the board first: index 3 on board 2
// gives "2_3". Swapping the arguments would still compile, so the rows use unequal pairs. A
// default object reads the same as index 0 on board -1.
TEST(LocationId, TextIsBoardUnderscoreIndex) {
    struct Case {
        int index, board;
        const char* text;
    };
    for (Case c : std::vector<Case>{{0, 0, "0_0"}, {0, -1, "-1_0"}, {3, 2, "2_3"}, {12, 10, "10_12"}}) {
        EXPECT_EQ(GameNailInLevelLocationData(c.index, c.board).GetString(), c.text);
    }
    EXPECT_EQ(GameNailInLevelLocationData().GetString(), "-1_0");
}

// Builds a level with most fields away from their defaults, so that a field lost in writing or
// reading shows up in a comparison. Its floats have at most two decimals; a finer value such as
// 0.125 would be rounded by the prune and break the test that expects the pruned level to equal
// this one.
GameChildLevelData RichLevel() {
    GameChildLevelData l;
    l.totalLayer = 0;
    l.freeHoleCount = 6;
    l.haveTimeLimit = true;
    l.limitTime = 120;
    GameNailData loose;
    loose.nailId = "1";
    loose.colorIndex = 8;
    loose.nailType = NailType::Triangle;
    loose.nailExternalType = NailExternalType::Connected;
    loose.localPos = BoardVector(-120.5f, 33.25f, 1, 1);
    // The loose screw "1" and the plank's screw "2" name each other, so the link is checked in
    // both lists.
    loose.bindNailId = {"2"};
    l.allUnderNailData.push_back(loose);
    GameBoardData b;
    b.boardId = "4";
    b.belongLayer = 3;
    b.pos = BoardVector(10, -20.75f, -6, 1);
    b.rotation = 30.1f;
    b.scale = BoardVector(1.2f, 0.9f, 1, 1);
    b.centerOfMess = BoardVector(-20, 0, 1, 1);
    b.boardColor = BoardVector(0.1f, 0.7f, 0.3f, 1);
    GameNailData on;
    on.nailId = "2";
    on.colorIndex = 8;
    on.nailType = NailType::Triangle;
    on.shiftOpenState = true;
    on.boomRound = 4;
    on.localPos = BoardVector(-176, 0, 1, 1);
    on.layerIndex = 3;
    on.bindNailId = {"1"};
    b.allNailData.push_back(on);
    l.allGameBoard.push_back(b);
    l.gameNailBoxData.push_back({8, {NailType::Triangle, NailType::Triangle}});
    l.nailCollectChain = {"-1_0", "0_0"};
    return l;
}

// Compares the whole text, so the order of the keys, the absence of spaces and the number format
// are all fixed. Defaults are written out, enumerations appear as integers, whole floats keep a
// decimal point (-3 becomes -3.0), and 0.1f is written as 0.1 without the extra digits it would
// show as a double.
TEST(LevelFileWriter, WritesEveryFieldInDeclarationOrder) {
    GameNailData n;
    n.nailId = "7";
    n.colorIndex = 2;
    n.nailType = NailType::Quadrangle;
    n.localPos = BoardVector(0.1f, -3, 1, 1);
    n.layerIndex = 4;
    GameChildLevelData l;
    l.allUnderNailData.push_back(n);
    l.gameNailBoxData.push_back({2, {NailType::Quadrangle}});
    l.nailCollectChain = {"-1_0"};
    GameLevelConfig config;
    config.Set("10001", l);
    EXPECT_EQ(WriteLevelConfig(config),
              R"({"version":"1.0.0","data":{"10001":{"totalLayer":0,"freeHoleCount":5,"haveTimeLimit":false,"limitTime":0,)"
              R"("allUnderNailData":[{"nailId":"7","colorIndex":2,"nailType":2,"nailExternalType":0,"shiftOpenState":false,)"
              R"("boomRound":0,"localPos":{"x":0.1,"y":-3.0,"z":1.0,"w":1.0},"layerIndex":4,"bindNailId":[]}],)"
              R"("allGameBoard":[],"gameNailBoxData":[{"colorIndex":2,"allNailHole":[2]}],"nailCollectChain":["-1_0"]}}})");
}

TEST(LevelFileWriter, WrittenLevelsReadBackUnchanged) {
    GameLevelConfig config;
    config.version = "1.2.3";
    config.Set("10001", RichLevel());
    // A level made only of defaults has to survive as well, next to the full one.
    config.Set("10002", GameChildLevelData{});
    std::string text = WriteLevelConfig(config);
    auto back = ParseLevelConfig(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, "1.2.3");
    ASSERT_EQ(back->Size(), 2u);
    EXPECT_EQ(*back->Find("10001"), RichLevel());
    EXPECT_EQ(*back->Find("10002"), GameChildLevelData{});
    // Writing the level set again must give the same text. This also catches a change in order or
    // number format that comparing the records would miss.
    EXPECT_EQ(WriteLevelConfig(*back), text);
}

// Write, prune, read: the pruned file reads as the full one.
GameChildLevelData PruneRoundTrip(const GameChildLevelData& level, Json* prunedOut = nullptr) {
    // The prune works on the JSON tree in place, so the level is turned into a tree and not into
    // text. The tree is then dumped and parsed, which sends the pruned form through the real
    // reader.
    GameLevelConfig config;
    config.Set("10001", level);
    Json j = LevelConfigToJson(config);
    PruneLevelJson(j);
    if (prunedOut) *prunedOut = j;
    auto back = ParseLevelConfig(j.dump());
    EXPECT_TRUE(back);
    // The EXPECT above does not stop the function, so a failed parse or a missing level has to be
    // handled here before anything is dereferenced.
    return back && back->Find("10001") ? *back->Find("10001") : GameChildLevelData{};
}

TEST(LevelFilePrune, PrunedFileReadsBackAsTheFullOne) {
    Json pruned;
    GameChildLevelData rich = RichLevel();
    GameChildLevelData back = PruneRoundTrip(rich, &pruned);
    // Floats carry two decimals after the prune: 30.1 stays, -120.5 stays.
    EXPECT_EQ(back, rich);

    struct Case {
        const char* name;
        std::function<void(GameChildLevelData&)> change;
        std::function<void(const GameChildLevelData&)> expect;
    };
    // Several rows set a value the prune would normally drop and whose absence could read as
    // something else. A colour of (0, 0.5, 0, 0) may shrink to its y alone, because a missing
    // component of a present vector reads 0. A centre of mass of all zeros must keep its emptied
    // object, since without it the field would read (0, 0, 1, 1).
    const std::vector<Case> cases = {
        {"freeHoleCount 0 stays 0 (absent it would read 5)", [](GameChildLevelData& l) { l.freeHoleCount = 0; },
         [](const GameChildLevelData& l) { EXPECT_EQ(l.freeHoleCount, 0); }},
        {"blue and alpha 0 read back 0",
         [](GameChildLevelData& l) { l.allGameBoard[0].boardColor = BoardVector(0, 0.5f, 0, 0); },
         [](const GameChildLevelData& l) { EXPECT_EQ(l.allGameBoard[0].boardColor, BoardVector(0, 0.5f, 0, 0)); }},
        {"a centre of mass at the origin reads back whole",
         [](GameChildLevelData& l) { l.allGameBoard[0].centerOfMess = BoardVector(0, 0, 0, 0); },
         [](const GameChildLevelData& l) { EXPECT_EQ(l.allGameBoard[0].centerOfMess, BoardVector(0, 0, 0, 0)); }},
        {"colour index 0 reads back 0", [](GameChildLevelData& l) { l.allUnderNailData[0].colorIndex = 0; },
         [](const GameChildLevelData& l) { EXPECT_EQ(l.allUnderNailData[0].colorIndex, 0); }},
        {"Cross holes survive", [](GameChildLevelData& l) {
             // Cross is stored as 0, which the prune removes from ordinary arrays. Without an
             // exception for this list, 0, 0, 1 would shrink to 1 and the box would lose two
             // holes.
             l.gameNailBoxData[0].allNailHole = {NailType::Cross, NailType::Cross, NailType::Triangle};
         },
         [](const GameChildLevelData& l) {
             EXPECT_EQ(l.gameNailBoxData[0].allNailHole,
                       (std::vector<NailType>{NailType::Cross, NailType::Cross, NailType::Triangle}));
         }},
        {"an empty id survives", [](GameChildLevelData& l) { l.allUnderNailData[0].nailId = ""; },
         [](const GameChildLevelData& l) { EXPECT_EQ(l.allUnderNailData[0].nailId, ""); }},
        {"floats round to two decimals, halves to even",
         [](GameChildLevelData& l) {
             // 0.125 and 0.375 are exact in binary and so are true halves: the even neighbour is
             // 0.12 for the first and 0.38 for the second. 12.3456 is no half and simply rounds to
             // 12.35.
             l.allGameBoard[0].pos = BoardVector(0.125f, 0.375f, 12.3456f, 1);
             l.allGameBoard[0].rotation = 0.001f;
         },
         [](const GameChildLevelData& l) {
             EXPECT_FLOAT_EQ(l.allGameBoard[0].pos.x, 0.12f);
             EXPECT_FLOAT_EQ(l.allGameBoard[0].pos.y, 0.38f);
             EXPECT_FLOAT_EQ(l.allGameBoard[0].pos.z, 12.35f);
             EXPECT_EQ(l.allGameBoard[0].rotation, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a new level, so one row's change cannot reach the next.
        GameChildLevelData l = RichLevel();
        c.change(l);
        c.expect(PruneRoundTrip(l));
    }
}

TEST(LevelFilePrune, RemovesFalseZeroAndNullButKeepsStringsArraysAndObjects) {
    // Works on a plain tree with made-up keys to show the general rules: 0, 0.0, false and null
    // go, from objects and arrays alike, while empty strings, arrays and objects stay. The list
    // under "allNailHole" is left whole because of its key.
    Json j = Json::parse(R"({"a":0,"b":false,"c":null,"d":"","e":[],"f":{},"g":[0,1,false,"",null,2.5],)"
                         R"("allNailHole":[0,0,1],"h":{"x":0.0,"y":1.005,"z":true},"i":-0.0})");
    PruneLevelJson(j);
    // 1.005 lies slightly below the half as a double, so it rounds to 1.0. The -0.0 stays although
    // it compares equal to 0.0, so a removal test built on == 0 alone would change this result.
    EXPECT_EQ(j.dump(), R"({"d":"","e":[],"f":{},"g":[1,"",2.5],"allNailHole":[0,0,1],"h":{"y":1.0,"z":true},"i":-0.0})");
}

}  // namespace
}  // namespace Tavol::Common
