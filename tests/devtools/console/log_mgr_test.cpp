/*
 * Follows a log line from the thread that writes it, through the store, to the console's views.
 * The store starts listening when it is constructed; it numbers, counts and queues a line at the
 * moment of writing, and its callbacks get the line only when Update runs on the frame loop. The
 * first tests use a bare store with recording callbacks and cover threads, captured stacks,
 * clearing, capacity and several stores at once. The later ones put RuntimeConsole on top, with
 * fake views that record what they are handed.
 */
#include "devtools/console/log_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devtools/console/runtime_console.h"
#include "framework/log_utils.h"
#include "tests/support/harness.h"

namespace VeyFramework::Console {
namespace {

using Tavol::Framework::LogUtils;

// Collects what the store hands its views.
struct Received {
    // Filled only by Update, which the tests call on their own thread, so it needs no lock even
    // when workers do the writing.
    std::vector<Log> logs;
    int clears = 0;
};

// The callbacks hold a reference to `into`, so it must outlive the store. The tests declare their
// Received first for that reason, as locals are destroyed in reverse order.
std::unique_ptr<LogMgr> MakeStore(Received& into, std::size_t capacity = LogMgr::kDefaultCapacity) {
    return std::make_unique<LogMgr>([&into](const Log& log) { into.logs.push_back(log); },
                                    [&into] { ++into.clears; }, /*receiveAndroidLog=*/true, capacity);
}

TEST(LogMgrTest, EveryLineFromEightThreadsIsCapturedOnceInNumberOrder) {
    Received got;
    auto store = MakeStore(got);
    constexpr int kThreads = 8;
    // 8 x 500 = 4000 lines, which have to fit the default capacity: past it the oldest would be
    // dropped and the totals below would not match.
    constexpr int kPerThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string text = "t" + std::to_string(t) + ":" + std::to_string(i);
                // Cycles through three ways of writing, so that each thread mixes the kinds.
                switch (i % 3) {
                    case 0: LogUtils::PlatformLog(text); break;
                    case 1: LogUtils::PlatformLogWarning(text); break;
                    default: LogUtils::LogError(text); break;
                }
            }
        });
    }
    // The frame loop drains while the workers write.
    for (int frame = 0; frame < 50; ++frame) store->Update();
    for (auto& w : workers) w.join();
    // Picks up what was written after the last drain in the loop. It must come after the joins, or
    // lines could still be on their way.
    store->Update();

    ASSERT_EQ(got.logs.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::set<std::string> texts;
    for (std::size_t i = 0; i < got.logs.size(); ++i) {
        // Holds only if taking a number and joining the queue are one step. If another thread
        // could get in between, a later number might be queued first.
        EXPECT_EQ(got.logs[i].index(), static_cast<int32_t>(i)) << "numbers rise with no gap in arrival order";
        texts.insert(got.logs[i].condition());
    }
    EXPECT_EQ(texts.size(), got.logs.size()) << "no line twice";
    // Each thread's own lines keep their order.
    for (int t = 0; t < kThreads; ++t) {
        int last = -1;
        // The colon ends the thread number, so a prefix can't match the start of a longer one.
        const std::string prefix = "t" + std::to_string(t) + ":";
        for (const Log& log : got.logs) {
            // rfind with position 0 matches only at the very start of the text.
            if (log.condition().rfind(prefix, 0) != 0) continue;
            const int i = std::stoi(log.condition().substr(prefix.size()));
            // Starting from -1 lets a thread's first line, number 0, pass the strict comparison.
            EXPECT_GT(i, last);
            last = i;
        }
    }
    // Counts the i below 500 with i % 3 == 0: (500 + 2) / 3 = 167 a thread, 1336 in all. The
    // warnings, with remainder 1, also come to 1336, which leaves 1328 errors.
    const int infos = kThreads * ((kPerThread + 2) / 3);
    const int warnings = kThreads * ((kPerThread + 1) / 3);
    EXPECT_EQ(store->allLog(), infos);
    EXPECT_EQ(store->allWarring(), warnings);
    EXPECT_EQ(store->allError(), kThreads * kPerThread - infos - warnings);
    EXPECT_EQ(store->AllLogs().size(), got.logs.size());
}

