// The console's views built from the shipped template: the full view's
// filters, search, stripes, selection and delete, the detail pane's copy, the
// badge's counts, colours and snapping, and the info view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/console/console_all.h"
#include "devtools/console/console_mini.h"
#include "devtools/console/console_types.h"
#include "devtools/console/runtime_console.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "framework/log_utils.h"
#include "tests/support/harness.h"
#include "tests/support/source_files.h"

namespace VeyFramework::Console {
namespace {

using Tavol::Framework::LogUtils;

// Builds the real console hierarchy for each test. The component pointers don't own anything: they
// point into the scene that SetUp instantiates under the console's root.
class ConsoleViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before anything is built, so warnings and errors raised while parsing or
        // instantiating the template are kept. The line arrives as a view and is copied into a
        // string of its own, so it can still be read after the callback returns.
        mProblems = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            if (level != Engine::LogLevel::Info) problems.emplace_back(line);
        });
        RegisterConsoleTypes();
        Engine::GameObject* root = &h.MakeCanvas("RuntimeConsole")->GetGameObject();
        console = root->AddComponent<RuntimeConsole>();
        // The tests expect exact entry counts, such as five after Write("LWELW"), so lines from
        // the system log must not mix in.
        console->receiveAndroidLog = false;
        const std::string file = "assets/common/prefab/prefab_runtime_console.prefab";
        prefab = Engine::Prefab::Parse(Tavol::Testing::ReadSource(file), file);
        ASSERT_NE(prefab, nullptr);
        Engine::GameObject* views = Engine::Instantiate(*prefab, root);
        ASSERT_NE(views, nullptr);
        all = views->GetComponentInChildren<ConsoleAll>(true);
        mini = views->GetComponentInChildren<ConsoleMini>(true);
        bottom = views->GetComponentInChildren<ConsoleBottom>(true);
        info = views->GetComponentInChildren<ConsoleInfo>(true);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these four
        // pointers without checking them again.
        ASSERT_TRUE(all && mini && bottom && info);
        console->consoleAll = all;
        console->consoleMini = mini;
        console->consoleBottom = bottom;
        console->consoleInfo = info;
        // The views are attached first and the root activated afterwards, because the console
        // hands out lines only while it is active.
        root->SetActive(true);
        console->ShowConsoleAll();
        h.StepFrames(2);
    }
    // The sink captures this fixture, so it has to go before the fixture is destroyed. gtest runs
    // TearDown even when an assertion in SetUp has failed.
    void TearDown() override { Engine::RemoveLogSink(mProblems); }

    // Logs one line of each kind given ('L' log, 'W' warning, 'E' error) and lets the console drain.
    void Write(const std::string& kinds, const std::string& prefix = "line") {
        for (char k : kinds) {
            const std::string text = prefix + " " + std::to_string(++written) + " " + k;
            if (k == 'W') LogUtils::LogWarning(text);
            else if (k == 'E') LogUtils::LogError(text);
            else LogUtils::Log(text);
        }
        // Lines are queued as they are written and reach the views when a frame drains the queue.
        h.StepFrames(1);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& c : all->ShownLogs()) {
            const std::string& text = c->log.condition();
            // Cuts off whatever precedes "line" in the stored text. An entry without that word
            // would make substr throw, so this works only for lines written with the default
            // prefix.
            out.push_back(text.substr(text.find("line")));
        }
        return out;
    }
    // The row view bound to the shown entry at data index i.
    LogView* RowOf(int i) const {
        // Row views are pooled, so a view counts only if it is active and bound to i. The index is
        // a place among the rows that pass the filter, not the entry's running number.
        for (auto* item : all->loopListMini->allLoopItem()) {
            if (item->id() == i && item->go().ActiveSelf()) return item->go().GetComponent<LogView>();
        }
        return nullptr;
    }

    Tavol::Testing::Harness h;
    std::shared_ptr<const Engine::Prefab> prefab;
    RuntimeConsole* console = nullptr;
    ConsoleAll* all = nullptr;
    ConsoleMini* mini = nullptr;
    ConsoleBottom* bottom = nullptr;
    ConsoleInfo* info = nullptr;
    std::vector<std::string> problems;
    // Last number given out by Write. It never restarts, not even when the console's own numbering
    // does.
    int written = 0;
    int mProblems = 0;
};

