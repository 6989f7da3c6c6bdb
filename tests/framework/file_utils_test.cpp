/*
 * Checks file access that reports trouble by return value and log line instead of by exception,
 * and the persistent paths and JSON records built on top of it. Each test gets a fresh temporary
 * directory, with the engine's persistent folder pointed inside it and a log sink collecting
 * warnings and errors. That list is shared by the whole test, so some tests clear it just before
 * the step whose messages they count. Paths flow from FileUtillity into FileUtils: a refused path
 * becomes the empty string, which the writers treat as nothing to write.
 */
#include "framework/file_utillity.h"
#include "framework/file_utils.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Tavol::Framework::FileUtils;

namespace FileUtilsTestRecords {
// The member defaults are part of the contract under test: a failed load must leave exactly these
// values behind.
struct VersionMap {
    int version = 1;
    std::string name = "none";
    std::vector<int> files;
};
// The members are listed in the order in which their keys appear in the saved text.
TAVOL_JSON_RECORD(VersionMap, version, name, files)
}  // namespace FileUtilsTestRecords
using FileUtilsTestRecords::VersionMap;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tavol-fileutils-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        Engine::Files::SetPersistentDataPath(mDir / "persistent");
        // The sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        mSink = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view m) {
            if (level != Engine::LogLevel::Info) mProblems.emplace_back(m);
        });
    }
    // The sink goes first, so nothing logged during the cleanup reaches the list. Both engine
    // paths are process-wide and are reset for the tests that follow. The error_code overload
    // keeps a failed removal from throwing.
    void TearDown() override {
        Engine::RemoveLogSink(mSink);
        Engine::Files::SetPersistentDataPath({});
        Engine::Files::SetBuiltinPath({});
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    // An empty argument gives the test directory itself, which one test uses as a path that exists
    // but cannot be read as a file.
    std::string P(const std::string& relative) const { return (mDir / relative).string(); }
    // Uses the standard library and not FileUtils, so the code under test does not prepare its own
    // input. Binary mode keeps zero bytes and line breaks as given.
    void Put(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((mDir / relative).parent_path());
        std::ofstream(mDir / relative, std::ios::binary) << bytes;
    }

    fs::path mDir;
    int mSink = 0;
    std::vector<std::string> mProblems;  // warning and error lines
};

TEST_F(FileUtilsTest, NothingToDoForEmptyOrMissingPaths) {
    // No value means that nothing could be read. A file that exists but has no text gives an empty
    // string instead.
    EXPECT_EQ(FileUtils::SafeReadAllText(""), std::nullopt);
    EXPECT_EQ(FileUtils::SafeReadAllText(P("missing.txt")), std::nullopt);
    EXPECT_FALSE(FileUtils::SafeWriteAllText("", "x"));
    EXPECT_FALSE(FileUtils::SafeWriteAppendText("", "x"));
    // Success means the file is not there afterwards, so deleting something missing succeeds
    // without a log line.
    EXPECT_TRUE(FileUtils::SafeDeleteFile(""));
    EXPECT_TRUE(FileUtils::SafeDeleteFile(P("missing.txt")));
    EXPECT_TRUE(FileUtils::SafeDeleteDir(""));
    EXPECT_TRUE(FileUtils::SafeDeleteDir(P("missing-folder")));
    FileUtils::CheckDirAndCreateWhenNeeded("");
    FileUtils::CheckFileAndCreateDirWhenNeeded("");
    EXPECT_EQ(FileUtils::GetSpecifyFilesInFolder(""), std::nullopt);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(mProblems.empty()) << mProblems.front();
}

