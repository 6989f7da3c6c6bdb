// The level editor's file side and working level: export into the level set,
// the pruned save read back by the game's level reader, import.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/devtools/read_all.h"

#include "devtools/level_edit_config_store.h"
#include "devtools/level_edit_model.h"
#include "engine/platform/files.h"
#include "tests/support/harness.h"

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;
using Json = nlohmann::ordered_json;

// Every float of a written level to two decimals, halves to even, as the
// pruned file carries them; integers stay.
void RoundFloats(Json& j) {
    // Arrays and objects are both walked, and the elements are taken by reference so that the
    // rounding lands in the document itself.
    if (j.is_structured()) {
        for (auto& v : j) RoundFloats(v);
    } else if (j.is_number_float()) {
        // nearbyint follows the current rounding mode, by default halves to even: 0.125 becomes
        // 12.5, then 12, then 0.12. std::round would give 0.13 and differ from the saved file.
        j = std::nearbyint(j.get<double>() * 100.0) / 100.0;
    }
}

using Testing::ReadAll;

class LevelEditStoreTest : public ::testing::Test {
protected:
    // A persistent folder of its own: no downloaded level set but the test's.
    Tavol::Testing::Harness h;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tavol-level-edit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown can leave a level set behind, and a test would then
        // load that instead of the built-in levels. Removing a folder that doesn't exist is no
        // error.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(LevelEditStoreTest, EveryBuiltInLevelSurvivesAPrunedSaveAndTheGameReader) {
    std::string text = ReadAll(std::filesystem::path(TAVOL_SOURCE_DIR) / "assets/resources/config/boardLevelConfig.json");
    auto builtIn = ParseLevelConfig(text);
    ASSERT_TRUE(builtIn);
    ASSERT_GT(builtIn->Size(), 0u);

    LevelEditConfigStore store(dir);
    // The set is put in directly, without LoadConfigData, so the save below is made from the
    // shipped levels whatever the folder holds.
    store.Config() = *builtIn;
    store.SetCutLevel(true);
    ASSERT_TRUE(store.ClearAndSaveConfigData());
    std::string saved = ReadAll(store.FilePath());
    // A shorter text than the plain serialiser's shows that the cut setting took effect; without
    // it the round trip would pass even if nothing were pruned.
    EXPECT_LT(saved.size(), WriteLevelConfig(*builtIn).size());

    LevelEditConfigStore reread(dir);
    ASSERT_TRUE(reread.LoadConfigData());
    ASSERT_EQ(reread.Config().Size(), builtIn->Size());
    for (const auto& [id, level] : builtIn->Levels()) {
        SCOPED_TRACE(id);
        const GameChildLevelData* back = reread.Config().Find(id);
        ASSERT_NE(back, nullptr);
        // Levels are compared as JSON after rounding both sides, because the pruned file carries
        // two decimals and a direct comparison with the unrounded source would fail.
        Json want = LevelDataToJson(level), got = LevelDataToJson(*back);
        RoundFloats(want);
        RoundFloats(got);
        EXPECT_EQ(got, want);
    }
    // A second pruned save of the re-read set writes the same bytes.
    reread.SetCutLevel(true);
    // Pruning has to be stable: values that went through it once must not shift again, or each
    // load and save in the editor would alter levels nobody touched.
    EXPECT_EQ(reread.SavedText(), saved);
}