TEST(LogMgrTest, KindsAreCountedAsTheConsoleShowsThem) {
    Received got;
    auto store = MakeStore(got);
    std::thread worker([] {
        LogUtils::LogWithType(Engine::LogType::Warning, "w");
        LogUtils::LogWithType(Engine::LogType::Error, "e");
        LogUtils::LogWithType(Engine::LogType::Exception, "x", "at Thrower()");
        LogUtils::LogWithType(Engine::LogType::Assert, "a");
    });
    worker.join();
    // Counts rise when a line is written, so they are already right before any Update.
    EXPECT_EQ(store->allWarring(), 1);
    // The three totals add up to 3 for four lines: of the error, the exception and the assertion,
    // two count as errors and one is in none of these totals. All four still reach the views below
    // with their own kinds.
    EXPECT_EQ(store->allError(), 2);
    EXPECT_EQ(store->allLog(), 0);
    EXPECT_TRUE(got.logs.empty()) << "nothing reaches the views before the frame drains";
    store->Update();
    ASSERT_EQ(got.logs.size(), 4u);
    const ConsoleLogType kinds[] = {ConsoleLogType::Warning, ConsoleLogType::Error, ConsoleLogType::Exception,
                                    ConsoleLogType::Assert};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got.logs[i].type(), kinds[i]);
    EXPECT_EQ(got.logs[2].stackTrace(), "at Thrower()") << "a given stack text is kept";
    EXPECT_FALSE(got.logs[0].stackTrace().empty()) << "without one, the writer's stack is taken";
}

// The address a call returns to: taken right after a writer's log call, it is
// a place inside the writer past that call's own return address.
[[gnu::noinline]] uintptr_t CallersReturnAddress() {
    // Must stay out of line. If it were inlined, level 0 would be the writer's own return address,
    // a place in the writer's caller.
    return reinterpret_cast<uintptr_t>(__builtin_return_address(0));
}

// Writers the captured stacks must name, each kept a frame of its own (out of
// line, and not ending in a tail call to the log). Each notes where its code
// has got to after the log call, so a frame inside the writer is one between
// its start and that place, however the build lays the code out.
uintptr_t gPastPlainLine = 0, gPastWarningLine = 0, gPastErrorLine = 0, gPastExceptionLine = 0;
[[gnu::noinline]] void WritePlainLine() {
    LogUtils::PlatformLog("plain from the writer");
    gPastPlainLine = CallersReturnAddress();
}
[[gnu::noinline]] void WriteWarningLine() {
    LogUtils::PlatformLogWarning("warning from the writer");
    gPastWarningLine = CallersReturnAddress();
}
[[gnu::noinline]] void WriteErrorLine() {
    LogUtils::LogError("error from the writer");
    gPastErrorLine = CallersReturnAddress();
}
[[gnu::noinline]] void WriteExceptionLine() {
    // Passes no stack text, so the store has to capture the writer's stack itself.
    LogUtils::LogWithType(Engine::LogType::Exception, "exception from the writer");
    gPastExceptionLine = CallersReturnAddress();
}

// The addresses a stack text shows, one "[0x...]" a frame.
std::vector<uintptr_t> FrameAddresses(const std::string& stack) {
    std::vector<uintptr_t> out;
    // Searching on from at + 1 keeps the same bracket from being found twice. The number is read
    // from just after the bracket; with base 16, stoull accepts the "0x" and stops at the first
    // character that isn't a hex digit.
    for (std::size_t at = stack.find("[0x"); at != std::string::npos; at = stack.find("[0x", at + 1))
        out.push_back(static_cast<uintptr_t>(std::stoull(stack.substr(at + 1), nullptr, 16)));
    return out;
}

TEST(LogMgrTest, EveryKindOfLineCarriesItsWritersStackAndKeepsItsTextAndKind) {
    struct Case {
        void (*write)();
        // A pointer rather than a value, because the place is 0 until the writer has run and this
        // table is filled before that.
        const uintptr_t* past;
        const char* text;
        ConsoleLogType kind;
    };
    const Case cases[] = {{WritePlainLine, &gPastPlainLine, "plain from the writer", ConsoleLogType::Log},
                          {WriteWarningLine, &gPastWarningLine, "warning from the writer", ConsoleLogType::Warning},
                          {WriteErrorLine, &gPastErrorLine, "error from the writer", ConsoleLogType::Error},
                          {WriteExceptionLine, &gPastExceptionLine, "exception from the writer",
                           ConsoleLogType::Exception}};
    Received got;
    auto store = MakeStore(got);
    // From a worker as well as from the frame loop: the stack is the writing thread's.
    std::thread worker([&] {
        for (const Case& c : cases) c.write();
    });
    // Joined before the same writers run on this thread: both set the same plain globals, and
    // writing them at once would be a data race.
    worker.join();
    for (const Case& c : cases) c.write();
    store->Update();
    ASSERT_EQ(got.logs.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < got.logs.size(); ++i) {
        // The eight lines are the four cases from the worker followed by the same four from this
        // thread, so i % 4 finds the case in both halves.
        const Case& c = cases[i % std::size(cases)];
        const Log& log = got.logs[i];
        EXPECT_EQ(log.condition(), c.text);
        EXPECT_EQ(log.type(), c.kind) << c.text;
        const auto writer = reinterpret_cast<uintptr_t>(c.write);
        const uintptr_t past = *c.past;
        // Checked first, because an empty range would make the search below fail for the wrong
        // reason.
        ASSERT_GT(past, writer) << c.text;
        const std::vector<uintptr_t> frames = FrameAddresses(log.stackTrace());
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [writer, past](uintptr_t a) { return a > writer && a < past; }))
            << c.text << ": the stack should pass through its writer\n" << log.stackTrace();
    }
    // Copies share one entry: the store's copy shows the same stack as the view's.
    const std::vector<Log> kept = store->AllLogs();
    ASSERT_EQ(kept.size(), got.logs.size());
    EXPECT_EQ(kept.front().stackTrace(), got.logs.front().stackTrace());
}