TEST_F(FileUtilsTest, FailuresAreLoggedUntaggedAndReportedNotRaised) {
    Put("blocker", "a file where a folder should be");
    struct Case {
        const char* operation;
        bool result;
        const char* messageStart;
    };
    // A regular file stands where the parent folder would have to be, so the folder cannot be
    // created and each write below fails.
    const std::string under = P("blocker/x.txt");
    const uint8_t bytes[] = {1, 2, 3};
    // The operations run while this table is being built. Braced initialisers are evaluated in
    // order, so message i belongs to row i.
    const Case cases[] = {
        {"text", FileUtils::SafeWriteAllText(under, "x"), "SafeWriteAllText failed! path = "},
        {"append", FileUtils::SafeWriteAppendText(under, "x"), "SafeWriteAppendText failed! path = "},
        {"bytes", FileUtils::SafeWriteAllBytes(under, bytes), "SafeWriteAllBytes failed! path = "},
        {"read", FileUtils::SafeReadAllText(P("")).has_value(), "SafeReadAllText failed! path = "},
    };
    // A fatal check, since the loop indexes the messages by row number.
    ASSERT_EQ(mProblems.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].operation);
        EXPECT_FALSE(cases[i].result);
        EXPECT_TRUE(mProblems[i].starts_with(cases[i].messageStart)) << mProblems[i];
        EXPECT_NE(mProblems[i].find(" with err = "), std::string::npos) << mProblems[i];
        EXPECT_EQ(mProblems[i].find("Tornaval Log"), std::string::npos) << mProblems[i];
    }
    EXPECT_EQ(FileUtils::SafeReadAllText(P("blocker")), "a file where a folder should be");
}

TEST_F(FileUtilsTest, WritesReplaceAppendsAddAndFoldersAreCreated) {
    const std::string file = P("a/b/c.txt");
    EXPECT_TRUE(FileUtils::SafeWriteAllText(file, "first"));
    // The second text is shorter on purpose: without truncation the file would read "2ndst".
    EXPECT_TRUE(FileUtils::SafeWriteAllText(file, "2nd"));
    EXPECT_EQ(FileUtils::SafeReadAllText(file), "2nd");
    EXPECT_TRUE(FileUtils::SafeWriteAppendText(file, "+more"));
    EXPECT_EQ(FileUtils::SafeReadAllText(file), "2nd+more");
    EXPECT_TRUE(FileUtils::SafeWriteAppendText(P("new/appended.txt"), "x"));
    EXPECT_EQ(FileUtils::SafeReadAllText(P("new/appended.txt")), "x");
    const uint8_t bytes[] = {0, 255, 10};
    EXPECT_TRUE(FileUtils::SafeWriteAllBytes(P("bin/b.dat"), bytes));
    // The length is given because the first byte is zero and would otherwise end the string at
    // once. The 10 at the end shows that line breaks are not translated.
    EXPECT_EQ(FileUtils::SafeReadAllText(P("bin/b.dat")), std::string("\0\xff\n", 3));

    // A read-only mark does not stop a write or an append.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(FileUtils::SafeWriteAppendText(file, "!"));
    EXPECT_EQ(FileUtils::SafeReadAllText(file), "2nd+more!");
    // The mark is set again, so the replacing write meets a read-only file just as the append did.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(FileUtils::SafeWriteAllText(file, "replaced"));
    EXPECT_EQ(FileUtils::SafeReadAllText(file), "replaced");

    // For a file path only the parent folders are made. CheckDirAndCreateWhenNeeded below makes
    // the last part a folder as well.
    FileUtils::CheckFileAndCreateDirWhenNeeded(P("made/for/file.txt"));
    EXPECT_TRUE(FileUtils::DirectoryExists(P("made/for")));
    EXPECT_FALSE(FileUtils::FileExists(P("made/for")));
    FileUtils::CheckDirAndCreateWhenNeeded(P("dir/only"));
    EXPECT_TRUE(FileUtils::DirectoryExists(P("dir/only")));
}