TEST_F(LevelEditStoreTest, ExportChecksTheIdAndSavesTheWholeSetInPlace) {
    LevelEditConfigStore store(dir);
    ASSERT_TRUE(store.LoadConfigData());  // nothing saved here yet: the built-in levels
    const size_t builtIn = store.Config().Size();
    ASSERT_GT(builtIn, 0u);
    GameChildLevelData first;
    // The two levels differ in their free hole count, so 3 or 9 tells later which of them the
    // store holds.
    first.freeHoleCount = 3;
    GameChildLevelData second;
    second.freeHoleCount = 9;

    // An empty id is refused before anything is written, so not even the file exists afterwards.
    EXPECT_EQ(store.ExportLevel("", first, true), LevelEditConfigStore::ExportResult::EmptyId);
    EXPECT_FALSE(std::filesystem::exists(store.FilePath()));
    // The last argument asks for the check against an existing id. This id is new, so the export
    // goes through at once.
    EXPECT_EQ(store.ExportLevel("90001", first, true), LevelEditConfigStore::ExportResult::Exported);
    const std::string afterFirst = ReadAll(store.FilePath());

    // An id already there asks first and changes nothing until confirmed.
    EXPECT_EQ(store.ExportLevel("90001", second, true), LevelEditConfigStore::ExportResult::AlreadyExists);
    EXPECT_EQ(store.Config().Find("90001")->freeHoleCount, 3);
    // The bytes on disk are compared as well as the set in memory, since a refused export must
    // leave both alone.
    EXPECT_EQ(ReadAll(store.FilePath()), afterFirst);
    EXPECT_EQ(store.ExportLevel("90001", second, false), LevelEditConfigStore::ExportResult::Exported);
    EXPECT_EQ(store.Config().Find("90001")->freeHoleCount, 9);
    // Two exports under one id add a single level; the second replaces the first.
    EXPECT_EQ(store.Config().Size(), builtIn + 1);

    // Written through a temporary file: nothing else is left in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(store.FilePath().parent_path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    // The cut setting was not switched on for this store, so the file must equal the serialiser's
    // text byte for byte.
    EXPECT_EQ(ReadAll(store.FilePath()), WriteLevelConfig(store.Config()));  // unpruned: the serialiser's text
}

// Which level set the editor starts from, and where it saves it, for each
// kind of folder it can be given.
TEST_F(LevelEditStoreTest, TheSetComesFromTheNewestCopyAndGoesBackToTheFolder) {
    const std::string builtInText = ReadAll(std::filesystem::path(TAVOL_SOURCE_DIR) /
                                            "assets/resources/config/boardLevelConfig.json");
    const size_t builtIn = ParseLevelConfig(builtInText)->Size();
    // One level under `id`: the shipped first level, or one with nothing in
    // it, which the game cannot play.
    const GameChildLevelData playable = *ParseLevelConfig(builtInText)->Find("10001");
    // Each set holds a single level, so a loaded size of 1 together with the id tells whether the
    // editor's own file, the download or the built-in set was taken.
    auto setOf = [&](const char* id, bool canBePlayed = true) {
        GameLevelConfig set;
        set.Set(id, canBePlayed ? playable : GameChildLevelData{});
        return WriteLevelConfig(set);
    };
    struct Case {
        const char* name;
        const char* ownFile;     // the editor's file under dir, or nullptr
        const char* downloaded;  // the recorded version of a downloaded set "70001", or nullptr
        const char* loadedId;    // a level the loaded set holds
        size_t loadedSize;
        const char* savedFile;   // where the save goes, under dir
        bool unplayableDownload = false;  // the game refuses such a download for the built-in set
    };
    // The save path follows the folder's layout: an existing own file is written back where it was
    // found, and without one the save goes to Resources/config. A download changes what is loaded
    // but not where it is saved.
    const Case cases[] = {
        {"a fresh data folder", nullptr, nullptr, "10001", builtIn, "Resources/config/boardLevelConfig.json"},
        {"a data folder with a save", "Resources/config/boardLevelConfig.json", nullptr, "60001", 1,
         "Resources/config/boardLevelConfig.json"},
        {"the project's asset folder", "resources/config/boardLevelConfig.json", nullptr, "60001", 1,
         "resources/config/boardLevelConfig.json"},
        {"a resources folder", "config/boardLevelConfig.json", nullptr, "60001", 1, "config/boardLevelConfig.json"},
        {"a newer download", "resources/config/boardLevelConfig.json", "1.0.5", "70001", 1,
         "resources/config/boardLevelConfig.json"},
        {"a download not newer", "resources/config/boardLevelConfig.json", "1.0.0", "60001", 1,
         "resources/config/boardLevelConfig.json"},
        {"a newer download, nothing saved yet", nullptr, "1.0.5", "70001", 1, "Resources/config/boardLevelConfig.json"},
        {"a newer download that cannot be played", nullptr, "1.0.5", "10001", builtIn,
         "Resources/config/boardLevelConfig.json", true},
    };
    const std::filesystem::path persistent = Engine::Files::PersistentDataPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both places are emptied for each case. A newer download left by an earlier case would
        // otherwise win over the own file that the next case expects to load.
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(persistent / "config");
        if (c.ownFile) ASSERT_TRUE(Engine::Files::WriteFileAtomic(dir / c.ownFile, setOf("60001")));
        if (c.downloaded) {
            ASSERT_TRUE(Engine::Files::WriteFileAtomic(persistent / "config/brameloConfigs/boardLevelConfig.json",
                                                       setOf("70001", !c.unplayableDownload)));
            // The download's version comes from this separate record, not from the level file.
            // With 1.0.5 the download is taken, while with 1.0.0 the editor's own file stays in
            // use.
            ASSERT_TRUE(Engine::Files::WriteFileAtomic(
                persistent / "config/configVersion.json",
                std::string(R"({"version":"1","timestamp":100,"brameloConfigs":{"boardLevelConfig":")") +
                    c.downloaded + R"("},"common":{"manifest":"1.0.0"}})"));
        }
        LevelEditConfigStore store(dir);
        ASSERT_TRUE(store.LoadConfigData());
        EXPECT_NE(store.Config().Find(c.loadedId), nullptr);
        EXPECT_EQ(store.Config().Size(), c.loadedSize);
        EXPECT_EQ(store.FilePath(), dir / c.savedFile);
        // Adding a level saves the whole set, so a set that came from a download now lands in the
        // editor's folder with the new level: 1 + 1 = 2 levels.
        ASSERT_TRUE(store.RefreshAddLevelData("90001", GameChildLevelData{}));
        const auto saved = ParseLevelConfig(ReadAll(dir / c.savedFile));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Size(), c.loadedSize + 1);
        EXPECT_NE(saved->Find(c.loadedId), nullptr);
    }
    // TearDown removes dir alone, so what the last case wrote to the persistent folder is removed
    // here.
    std::filesystem::remove_all(persistent / "config");
}

