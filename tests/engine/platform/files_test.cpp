/*
 * Checks the file layer against a real temporary folder: which relative paths are accepted, where
 * the persistent and builtin folders are looked for, and how reading, atomic writing and removal
 * answer on success and failure. The fixture makes a new folder for each test, points the
 * persistent path into it and collects logged errors, so a test can tell a quiet answer from a
 * reported fault. Tests that change environment variables or process limits put them back, because
 * both are shared by the whole process.
 */
#include "engine/platform/files.h"

#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace Files = Engine::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp fills in the X's in place.
        char tmpl[] = "/tmp/tavol-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        // This subfolder doesn't exist yet; the first write below it has to create it.
        Files::SetPersistentDataPath(mDir / "data");
        // The sink captures the fixture and has to be removed in TearDown. The message is copied
        // into a string, as the view need not outlive the call.
        mSink = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view m) {
            if (level == Engine::LogLevel::Error) mErrors.emplace_back(m);
        });
    }
    void TearDown() override {
        Engine::RemoveLogSink(mSink);
        // An empty path drops the setting and brings back the default lookup.
        Files::SetPersistentDataPath({});
        Files::SetBuiltinPath({});
        std::error_code ec;
        // The error_code form doesn't throw, so a failed clean-up can't break the teardown.
        fs::remove_all(mDir, ec);
    }
    // Every entry of a folder, to catch stray temporary files.
    std::vector<std::string> Listing(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // A directory is iterated in no fixed order, so names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path mDir;
    int mSink = 0;
    std::vector<std::string> mErrors;
};