TEST_F(FileUtilsTest, ReadingHonoursAByteOrderMark) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The UTF-32 little-endian mark begins with the same FF FE as the UTF-16 one, so the longer
    // mark has to be tried first. The pair row holds D83D DD29, which joins to U+1F529 and takes
    // four bytes in UTF-8. Literals with zero bytes carry the s suffix, without which they would
    // be cut at the first zero.
    const Case cases[] = {
        {"plain", "h\xC3\xA9", "h\xC3\xA9"},
        {"utf-8 mark", "\xEF\xBB\xBFhi", "hi"},
        {"utf-16 le", "\xFF\xFEh\0\xE9\0"s, "h\xC3\xA9"},
        {"utf-16 be", "\xFE\xFF\0h\0\xE9"s, "h\xC3\xA9"},
        {"utf-16 le pair", "\xFF\xFE\x3D\xD8\x29\xDD"s, "\xF0\x9F\x94\xA9"},
        {"utf-32 le", "\xFF\xFE\0\0h\0\0\0"s, "h"},
        {"utf-32 be", "\0\0\xFE\xFF\0\0\0h"s, "h"},
        {"mark only", "\xEF\xBB\xBF", ""},
    };
    for (const Case& c : cases) {
        Put("bom.txt", c.bytes);
        EXPECT_EQ(FileUtils::SafeReadAllText(P("bom.txt")), c.text) << c.name;
    }
}

TEST_F(FileUtilsTest, DeletionRemovesWholeTrees) {
    Put("tree/a.txt", "a");
    Put("tree/sub/b.txt", "b");
    Put("tree/sub/deeper/c.txt", "c");
    fs::permissions(mDir / "tree/sub/b.txt", fs::perms::owner_read);
    EXPECT_TRUE(FileUtils::SafeDeleteFile(P("tree/a.txt")));
    EXPECT_FALSE(FileUtils::FileExists(P("tree/a.txt")));
    EXPECT_TRUE(FileUtils::SafeDeleteDir(P("tree")));
    EXPECT_FALSE(FileUtils::DirectoryExists(P("tree")));
    EXPECT_TRUE(FileUtils::SafeDeleteFile(P("tree")));  // a folder is no file: nothing to delete
}

TEST_F(FileUtilsTest, ExtensionsAndPathText) {
    // The result is lower-cased and keeps its dot. Only the last path part is searched, with
    // either slash as separator, so the dot in "dir.v2/noext" does not count.
    const std::pair<const char*, const char*> extensions[] = {
        {"a/b/File.JSON", ".json"}, {"x.tar.gz", ".gz"}, {"noext", ""},  {"dir.v2/noext", ""},
        {"trailing.", ""},          {".bashrc", ".bashrc"}, {"", ""}, {"a\\b.TXT", ".txt"},
    };
    for (const auto& [path, ext] : extensions) EXPECT_EQ(FileUtils::GetFileExtension(path), ext) << path;
    EXPECT_EQ(FileUtils::FormatToEnginePath("a\\b\\c/d"), "a/b/c/d");

    Engine::Files::SetBuiltinPath("/opt/game/builtin");
    EXPECT_EQ(FileUtils::FullPathToAssetPath("/opt/game/builtin/ui/panel.json"), "Assets/ui/panel.json");
    // Backslashes are turned into slashes before the folder is compared, so both spellings give
    // the same kind of asset path.
    EXPECT_EQ(FileUtils::FullPathToAssetPath("\\opt\\game\\builtin\\x.png"), "Assets/x.png");
    EXPECT_EQ(FileUtils::FullPathToAssetPath("/elsewhere/x.png"), std::nullopt);
}