TEST_F(LevelEditStoreTest, AnUnreadableFileIsNeverOverwritten) {
    std::filesystem::create_directories(dir / "Resources/config");
    const std::filesystem::path file = dir / "Resources" / LevelEditConfigStore::kFileName;
    // The first text is JSON cut off in the middle, the second is valid JSON of the wrong shape.
    // Both must count as unreadable.
    for (const std::string bad : {std::string("{\"data\":{\"10001\":"), std::string("[1,2]")}) {
        SCOPED_TRACE(bad);
        { std::ofstream(file, std::ios::binary) << bad; }
        LevelEditConfigStore store(dir);
        EXPECT_FALSE(store.LoadConfigData());
        EXPECT_TRUE(store.Config().Empty());
        // The failed load has to block later saves too. The store is empty at this point, so a
        // save would replace the damaged file, and whatever could be recovered from it, with one
        // blank level.
        EXPECT_FALSE(store.RefreshAddLevelData("10001", GameChildLevelData{}));
        EXPECT_EQ(ReadAll(file), bad);
    }
    // An empty file is simply a new set.
    { std::ofstream(file, std::ios::binary) << ""; }
    // The stream above is a temporary that closes at the end of its statement, so the text is on
    // disk before the store reads it.
    LevelEditConfigStore store(dir);
    EXPECT_TRUE(store.LoadConfigData());
    EXPECT_TRUE(store.RefreshAddLevelData("10001", GameChildLevelData{}));
}

TEST(LevelEditModel, FreeHolesClampAndTheUnderBoardLayerSendsBoardsToLayerZero) {
    LevelEditModel m;
    EXPECT_EQ(m.FreeHoleCount(), 5);
    // The steps add up from the default of 5: 5 - 3 = 2, then 2 - 3 stops at 0, and 0 + 20 stops
    // at 14. The count is clamped at once, so -14 leads from 14 straight back to 0 with no
    // overshoot to work off.
    const struct { int delta; int want; } steps[] = {{-3, 2}, {-3, 0}, {-1, 0}, {20, 14}, {1, 14}, {-14, 0}};
    for (auto s : steps) {
        m.ChangeFreeHoleCount(s.delta);
        EXPECT_EQ(m.FreeHoleCount(), s.want) << "after " << s.delta;
    }

    m.SelectLayer(kUnderBoardLayer);
    m.AddLooseNail(2, 10, 20);  // a screw stays on the under-board layer
    EXPECT_EQ(m.Layer(kUnderBoardLayer).size(), 1u);
    // AddBoard returns the board's position within the layer it ended up on. As the under-board
    // layer takes no boards, that is layer 0 here, and the current layer moves there with it.
    int at = m.AddBoard("3");
    EXPECT_EQ(m.CurLayer(), 0);
    EXPECT_EQ(m.Layer(0).size(), 1u);
    EXPECT_EQ(m.Board(0, at).belongLayer, 0);
    m.SelectLayer(11);  // no such layer: ignored
    EXPECT_EQ(m.CurLayer(), 0);
}