TEST(LogMgrTest, EngineKindsMapAndAnythingElseIsAPlainLine) {
    // The mapping takes a plain int, so values outside 0 to 4 are possible. 5 and -1 are the
    // nearest on each side.
    const std::pair<int, ConsoleLogType> cases[] = {
        {0, ConsoleLogType::Error},   {1, ConsoleLogType::Assert},    {2, ConsoleLogType::Warning},
        {3, ConsoleLogType::Log},     {4, ConsoleLogType::Exception}, {5, ConsoleLogType::Log},
        {-1, ConsoleLogType::Log},    {99, ConsoleLogType::Log}};
    for (auto [type, want] : cases) EXPECT_EQ(LogMgr::LogTypeToConsoleType(type), want) << type;
}

TEST(LogMgrTest, SystemLogLinesAreCountedQueuedButNotStored) {
    Received got;
    auto store = MakeStore(got);
    LogUtils::PlatformLog("engine line");
    for (const char* line : {"a", "b", "c"}) store->AddAndroidLog(line);
    EXPECT_EQ(store->allAndroid(), 3);
    // Only the engine line is kept. System lines pass through to the views without using up the
    // store's capacity.
    EXPECT_EQ(store->AllLogs().size(), 1u);
    store->Update();
    ASSERT_EQ(got.logs.size(), 4u);
    EXPECT_EQ(got.logs[3].type(), ConsoleLogType::Android);
    // System lines take their numbers from the same sequence: the engine line is 0 and a, b and c
    // are 1, 2 and 3.
    EXPECT_EQ(got.logs[3].index(), 3);
    EXPECT_TRUE(got.logs[3].stackTrace().empty());
}

TEST(LogMgrTest, AClearRestartsTheNumbersAndKeepsWhatIsStillQueued) {
    Received got;
    auto store = MakeStore(got);
    LogUtils::PlatformLog("before 0");
    LogUtils::PlatformLogWarning("before 1");
    store->ClearLog();
    // The views hear of a clear at once, without waiting for Update.
    EXPECT_EQ(got.clears, 1);
    EXPECT_EQ(store->allLog() + store->allWarring() + store->allError() + store->allAndroid(), 0);
    EXPECT_TRUE(store->AllLogs().empty());
    LogUtils::PlatformLog("after");
    store->Update();
    // The clear empties the store and the counts but not the queue, so the two earlier lines still
    // arrive, with the numbers they were given. The views therefore see 0, 1 and then 0 again, and
    // a number is unique only between clears.
    ASSERT_EQ(got.logs.size(), 3u);
    EXPECT_EQ(got.logs[0].index(), 0);
    EXPECT_EQ(got.logs[1].index(), 1);
    EXPECT_EQ(got.logs[2].condition(), "after");
    EXPECT_EQ(got.logs[2].index(), 0);
}

TEST(LogMgrTest, PastItsCapacityTheStoreDropsTheOldestAndCountsThem) {
    Received got;
    auto store = MakeStore(got, /*capacity=*/4);
    for (int i = 0; i < 10; ++i) LogUtils::PlatformLog("line " + std::to_string(i));
    const auto kept = store->AllLogs();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.front().condition(), "line 6");
    EXPECT_EQ(store->allLog(), 10) << "the counts still count every line";
    store->Update();
    ASSERT_EQ(got.logs.size(), 4u);
    EXPECT_EQ(got.logs.front().condition(), "line 6");
    // Each line that falls out is counted once for each place it falls out of: 6 + 6 = 12.
    EXPECT_EQ(store->droppedLogs(), 12) << "six from the store and six from the queue";
}