TEST_F(FileUtilsTest, ListingFiltersByLowerCasedExtension) {
    Put("list/A.JSON", "{}");
    Put("list/b.txt", "");
    Put("list/sub/c.json", "{}");
    Put("list/sub/d", "");
    const std::string folder = P("list");
    // Shortens each path to the part below the listed folder. value() throws on a missing list, so
    // an unexpected nullopt fails the test.
    auto names = [&](const std::optional<std::vector<std::string>>& files) {
        std::vector<std::string> out;
        for (const auto& f : files.value()) out.push_back(fs::path(f).lexically_relative(folder).string());
        return out;
    };
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> files;
        std::vector<std::string> expected;
    };
    // The last argument turns the list from what to keep into what to drop. The extension of each
    // file is lower-cased but the list is not, so ".JSON" matches nothing. The vectors are
    // compared in order, so the listing must come out sorted, with upper case before lower.
    const Case cases[] = {
        {"every file", FileUtils::GetSpecifyFilesInFolder(folder), {"A.JSON", "b.txt", "sub/c.json", "sub/d"}},
        {"keep json", FileUtils::GetSpecifyFilesInFolder(folder, {".json"}, false), {"A.JSON", "sub/c.json"}},
        {"drop json", FileUtils::GetSpecifyFilesInFolder(folder, {".json"}, true), {"b.txt", "sub/d"}},
        {"upper-case list matches nothing", FileUtils::GetSpecifyFilesInFolder(folder, {".JSON"}, false), {}},
        {"no extension", FileUtils::GetSpecifyFilesInFolder(folder, {""}, false), {"sub/d"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.files), c.expected) << c.name;

    mProblems.clear();
    // A folder that is missing gives an empty list and one log line, unlike an empty path, which
    // gives no list and logs nothing.
    auto missing = FileUtils::GetSpecifyFilesInFolder(P("no-such-folder"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->empty());
    EXPECT_EQ(mProblems.size(), 1u);
}

TEST_F(FileUtilsTest, PersistentPathsStayInThePersistentFolder) {
    Tavol::Common::FileUtillity files;
    const std::string root = (mDir / "persistent").string();
    EXPECT_EQ(files.GetPersistentPath(""), root);
    EXPECT_EQ(files.GetPersistentPath("config/configVersion.json"), root + "/config/configVersion.json");
    EXPECT_EQ(Tavol::Common::FileFunc::instance().GetPersistentPath("a.json"), root + "/a.json");
    EXPECT_EQ(&Tavol::Common::FileFunc::instance(), &Tavol::Common::FileFunc::instance());
    // Cleared so that the count of two belongs to the two refusals below.
    mProblems.clear();
    EXPECT_EQ(files.GetPersistentPath("../outside.json"), "");
    EXPECT_EQ(files.GetPersistentPath("/etc/passwd"), "");
    EXPECT_EQ(mProblems.size(), 2u);
    // The refused path is then nothing to write to.
    EXPECT_FALSE(FileUtils::SafeWriteAllText(files.GetPersistentPath("../outside.json"), "x"));
    EXPECT_FALSE(fs::exists(mDir / "outside.json"));
}

TEST_F(FileUtilsTest, RecordsLoadAndSaveAsJsonFiles) {
    Tavol::Common::FileUtillity files;
    const std::string path = files.GetPersistentPath("config/configVersion.json");
    VersionMap data;
    // A value other than the default, so it shows whether the failed load reset the record or left
    // it alone.
    data.version = 9;
    EXPECT_FALSE(files.LoadData(path, data)) << "missing file";
    EXPECT_EQ(data.version, 1) << "the default value";

    VersionMap saved{7, "spring", {3, 4}};
    // The config folder does not exist yet, so saving has to create it.
    files.SaveData(path, saved);
    EXPECT_TRUE(files.CheckFileExsits(path));
    EXPECT_EQ(FileUtils::SafeReadAllText(path), R"({"version":7,"name":"spring","files":[3,4]})");
    VersionMap loaded;
    ASSERT_TRUE(Tavol::Common::FileFunc::instance().LoadData(path, loaded));
    EXPECT_EQ(loaded.version, 7);
    EXPECT_EQ(loaded.name, "spring");
    EXPECT_EQ(loaded.files, (std::vector<int>{3, 4}));

    // One text is broken JSON, one is valid but has a string where a number belongs, and one has
    // nothing to parse. All three must end in a full reset, not a half-filled record.
    const std::pair<const char*, const char*> bad[] = {
        {"not json", "{version: 7"},
        {"wrong member type", R"({"version":"seven"})"},
        {"empty", ""},
    };
    for (const auto& [name, text] : bad) {
        FileUtils::SafeWriteAllText(path, text);
        VersionMap d;
        d.version = 9;
        EXPECT_FALSE(files.LoadData(path, d)) << name;
        EXPECT_EQ(d.version, 1) << name;
        EXPECT_EQ(d.name, "none") << name;
    }
}

}  // namespace