TEST(LevelEditModel, BuildLevelWritesTheFieldsAndImportRestoresThem) {
    LevelEditModel m;
    // Layers are filled in the order 4, under-board, 2, 0, so the order checked in the built level
    // can't come from the order of insertion.
    m.SelectLayer(4);
    m.AddLooseNail(1, 5, 6);
    m.SelectLayer(kUnderBoardLayer);
    m.AddLooseNail(0, 1, 2);
    m.SelectLayer(2);
    int b2 = m.AddBoard("1");
    // The arguments are layer, board, colour and position, so this is a screw of colour 8 at x =
    // -30 on the board.
    m.AddNailToBoard(2, b2, 8, -30, 0);
    // The built level carries the angle within one positive turn, so -90 is checked as 270 further
    // down.
    m.Board(2, b2).rotation = -90;
    m.SelectLayer(0);
    int b0 = m.AddBoard("5");
    m.AddNailToBoard(0, b0, 3, 12, 0);
    m.Boxes().push_back(GameNailBoxData{3, {NailType::Cross, NailType::Cross, NailType::Cross}});

    // An empty text means no limit. "-5" is kept as a number but sets no limit either, while a
    // fraction or a word yields no level at all.
    struct { const char* text; bool ok; bool limit; int time; } times[] = {
        {"60", true, true, 60}, {"", true, false, 0}, {"-5", true, false, -5}, {"1.5", false, false, 0}, {"abc", false, false, 0}};
    for (auto t : times) {
        SCOPED_TRACE(t.text);
        m.TimeText() = t.text;
        auto level = m.BuildLevel();
        ASSERT_EQ(level.has_value(), t.ok);
        if (!t.ok) continue;
        EXPECT_EQ(level->haveTimeLimit, t.limit);
        EXPECT_EQ(level->limitTime, t.time);
    }
    // The loop leaves "abc" in the field, for which BuildLevel returns nothing, so a valid text
    // must be back before the result is dereferenced.
    m.TimeText() = "60";
    GameChildLevelData level = *m.BuildLevel();
    // Under-board screws first, then loose screws layer by layer; boards by layer.
    ASSERT_EQ(level.allUnderNailData.size(), 2u);
    EXPECT_EQ(level.allUnderNailData[0].layerIndex, kUnderBoardLayer);
    EXPECT_EQ(level.allUnderNailData[1].layerIndex, 4);
    ASSERT_EQ(level.allGameBoard.size(), 2u);
    EXPECT_EQ(level.allGameBoard[0].boardId, "5");
    EXPECT_EQ(level.allGameBoard[1].boardId, "1");
    EXPECT_EQ(level.allGameBoard[1].rotation, 270);
    EXPECT_EQ(level.totalLayer, 0);
    EXPECT_EQ(level.freeHoleCount, 5);
    // Screw ids are unique within the level.
    std::set<std::string> ids;
    for (auto& n : level.allUnderNailData) ids.insert(n.nailId);
    for (auto& b : level.allGameBoard)
        for (auto& n : b.allNailData) ids.insert(n.nailId);
    // Two loose screws and one on each of the two boards make four; a repeated id would shrink the
    // set.
    EXPECT_EQ(ids.size(), 4u);

    // A fresh model has no chain and five free holes, so these two values show that the import
    // really carries them over.
    level.nailCollectChain = {"-1_0", "0_0"};
    level.freeHoleCount = 0;
    LevelEditModel other;
    other.Import(level);
    EXPECT_EQ(other.TimeText(), "60");
    EXPECT_EQ(other.CurLayer(), 2);  // the layer of the last board
    EXPECT_EQ(other.FreeHoleCount(), 0);
    // The whole level is compared, so a field that either Import or BuildLevel forgets shows up
    // here.
    EXPECT_EQ(*other.BuildLevel(), level);

    // The imported chain goes into the next export; a -5 time imports as empty.
    level.haveTimeLimit = false;
    level.limitTime = -5;
    other.Import(level);
    EXPECT_EQ(other.TimeText(), "");
    other.ClearAll();
    // Clearing empties the boards but leaves the imported chain in place for the next build.
    EXPECT_EQ(other.BuildLevel()->nailCollectChain, (std::vector<std::string>{"-1_0", "0_0"}));
    EXPECT_TRUE(other.BuildLevel()->allGameBoard.empty());
}

}  // namespace
}  // namespace Tavol::DevTools

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;