TEST_F(ConsoleViewsTest, TheTemplateBuildsWithoutAProblem) {
    // One failure per problem, so a broken template reports all of them in one run.
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(all->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(mini->IsActive()) << "the full view replaces the badge";
}

TEST_F(ConsoleViewsTest, KindTogglesAndTheSearchFilterTheRowsInRunningOrder) {
    Write("LWELW");
    ASSERT_EQ(all->AllLogs().size(), 5u);
    all->togWarring->SetIsOn(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"line 1 L", "line 3 E", "line 4 L"}));
    Write("W");
    EXPECT_EQ(all->ShownLogs().size(), 3u) << "a hidden kind adds no row";
    EXPECT_EQ(all->txtWarringNum->GetText(), "3") << "but its count still rises";
    // Switching a kind off also greys its count. Comparing the red component is enough to tell the
    // colours apart here.
    EXPECT_EQ(all->txtWarringNum->GetColor().r, ConsoleAll::_ColTxtGray.r);
    all->togWarring->SetIsOn(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"line 1 L", "line 2 W", "line 3 E", "line 4 L", "line 5 W",
                                                 "line 6 W"}));

    all->iptSearch->SetText("LINE 4");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"line 4 L"})) << "the search ignores case";
    all->togLog->SetIsOn(false);
    EXPECT_TRUE(Shown().empty());
    all->iptSearch->SetText("");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"line 2 W", "line 3 E", "line 5 W", "line 6 W"}))
        << "clearing the search keeps the kind filter";
}

TEST_F(ConsoleViewsTest, RowsAreStripedAndTheOpenEntryIsBlue) {
    Write("LLL");
    h.StepFrames(1);
    ASSERT_NE(RowOf(0), nullptr);
    ASSERT_NE(RowOf(1), nullptr);
    EXPECT_EQ(RowOf(0)->BgColor().r, LogView::_ColItemBlack.r);
    EXPECT_EQ(RowOf(1)->BgColor().r, LogView::_ColItemWhite.r) << "odd rows are lighter";
    // The open entry's colour takes precedence over the stripe that row 1 had a moment ago.
    RowOf(1)->OnClickLog();
    EXPECT_EQ(RowOf(1)->BgColor().b, LogView::_ColItemBlue.b);
}

// Under a filter the tapped row's own entry opens and the scroll target is
// its place among the shown rows.
TEST_F(ConsoleViewsTest, SelectingUnderAFilterOpensTheTappedLine) {
    Write("LWLWLW");
    all->togLog->SetIsOn(false);
    h.StepFrames(1);
    LogView* row = RowOf(1);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->logCache()->log.condition().find("line 4 W"), std::string::npos);
    row->OnClickLog();
    ASSERT_NE(bottom->shownLog(), nullptr);
    EXPECT_EQ(bottom->shownLog(), row->logCache());
    EXPECT_TRUE(bottom->goLogFull->ActiveSelf());
    // The selection is held as the entry's running number, which stays valid when a filter moves
    // the rows.
    EXPECT_EQ(all->SelectLogIndex(), row->logCache()->index);
    EXPECT_FLOAT_EQ(all->SelectScrollTarget(), 1.0f - 1.0f / 3.0f);

    // Another row moves the selection; the same row again closes it.
    LogView* other = RowOf(2);
    ASSERT_NE(other, nullptr);
    other->OnClickLog();
    EXPECT_EQ(bottom->shownLog(), other->logCache());
    EXPECT_NE(other->logCache()->log.condition().find("line 6 W"), std::string::npos);
    // Only one entry is open at a time: choosing another also resets the flag on the earlier one.
    EXPECT_FALSE(row->logCache()->isFull);
    other->OnClickLog();
    // -1 means that nothing is selected.
    EXPECT_EQ(all->SelectLogIndex(), -1);
    EXPECT_FALSE(bottom->goLogFull->ActiveSelf());
}