TEST_F(FilesTest, PathsThatLeaveTheirRootAreRefused) {
    struct Case {
        std::string relative;
        bool accepted;
    };
    // A component is refused when it is exactly "..", so "..a" and "a.." pass. "a/../b" is refused
    // although it would end inside the root. The last case hides a zero byte, where a C function
    // would stop reading after "a".
    const Case cases[] = {
        {"a/b.json", true},
        {"..a", true},
        {"a..", true},
        {"a/..b/c", true},
        {"./a", true},
        {"config/brameloConfigs/x.json", true},
        {"/etc/passwd", false},
        {"/", false},
        {"..", false},
        {"../x", false},
        {"a/../b", false},
        {"a/..", false},
        {"a//../b", false},
        {std::string("a\0/b", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        mErrors.clear();
        auto persistent = Files::PersistentFile(c.relative);
        auto builtin = Files::BuiltinFile(c.relative);
        EXPECT_EQ(persistent.has_value(), c.accepted);
        EXPECT_EQ(builtin.has_value(), c.accepted);
        EXPECT_EQ(mErrors.empty(), c.accepted) << "a refusal is logged, an accepted path is not";
        if (c.accepted) EXPECT_EQ(*persistent, mDir / "data" / c.relative);
    }
}

TEST_F(FilesTest, PersistentFolderFollowsTheDataHomeRules) {
    // Clears the folder chosen in SetUp, which would otherwise win over the environment.
    Files::SetPersistentDataPath({});
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // The first variable is used as it stands, the second gets "tornaval" added, and the home
    // folder gets ".local/share/tornaval". An empty or relative second value counts as not set.
    const Case cases[] = {
        {"/tmp/own", "/tmp/xdg", "/tmp/home", "/tmp/own"},
        {nullptr, "/tmp/xdg", "/tmp/home", "/tmp/xdg/tornaval"},
        {nullptr, "relative/xdg", "/tmp/home", "/tmp/home/.local/share/tornaval"},  // not absolute: ignored
        {nullptr, "", "/tmp/home", "/tmp/home/.local/share/tornaval"},
        {nullptr, nullptr, "/tmp/home", "/tmp/home/.local/share/tornaval"},
    };
    const char* names[] = {"TAVOL_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    // Copies, because later setenv calls may invalidate what getenv returned. The optional keeps
    // an unset variable apart from an empty one, so each is restored as it was.
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    for (const Case& c : cases) {
        // Same order as names, since the loop pairs the two by index.
        const char* values[] = {c.dataDir, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(Files::PersistentDataPath(), c.expected);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
    Files::SetPersistentDataPath(mDir / "other");
    EXPECT_EQ(Files::PersistentDataPath(), mDir / "other");
}

TEST_F(FilesTest, BuiltinFolderIsTheSettingElseBesideTheProgram) {
    const char* saved = std::getenv("TAVOL_BUILTIN_DIR");
    // Copied before the variable changes; after that the old pointer serves just as a sign that
    // there was a value.
    const std::string keep = saved ? saved : "";
    setenv("TAVOL_BUILTIN_DIR", "/tmp/somewhere", 1);
    EXPECT_EQ(Files::BuiltinPath(), "/tmp/somewhere");
    unsetenv("TAVOL_BUILTIN_DIR");
    // The link names the running test program, so the default is a "builtin" folder next to it.
    EXPECT_EQ(Files::BuiltinPath(), fs::read_symlink("/proc/self/exe").parent_path() / "builtin");
    if (saved) setenv("TAVOL_BUILTIN_DIR", keep.c_str(), 1);
    Files::SetBuiltinPath(mDir / "b");
    EXPECT_EQ(*Files::BuiltinFile("x.json"), mDir / "b" / "x.json");
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = mDir / "data" / "deep" / "folder" / "save.json";
    ASSERT_TRUE(Files::WriteFileAtomic(file, "first, longer content"));
    // Shorter than the first content, so a tail left over from the old file would show up in the
    // read.
    ASSERT_TRUE(Files::WriteFileAtomic(file, "second"));
    EXPECT_EQ(Files::ReadFile(file), "second");
    EXPECT_EQ(Listing(file.parent_path()), std::vector<std::string>{"save.json"});
    const std::string binary("\0\x01\xff\n\r", 5);
    ASSERT_TRUE(Files::WriteFileAtomic(file, binary));
    EXPECT_EQ(Files::ReadFile(file), binary);
    ASSERT_TRUE(Files::WriteFileAtomic(file, ""));
    // An empty file reads as an empty string, not as a missing one.
    EXPECT_EQ(Files::ReadFile(file), "");
}

TEST_F(FilesTest, AWriteThatCannotHappenFailsAndKeepsTheOldContent) {
    const fs::path blocker = mDir / "blocker";
    { std::ofstream(blocker) << "a plain file"; }
    EXPECT_FALSE(Files::WriteFileAtomic(blocker / "x.json", "data"));  // parent is a file
    EXPECT_EQ(Files::ReadFile(blocker), "a plain file");
    EXPECT_FALSE(Files::WriteFileAtomic(mDir, "data"));  // the target is a folder
    EXPECT_TRUE(fs::is_directory(mDir));
    EXPECT_FALSE(mErrors.empty());

    // A full disk: the write fails half-way through the temporary file.
    const fs::path file = mDir / "save.json";
    ASSERT_TRUE(Files::WriteFileAtomic(file, "old"));
    {
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lim = old;
        // Lowers just the soft limit. The hard limit stays, so the old value can be set again
        // without privileges. The 1 MiB written below goes far past 4096 bytes.
        lim.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &lim);
        const bool written = Files::WriteFileAtomic(file, std::string(1 << 20, 'n'));
        // Restored before any check, because the limit covers the whole process, including test
        // output sent to a file.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(Files::ReadFile(file), "old");
    // The half-written temporary file must be gone as well.
    EXPECT_EQ(Listing(mDir), (std::vector<std::string>{"blocker", "save.json"}));

    if (geteuid() != 0) {  // root ignores folder permissions
        const fs::path locked = mDir / "locked";
        ASSERT_TRUE(Files::WriteFileAtomic(locked / "f", "old"));
        // Without write permission the folder takes no new file, though the one inside stays
        // readable.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(Files::WriteFileAtomic(locked / "f", "new"));
        // Given back so that TearDown can delete the folder.
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(Files::ReadFile(locked / "f"), "old");
    }
}

TEST_F(FilesTest, ReadsExistsAndRemove) {
    mErrors.clear();
    EXPECT_EQ(Files::ReadFile(mDir / "missing"), std::nullopt);
    EXPECT_TRUE(mErrors.empty()) << "a missing file is an answer, not an error";
    // Unlike a missing file, this is logged as an error, which the next check relies on.
    EXPECT_EQ(Files::ReadFile(mDir), std::nullopt);  // a folder is not a file
    EXPECT_FALSE(mErrors.empty());

    const fs::path file = mDir / "f.txt";
    ASSERT_TRUE(Files::WriteFileAtomic(file, "x"));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Remove(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Remove(file));  // nothing left to remove is success
    ASSERT_TRUE(Files::WriteFileAtomic(mDir / "full" / "f", "x"));
    EXPECT_FALSE(Files::Remove(mDir / "full"));  // a folder with content stays
    EXPECT_TRUE(Files::Exists(mDir / "full" / "f"));
}

}  // namespace