TEST(LevelEditNails, ColourWrapsBothWays) {
    // There are nine colours, 0 to 8. A step may exceed the range by more than one: 7 + 10 = 17,
    // and 17 - 9 = 8.
    const struct { int from, delta, want; } cases[] = {{8, 1, 0}, {0, -1, 8}, {3, 1, 4}, {4, -1, 3}, {7, 10, 8}};
    for (auto c : cases) {
        GameNailData n;
        n.colorIndex = c.from;
        LevelEditModel::OnChangeColorIndex(n, c.delta);
        EXPECT_EQ(n.colorIndex, c.want) << c.from << " + " << c.delta;
    }
}

// Two boards on layer 0 with a rope and a chain among four screws.
struct BoundScrews {
    LevelEditModel m;
    std::string a, b, c, d;
    // The screws are kept by id, not by reference, because adding another screw can move the
    // stored ones. AddLooseNail takes a colour and a position, so c and d are loose screws of
    // colours 3 and 4 on the current layer, 0.
    BoundScrews() {
        int b0 = m.AddBoard("1");
        a = m.AddNailToBoard(0, b0, 1, 0, 0).nailId;
        b = m.AddNailToBoard(0, b0, 2, 40, 0).nailId;
        c = m.AddLooseNail(3, 100, 100).nailId;
        d = m.AddLooseNail(4, 200, 100).nailId;
    }
};

TEST(LevelEditNails, RefreshResetsCountdownsAndBindsTheRopePartnerBack) {
    const struct { NailExternalType type; int want; } cases[] = {
        {NailExternalType::Shift, 0}, {NailExternalType::Chained, 0}, {NailExternalType::Connected, 0},
        {NailExternalType::Frozen, 3}, {NailExternalType::Boom, 3}, {NailExternalType::None, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(NailExternalTypeName(c.type));
        // Each case gets new screws, so a countdown reset by one kind can't leak into the next.
        BoundScrews s;
        GameNailData& n = *s.m.GetNaiById(s.a);
        n.nailExternalType = c.type;
        n.boomRound = 3;
        s.m.RefreshShow(n);
        EXPECT_EQ(s.m.GetNaiById(s.a)->boomRound, c.want);
    }

    BoundScrews s;
    GameNailData& rope = *s.m.GetNaiById(s.a);
    rope.nailExternalType = NailExternalType::Connected;
    rope.bindNailId = {s.c};
    // The partner starts with other bindings so that the refresh is seen to replace its list with
    // the rope's id, not to append to it.
    s.m.GetNaiById(s.c)->bindNailId = {s.d, s.b};
    s.m.RefreshShow(rope);
    EXPECT_EQ(s.m.GetNaiById(s.c)->bindNailId, std::vector<std::string>{s.a});
    EXPECT_EQ(s.m.GetNaiById("no such id"), nullptr);
}

TEST(LevelEditNails, DeletingAScrewUnbindsItAndTakesItOutOfTheLevel) {
    BoundScrews s;
    GameNailData& chain = *s.m.GetNaiById(s.a);
    chain.nailExternalType = NailExternalType::Chained;
    // The same screw is listed twice. Deleting it takes out the first entry alone, so {c, d, c}
    // becomes {d, c}.
    chain.bindNailId = {s.c, s.d, s.c};
    GameNailData& frozen = *s.m.GetNaiById(s.b);
    frozen.nailExternalType = NailExternalType::Frozen;  // not a binding type: keeps its list
    frozen.bindNailId = {s.c};

    ASSERT_TRUE(s.m.RemoveNail(s.c));
    EXPECT_EQ(s.m.GetNaiById(s.c), nullptr);
    EXPECT_EQ(s.m.GetNaiById(s.a)->bindNailId, (std::vector<std::string>{s.d, s.c}));
    EXPECT_EQ(s.m.GetNaiById(s.b)->bindNailId, std::vector<std::string>{s.c});
    EXPECT_EQ(s.m.BuildLevel()->allUnderNailData.size(), 1u);

    // A board screw goes too; a screw on another layer is out of reach.
    ASSERT_TRUE(s.m.RemoveNail(s.b));
    EXPECT_EQ(s.m.BuildLevel()->allGameBoard[0].allNailData.size(), 1u);
    s.m.SelectLayer(3);
    // RemoveNail searches the current layer and nothing else. Screw d lies on layer 0, so it can't
    // be deleted while layer 3 is selected.
    EXPECT_FALSE(s.m.RemoveNail(s.d));
    EXPECT_NE(s.m.GetNaiById(s.d), nullptr);
}

}  // namespace
}  // namespace Tavol::DevTools

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;