TEST_F(ConsoleViewsTest, SelectingWithNothingShownDoesNothing) {
    Write("LL");
    const int32_t firstIndex = all->AllLogs().front()->index;
    all->togLog->SetIsOn(false);
    ASSERT_TRUE(all->ShownLogs().empty());
    // The number belongs to an entry that exists but is filtered out, so the request has to be
    // dropped rather than open a hidden line.
    all->ShowFullLog(nullptr, firstIndex);
    EXPECT_EQ(all->SelectLogIndex(), -1);
    EXPECT_EQ(bottom->shownLog(), nullptr);
    all->OnClickSelect();  // no division by an empty list
    // Normalized scroll positions run from 0 to 1, so -1 can't be mistaken for a target.
    EXPECT_EQ(all->SelectScrollTarget(), -1.0f);
}

TEST_F(ConsoleViewsTest, DeleteStartsTheListAgain) {
    Write("LWE");
    all->OnClickDelete();
    EXPECT_TRUE(all->AllLogs().empty());
    EXPECT_EQ(all->txtLogNum->GetText(), "0");
    EXPECT_EQ(all->txtErrorNum->GetText(), "0");
    h.StepFrames(1);
    EXPECT_EQ(RowOf(0), nullptr) << "no row is visible";
    Write("L");
    ASSERT_EQ(all->AllLogs().size(), 1u);
    EXPECT_EQ(all->AllLogs().front()->index, 0);
}

TEST_F(ConsoleViewsTest, CopyPutsMessageAndStackOnTheClipboard) {
    // A known value on the clipboard shows whether the copy wrote anything, even an empty text.
    Engine::SetClipboardText("before");
    bottom->OnClickCopy();
    EXPECT_EQ(Engine::GetClipboardText(), "before") << "nothing shown, nothing copied";
    LogUtils::LogWithType(Engine::LogType::Exception, "boom", "at Main()");
    h.StepFrames(1);
    // Opens the newest entry by number, with no row view involved.
    all->ShowFullLog(nullptr, all->AllLogs().back()->index);
    bottom->OnClickCopy();
    // The clipboard gets the plain message and stack, while the pane shows the same text with bold
    // and size tags, so the copy can't simply reuse the label's text.
    EXPECT_EQ(Engine::GetClipboardText(), "boom\nat Main()");
    EXPECT_EQ(bottom->txtContent->GetText(), "<b>boom</b>\n<size=12>at Main()</size>");
}

TEST_F(ConsoleViewsTest, TheBadgeCapsItsCountsAndTakesTheWorstColour) {
    // SetUp opened the full view, which hid the badge.
    mini->SetActive(true);
    EXPECT_EQ(mini->Background().r, mini->colNormal.r);
    for (int i = 0; i < 1500; ++i) mini->AddLog(ConsoleLogType::Warning);
    EXPECT_EQ(mini->txtWarring->GetText(), "999");
    EXPECT_EQ(mini->Background().r, mini->colWarring.r);
    mini->AddLog(ConsoleLogType::Assert);
    EXPECT_EQ(mini->Count(ConsoleLogType::Error), 1) << "an assertion counts as an error";
    // One assertion outranks 1500 warnings: the colour follows the most severe kind, not the most
    // frequent.
    EXPECT_EQ(mini->Background().r, mini->colError.r);
    mini->ClearLog();
    EXPECT_EQ(mini->txtWarring->GetText(), "0");
    EXPECT_EQ(mini->Background().r, mini->colError.r) << "a clear keeps the colour";
    // Values on both sides of the cap: 999 is still exact, and anything above it reads the same.
    const std::vector<std::pair<int, std::string>> caps{{0, "0"}, {998, "998"}, {999, "999"}, {5000, "999"}};
    for (const auto& [n, text] : caps) EXPECT_EQ(ConsoleMini::CountText(n), text);
}

