// The store must survive the process being killed at any instant: after a
// SIGKILL the file opens, no value is torn, every key holds the value of one
// committed frame, and at most the frame being written when the kill came is
// lost.
#include "engine/platform/kv_store.h"

#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Engine::KeyValueStore;

namespace {

constexpr int kKeys = 50;

std::string TextKey(int i) { return "k" + std::to_string(i); }
std::string IntKey(int i) { return "k" + std::to_string(i) + ".n"; }

// The child: frame after frame, every key is set to the frame number (as text
// and as an int), then committed; each finished commit is reported on the pipe.
[[noreturn]] void WriterLoop(const fs::path& file, int reportFd) {
    auto store = KeyValueStore::Open(file);
    int32_t frame = store->GetInt(IntKey(0), 0);
    for (;;) {
        ++frame;
        const std::string text = std::to_string(frame);
        for (int i = 0; i < kKeys; ++i) {
            store->SetString(TextKey(i), text);
            store->SetInt(IntKey(i), frame);
        }
        if (!store->Commit()) _exit(3);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
}

// Reads one report, waiting at most a few seconds for it.
bool ReadReport(int fd, int32_t& frame) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    return read(fd, &frame, sizeof frame) == sizeof frame;
}

TEST(KvStoreCrash, KilledWritersNeverTearAFrameAndLoseAtMostTheLastOne) {
    char tmpl[] = "/tmp/tavol-kvcrash-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path file = dir / "prefs.db";
    std::mt19937 rng(20261226);
    const auto start = std::chrono::steady_clock::now();
    int32_t lastReported = 0;

    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterLoop(file, fds[1]);
        }
        close(fds[1]);
        // Let the child finish a random number of frames, then kill it at a
        // random point of the next one (a short random spin moves the instant).
        const int framesBeforeKill = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int f = 0; f < framesBeforeKill; ++f) {
            int32_t reported = 0;
            ASSERT_TRUE(ReadReport(fds[0], reported)) << "the writer stopped reporting";
            lastReported = reported;
        }
        volatile int sink = 0;
        for (int spin = std::uniform_int_distribution<int>(0, 400000)(rng); spin > 0; --spin) sink = spin;
        (void)sink;
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own with status " << status;
        // Reports written between the last read and the kill.
        int32_t reported = 0;
        while (read(fds[0], &reported, sizeof reported) == sizeof reported) lastReported = reported;
        close(fds[0]);

        auto store = KeyValueStore::Open(file);
        const int32_t frame = store->GetInt(IntKey(0), -1);
        EXPECT_GE(frame, lastReported);
        EXPECT_LE(frame, lastReported + 1);
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store->GetInt(IntKey(i), -1), frame) << "key " << i;
            ASSERT_EQ(store->GetString(TextKey(i), "?"), std::to_string(frame)) << "key " << i;
        }
        lastReported = frame;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Prefs() with nothing installed opens "prefs.db" in the persistent folder on
// first use. That needs a process whose Prefs() was never touched, so the test
// runs its other half in a fresh copy of this program.
TEST(KvStorePrefs, TheDefaultStoreIsPrefsDbInThePersistentFolder) {
    char tmpl[] = "/tmp/tavol-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TAVOL_PREFS_CHILD_DIR", dir.c_str(), 1);
        setenv("TAVOL_QUIET_LOG", "1", 1);
        execl("/proc/self/exe", "test_engine", "--gtest_filter=KvStorePrefsChild.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(KeyValueStore::Open(dir / "data" / "prefs.db")->GetInt("UserModel.LaunchCount"), 3);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(KvStorePrefsChild, OpensTheDefaultFileOnFirstUse) {
    const char* dir = std::getenv("TAVOL_PREFS_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "only run by KvStorePrefs";
    const fs::path data = fs::path(dir) / "data";
    Engine::Files::SetPersistentDataPath(data);
    EXPECT_FALSE(fs::exists(data / "prefs.db"));
    Engine::Prefs().SetInt("UserModel.LaunchCount", 3);
    EXPECT_TRUE(Engine::Prefs().Commit());
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
}

}  // namespace