TEST(LevelEditBoards, ScaleStepsOneAxisAndTheCentreNudges) {
    // The result is rounded to one decimal after the step: 1.23 + 0.1 = 1.33 gives 1.3. There is
    // no lower bound, so stepping down from 0 gives -0.1.
    const struct { float from; bool add; float want; } steps[] = {
        {1, true, 1.1f}, {1, false, 0.9f}, {1.23f, true, 1.3f}, {0.1f, false, 0}, {0, false, -0.1f}};
    for (auto s : steps) EXPECT_FLOAT_EQ(LevelEditModel::StepScale(s.from, s.add), s.want) << s.from;

    LevelEditModel m;
    int b = m.AddBoard("2");
    m.Board(0, b).scale = BoardVector(1, 1.23f, 1, 1);
    m.OnClickChangeHorizontalScale(0, b, true);
    // The vertical 1.23 has to survive a horizontal step exactly; rounding it along with the other
    // axis would show here.
    EXPECT_EQ(m.Board(0, b).scale, BoardVector(1.1f, 1.23f, 1, 1));
    m.OnClickChangeVerticalScale(0, b, false);
    EXPECT_FLOAT_EQ(m.Board(0, b).scale.y, 1.1f);
    m.OnClickChangeHorizontalCore(0, b, false);
    m.OnClickChangeVerticalCore(0, b, true);
    m.OnClickChangeVerticalCore(0, b, true);
    // Each press moves the centre by one whole unit along its axis: one step back horizontally,
    // two forward vertically.
    EXPECT_EQ(m.Board(0, b).centerOfMess, BoardVector(-1, 2, 1, 1));
}

TEST(LevelEditBoards, UndoWalksBackTheLastDraggedItemOnly) {
    LevelEditModel m;
    int board = m.AddBoard("1");
    m.AddLooseNail(0, 5, 5);
    // Elements are numbered by insertion within the layer, so the board is 0 and the screw 1. Two
    // drags leave two old positions, and one undo returns to the point between them, x = 10.
    m.Drag(0, board, 10, 10);
    m.Drag(0, board, 20, 20);
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(m.Layer(0)[board].board.pos.x, 10);

    m.Drag(0, 1, 50, 60);  // the screw: the board's history is gone
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(m.Layer(0)[1].nail.localPos.x, 5);
    // The board was still one step away from its start, but dragging the screw dropped that
    // history, so the board stays at 10.
    EXPECT_FALSE(m.Undo());
    EXPECT_EQ(m.Layer(0)[board].board.pos.x, 10);

    // Deleting the last-dragged screw leaves nothing to undo.
    m.Drag(0, 1, 70, 70);
    ASSERT_TRUE(m.RemoveNail(m.Layer(0)[1].nail.nailId));
    EXPECT_FALSE(m.Undo());
}

}  // namespace
}  // namespace Tavol::DevTools