TEST(ConsoleBadgeSnap, TheBadgeGoesToTheNearestEdge) {
    struct Case {
        glm::vec2 pos;
        glm::vec2 target;
    };
    // Positions are measured from the canvas centre, so the edges lie at x = ±360 and y = ±640.
    // Less the badge's half size, it rests at x = ±260 or y = ±560, and the other coordinate is
    // left alone. At {100, 600} the top is 40 away and the right side 260, so only y changes.
    const glm::vec2 canvas{720.0f, 1280.0f};
    const glm::vec2 half{100.0f, 80.0f};
    const std::vector<Case> cases{
        {{0.0f, 0.0f}, {260.0f, 0.0f}},      // dead centre of a tall canvas: a tie of sides goes right
        {{-200.0f, 30.0f}, {-260.0f, 30.0f}},  // nearer the left
        {{100.0f, 600.0f}, {100.0f, 560.0f}},  // nearer the top than either side
        {{-50.0f, -610.0f}, {-50.0f, -560.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 t = ConsoleMini::SnapTarget(c.pos, half, canvas);
        EXPECT_FLOAT_EQ(t.x, c.target.x) << c.pos.x << "," << c.pos.y;
        EXPECT_FLOAT_EQ(t.y, c.target.y) << c.pos.x << "," << c.pos.y;
    }
    // A square canvas's centre: a tie between the axes goes to top or bottom, and top wins.
    const glm::vec2 t = ConsoleMini::SnapTarget({0.0f, 0.0f}, half, {600.0f, 600.0f});
    // 300 - 80 = 220; a positive y is the top edge.
    EXPECT_FLOAT_EQ(t.y, 220.0f);
}

TEST_F(ConsoleViewsTest, AReleasedBadgeGlidesThenFades) {
    // Hiding the full view brings the badge back, which the drag needs.
    console->HideConsoleAll();
    h.StepFrames(1);
    auto* rect = mini->GetGameObject().GetComponent<Engine::RectTransform>();
    // Left of centre, so the glide must end at the left edge.
    rect->SetLocalPosition({-100.0f, 0.0f, 0.0f});
    Engine::PointerEventData e;
    mini->OnBeginDrag(e);
    EXPECT_FLOAT_EQ(mini->Alpha(), 1.0f);
    mini->OnPointerClick(e);
    EXPECT_FALSE(all->GetGameObject().ActiveSelf()) << "a click during a drag does nothing";
    mini->OnEndDrag(e);
    h.StepSeconds(0.3);
    // Half the 720 wide canvas less 105, the badge's half width, gives a resting place of x =
    // -255.
    EXPECT_NEAR(rect->LocalPosition().x, -(360.0f - 105.0f), 0.5f);
    h.StepSeconds(3.0);
    h.StepFrames(80);
    // At rest the badge fades to about 0.4 and stops there, so it stays visible.
    EXPECT_LE(mini->Alpha(), 0.41f);
    EXPECT_GT(mini->Alpha(), 0.35f);
    // The same click that was ignored during the drag now opens the full view, which shows that
    // ending the drag cleared that state.
    mini->OnPointerClick(e);
    EXPECT_TRUE(all->GetGameObject().ActiveSelf());
    EXPECT_FALSE(mini->IsActive());
}

TEST_F(ConsoleViewsTest, TheInfoViewListsPropertiesAndFollowsItsFontSlider) {
    info->SetActive(true);
    h.StepFrames(1);
    EXPECT_NE(info->txtApp->GetText().find("version : <color='#00A4FF'>"), std::string::npos);
    EXPECT_NE(info->txtSys->GetText().find("processorCount : "), std::string::npos);
    info->sldSize->SetValue(17.8f);
    // The slider's value is cut to a whole size, not rounded: 17.8 gives 17.
    EXPECT_EQ(info->txtApp->style.size, 17);
    info->OnClickClose();
    // Closing empties the text as well as hiding the view.
    EXPECT_TRUE(info->txtApp->GetText().empty());
    EXPECT_FALSE(info->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace VeyFramework::Console