TEST(LogMgrTest, ADestroyedStoreHearsNothingMoreAndTwoStoresBothHear) {
    Received first, second;
    auto a = MakeStore(first);
    {
        auto b = MakeStore(second);
        b->Register();  // registering again replaces, never doubles
        LogUtils::PlatformLog("both");
        b->Update();
        // A doubled registration would deliver the line twice and give 2 here.
        EXPECT_EQ(second.logs.size(), 1u);
    }
    // Written after b has been destroyed at the end of its scope. A registration left behind would
    // call into a dead store.
    LogUtils::PlatformLog("only a");
    a->Update();
    // One Update delivers both lines, as a has not been drained since it was made.
    EXPECT_EQ(first.logs.size(), 2u);
}

// The console root with recording views.
struct FakeMini : IConsoleMini {
    std::vector<ConsoleLogType> added;
    std::vector<int32_t> fps;
    int clears = 0;
    bool active = true;
    // Negative until SetTime is first called, so a test can tell that a time has arrived.
    float time = -1.0f;
    void AddLog(ConsoleLogType type) override { added.push_back(type); }
    void ClearLog() override { ++clears; }
    void SetTime(float seconds) override { time = seconds; }
    void SetMono(float) override {}
    void SetFsp(int32_t value) override { fps.push_back(value); }
    void OnScreenDimensionsChange() override {}
    bool IsActive() const override { return active; }
    void SetActive(bool on) override { active = on; }
};
struct FakeAll : IConsoleAll {
    // Numbers of the lines in the order they came, which is what the tests compare.
    std::vector<int32_t> indices;
    bool active = false;
    void AddLog(const Log& log, int32_t, float) override { indices.push_back(log.index()); }
    void SetActive(bool on) override { active = on; }
};

class RuntimeConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = Engine::GameObject::Create("RuntimeConsole");
        console = root->AddComponent<RuntimeConsole>();
        // The console is handed plain pointers to the fixture's fakes and doesn't own them.
        console->consoleMini = &mini;
        console->consoleAll = &all;
    }
    Tavol::Testing::Harness h;
    FakeMini mini;
    FakeAll all;
    RuntimeConsole* console = nullptr;
};

TEST_F(RuntimeConsoleTest, StartsHiddenAndLinesWrittenMeanwhileArriveInOrderOnceShown) {
    EXPECT_EQ(RuntimeConsole::instance, console);
    EXPECT_FALSE(console->GetGameObject().ActiveSelf());
    for (int i = 0; i < 5; ++i) LogUtils::PlatformLog("hidden " + std::to_string(i));
    // Frames pass while the root is inactive, so the lines must wait in the queue instead of being
    // drained and lost.
    h.StepFrames(3);
    EXPECT_TRUE(all.indices.empty()) << "hidden views get nothing";
    console->GetGameObject().SetActive(true);
    h.StepFrames(1);
    // A single active frame delivers the whole backlog, not one line a frame.
    EXPECT_EQ(all.indices, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(mini.added.size(), 5u) << "the badge hears each line before the list";
}

TEST_F(RuntimeConsoleTest, FramesPerSecondAppearsOnlyAfterAQuarterSecond) {
    console->GetGameObject().SetActive(true);
    h.StepFrames(1);
    EXPECT_TRUE(mini.fps.empty()) << "the first sampled frame reports nothing";
    // With the first, these make 15 frames: at 60 a second that is 0.25 s, not yet past the
    // threshold. The next two bring the first report.
    h.StepFrames(14);
    EXPECT_TRUE(mini.fps.empty());
    h.StepFrames(2);
    // Exactly one value: the rate is reported once an interval, not on every frame after the
    // first.
    ASSERT_EQ(mini.fps.size(), 1u);
    EXPECT_NEAR(mini.fps[0], 60, 2);
    EXPECT_GE(mini.time, 0.0f);
}

TEST_F(RuntimeConsoleTest, SwitchingTheFullViewSwapsItWithTheBadgeAndClearReachesTheBadge) {
    console->ShowConsoleAll();
    EXPECT_FALSE(mini.active);
    EXPECT_TRUE(all.active);
    console->HideConsoleAll();
    EXPECT_TRUE(mini.active);
    EXPECT_FALSE(all.active);
    // Clears through the store rather than the console. The badge hears of it by the store's
    // callback, with no frame stepped.
    console->logMgr()->ClearLog();
    EXPECT_EQ(mini.clears, 1);
    // Messages that come in this way enter the store as system lines.
    console->OnMessage("system line");
    EXPECT_EQ(console->logMgr()->allAndroid(), 1);
}

}  // namespace
}  // namespace VeyFramework::Console
