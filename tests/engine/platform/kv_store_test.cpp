/*
 * Drives a KeyValueStore against real files in a temporary folder and judges what reached the disk
 * by opening the same path again. The basic path is open, set or delete, commit, drop the store,
 * reopen and read. Other cases put something in the way, such as damaged bytes, a foreign table,
 * an unwritable folder or a file size cap, and check that values stay readable and that failed
 * commits leave keys dirty for a later retry. Dropping a store also commits, so the brace scopes
 * and reset() calls decide when data is written. The fixture supplies the folder and collects
 * error log lines.
 */
#include "engine/platform/kv_store.h"

#include "engine/platform/files.h"
#include "engine/internal/kv_store_seam.h"
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Engine::KeyValueStore;

namespace {

// A fresh folder per test, removed afterwards; log lines are captured.
class KvStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/tavol-kv-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        // Only Error lines are kept, which lets a test demand an empty mErrors without being upset
        // by lower levels.
        mSink = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view m) {
            if (level == Engine::LogLevel::Error) mErrors.emplace_back(m);
        });
    }
    void TearDown() override {
        Engine::RemoveLogSink(mSink);
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(mDir, ec);
    }
    fs::path Db() const { return mDir / "prefs.db"; }

    fs::path mDir;
    int mSink = 0;
    std::vector<std::string> mErrors;
};

// Floats are compared by their bits because == would give the wrong answer twice: a NaN is unequal
// to itself, and -0.0f equals 0.0f, so a lost sign would pass unnoticed.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST_F(KvStoreTest, TypedValuesSurviveACommitAndReopenBitForBit) {
    const std::vector<int32_t> ints = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    // These are values that a detour through text or arithmetic tends to change. Denormals catch
    // flushing to zero. In 0x7fa12345 the quiet bit is clear, so a conversion to double and back
    // would typically return 0x7fe12345.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       1.5f,
                                       std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::denorm_min() * 3,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::bit_cast<float>(0x7fa12345u) /* NaN with a payload */};
    // The string with a NUL inside needs its explicit length of 10 (3 + 1 + 6); without it the
    // constructor would stop at the NUL and the case would only test "nul".
    const std::vector<std::string> strings = {"", "plain", std::string(200000, 'x'), "h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x94\xA9",
                                              std::string("nul\0inside", 10), "'; DROP TABLE kv; --"};
    {
        auto store = KeyValueStore::Open(Db());
        for (size_t i = 0; i < ints.size(); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) store->SetString("s" + std::to_string(i), strings[i]);
        ASSERT_TRUE(store->Commit());
        EXPECT_EQ(store->DirtyCount(), 0u);
    }
    auto store = KeyValueStore::Open(Db());
    for (size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(store->TypeOf("i" + std::to_string(i)), KeyValueStore::Type::Int);
        // The default 42 is not among the stored values, so a missing row cannot pass for a stored
        // one. The float and string reads below use 42.0f and "?" in the same way.
        EXPECT_EQ(store->GetInt("i" + std::to_string(i), 42), ints[i]) << i;
    }
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(Bits(store->GetFloat("f" + std::to_string(i), 42.0f)), Bits(floats[i])) << i;
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(store->GetString("s" + std::to_string(i), "?"), strings[i]) << i;
    EXPECT_TRUE(mErrors.empty());
}

TEST_F(KvStoreTest, ReadsOfAbsentOrOtherTypedKeysGiveTheDefault) {
    auto store = KeyValueStore::Open(Db());
    store->SetInt("n", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
    struct Case {
        const char* key;
        int32_t intRead;
        float floatRead;
        std::string stringRead;
    };
    // Each key is read through all three getters, and only the one matching its type may return
    // the value. There is no conversion: GetFloat on the int "n" gives the default -1.0f, not
    // 5.0f.
    const Case cases[] = {
        {"n", 5, -1.0f, "dflt"},
        {"f", -7, 2.5f, "dflt"},
        {"s", -7, -1.0f, "text"},
        {"absent", -7, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->GetInt(c.key, -7), c.intRead) << c.key;
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.floatRead) << c.key;
        EXPECT_EQ(store->GetString(c.key, "dflt"), c.stringRead) << c.key;
    }
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->TypeOf("absent"), KeyValueStore::Type::None);
    // A key changes type when written with another one.
    store->SetString("n", "now text");
    EXPECT_EQ(store->TypeOf("n"), KeyValueStore::Type::String);
    // The earlier int 5 must not linger behind the new string, so the int read falls back to its
    // default.
    EXPECT_EQ(store->GetInt("n", -7), -7);
}

TEST_F(KvStoreTest, ReopenSeesCommittedValuesOnly) {
    {
        auto store = KeyValueStore::Open(Db());
        store->SetInt("kept", 1);
        ASSERT_TRUE(store->Commit());
        store->SetInt("kept", 2);  // set again but never committed...
        store->SetInt("lost", 3);
        // ...and the store is dropped without its destructor's commit, as a
        // killed process would be.
        std::error_code ec;
        // Both files are copied while the store is still open, so the copy holds the state of the
        // last commit. The write-ahead log has to come along, because SQLite may still keep the
        // committed row there and not in the main file. The closing brace then commits 2 and 3 to
        // the original only.
        fs::copy_file(Db(), mDir / "snapshot.db", ec);
        fs::copy_file(mDir / "prefs.db-wal", mDir / "snapshot.db-wal", ec);
    }
    auto snapshot = KeyValueStore::Open(mDir / "snapshot.db");
    EXPECT_EQ(snapshot->GetInt("kept"), 1);
    EXPECT_FALSE(snapshot->HasKey("lost"));
    // Dropping the store normally commits what is dirty.
    auto store = KeyValueStore::Open(Db());
    EXPECT_EQ(store->GetInt("kept"), 2);
    EXPECT_EQ(store->GetInt("lost"), 3);
}

TEST_F(KvStoreTest, DeleteKeyAndDeleteAllReachTheDisk) {
    {
        auto store = KeyValueStore::Open(Db());
        for (int i = 0; i < 5; ++i) store->SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(store->Commit());
        store->DeleteKey("k1");
        // Deleting a key that was not there must neither fail nor spoil the commit that also
        // carries the real deletion of "k1".
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("k1"));
        EXPECT_EQ(store->GetInt("k1", -1), -1);
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = KeyValueStore::Open(Db());
        EXPECT_FALSE(store->HasKey("k1"));
        EXPECT_EQ(store->GetInt("k4"), 4);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("k4"));
        // DeleteAll hides the keys at once but is itself a pending change: the file keeps its rows
        // until the commit below.
        EXPECT_GT(store->DirtyCount(), 0u);
        // The order counts here. The commit has to apply the wipe before this row, or "after"
        // would be erased together with the old keys.
        store->SetString("after", "wipe");  // a write after the wipe survives it
        ASSERT_TRUE(store->Commit());
    }
    auto store = KeyValueStore::Open(Db());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store->HasKey("k" + std::to_string(i))) << i;
    EXPECT_EQ(store->GetString("after"), "wipe");
}

TEST_F(KvStoreTest, SetThenDeleteBeforeCommitLeavesNoRow) {
    {
        auto store = KeyValueStore::Open(Db());
        store->SetInt("brief", 1);
        // The row has not reached the file yet, so the pending set must be cancelled or overtaken
        // by the delete; writing both in the wrong order would leave "brief" behind.
        store->DeleteKey("brief");
        ASSERT_TRUE(store->Commit());
    }
    EXPECT_FALSE(KeyValueStore::Open(Db())->HasKey("brief"));
}

TEST_F(KvStoreTest, BatchHoldsCommitsBackUntilItEnds) {
    auto store = KeyValueStore::Open(Db());
    {
        KeyValueStore::Batch outer(*store);
        store->SetInt("a", 1);
        // Inside a batch, true means only that nothing failed. The file is unchanged, as the
        // second store opened below shows by not having "a".
        EXPECT_TRUE(store->Commit());  // held back, not failed
        {
            KeyValueStore::Batch inner(*store);
            store->SetInt("b", 2);
        }
        // The inner batch has ended by now, yet both keys are still dirty: only the end of the
        // outermost batch releases the commit.
        EXPECT_EQ(store->DirtyCount(), 2u);
        EXPECT_FALSE(KeyValueStore::Open(Db())->HasKey("a"));
    }
    // No Commit call stands between the end of the outer batch and this check, so the batch's own
    // end must have written the two keys.
    EXPECT_EQ(store->DirtyCount(), 0u);
    auto other = KeyValueStore::Open(Db());
    EXPECT_EQ(other->GetInt("a"), 1);
    EXPECT_EQ(other->GetInt("b"), 2);
}

TEST_F(KvStoreTest, SqlLookingKeysAndValuesAreJustText) {
    // The quotes would break statements built by pasting text together, "?1" looks like an SQLite
    // parameter, and "%" and "_" are LIKE wildcards.
    const std::vector<std::string> keys = {"'; DROP TABLE kv; --", "a' OR '1'='1", "x\"); DELETE FROM kv; --",
                                           "?1", "%", "_"};
    {
        auto store = KeyValueStore::Open(Db());
        store->SetInt("safe", 9);
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i));
        ASSERT_TRUE(store->Commit());
        // Deleting "%" must remove that one key. Matched as a pattern it would take every row with
        // it, including "safe", which is checked after the reopen.
        store->DeleteKey("%");
        ASSERT_TRUE(store->Commit());
    }
    auto store = KeyValueStore::Open(Db());
    EXPECT_EQ(store->GetInt("safe"), 9);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "%") {
            EXPECT_FALSE(store->HasKey(keys[i]));
        } else {
            EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int32_t>(i)) << keys[i];
        }
    }
}

TEST_F(KvStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreWorks) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string garbage(8192, '\0');
    // A fixed pattern (3, 10, 17, ...) gives the same bytes on each run, so the moved file can be
    // compared exactly, and it does not begin with SQLite's header text.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 3);
    // In "bad header" the length 16 keeps the NUL that ends SQLite's magic text, so the file looks
    // right at the start and goes wrong in the fields after it. 16 + 4080 bytes make 4096.
    const Case cases[] = {
        {"garbage", garbage},
        {"text", "this is not a database at all\n"},
        {"bad header", std::string("SQLite format 3\0", 16) + std::string(4080, '\x55')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = mDir / (std::string(c.name) + ".db");
        { std::ofstream(file, std::ios::binary) << c.bytes; }
        // Cleared for each case, so the error expected below must come from this Open and not from
        // an earlier case.
        mErrors.clear();
        auto store = KeyValueStore::Open(file);
        EXPECT_FALSE(mErrors.empty());
        int moved = 0;
        for (const auto& entry : fs::directory_iterator(mDir)) {
            const std::string name = entry.path().filename().string();
            // The cases share one folder, so the prefix includes this case's own file name, for
            // example "text.db.corrupt-". A write-ahead log moved along with the database is not
            // counted as a second copy.
            if (name.starts_with(file.filename().string() + ".corrupt-") && !name.ends_with("-wal")) {
                ++moved;
                std::ifstream in(entry.path(), std::ios::binary);
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, c.bytes);  // kept for inspection, untouched
            }
        }
        EXPECT_EQ(moved, 1);
        store->SetString("fresh", "yes");
        EXPECT_TRUE(store->Commit());
        // The store is closed before the path is opened again, so the value is read from the file
        // that replaced the damaged one.
        store.reset();
        EXPECT_EQ(KeyValueStore::Open(file)->GetString("fresh"), "yes");
    }
}

TEST_F(KvStoreTest, ATableOfAnotherShapeIsTreatedAsDamage) {
    // This is a valid database whose kv table lacks the columns the store uses, so opening it
    // succeeds at the SQLite level and the mismatch has to be noticed from the table itself.
    ASSERT_TRUE(Engine::Internal::RunSqlOnStoreFile(Db(), "CREATE TABLE kv (key TEXT PRIMARY KEY, v BLOB)"));
    auto store = KeyValueStore::Open(Db());
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(KeyValueStore::Open(Db())->GetInt("x"), 1);
}

TEST_F(KvStoreTest, UnreadableRowsAreSkippedNotFatal) {
    {
        auto store = KeyValueStore::Open(Db());
        store->SetInt("good", 1);
        ASSERT_TRUE(store->Commit());
    }
    // The rows are inserted by SQL, past the setters: one has an unknown type code, the other a
    // NULL where its value should be. Both must be absent to HasKey, not present with a made-up
    // value, and "good" must still load.
    ASSERT_TRUE(
        Engine::Internal::RunSqlOnStoreFile(Db(), "INSERT INTO kv (key, type, ival) VALUES ('odd', 99, 1), ('nofloat', 2, NULL)"));
    auto store = KeyValueStore::Open(Db());
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_FALSE(store->HasKey("nofloat"));
}

// A place where the database can never be created: its folder's path runs
// through a plain file. This fails for every user, root included.
TEST_F(KvStoreTest, AnUnwritablePlaceFailsCommitsButKeepsEveryValue) {
    const fs::path blocker = mDir / "blocker";
    { std::ofstream(blocker) << "a file where a folder should be"; }
    const fs::path file = blocker / "prefs.db";
    auto store = KeyValueStore::Open(file);
    store->SetInt("coins", 250);
    store->SetString("name", "Ada");
    EXPECT_FALSE(store->Commit());
    // A second failure must behave like the first: the keys stay dirty, and the count below
    // remains 2.
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->DirtyCount(), 2u);
    EXPECT_EQ(store->GetInt("coins"), 250);
    EXPECT_EQ(store->GetString("name"), "Ada");
    EXPECT_FALSE(mErrors.empty());
    // Once the place can be written, the next commit saves everything.
    fs::remove(blocker);
    fs::create_directory(blocker);
    // The store object is the one created while the path was unusable, so Commit itself has to try
    // opening the file again.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->DirtyCount(), 0u);
    store.reset();
    auto reopened = KeyValueStore::Open(file);
    EXPECT_EQ(reopened->GetInt("coins"), 250);
    EXPECT_EQ(reopened->GetString("name"), "Ada");
}

// The file exists but cannot be reached at start (its folder is missing for a
// while): changes made meanwhile win over the file once it opens, and the
// file's other keys come back.
TEST_F(KvStoreTest, ChangesMadeWhileTheFileWasUnreachableWinOnceItOpens) {
    const fs::path folder = mDir / "data";
    const fs::path file = folder / "prefs.db";
    {
        auto store = KeyValueStore::Open(file);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
    }
    // Moving the whole folder takes the database and any companion files along together. The scope
    // above made no Commit call; its three keys were written when the store was dropped.
    fs::rename(folder, mDir / "away");
    { std::ofstream(folder) << "in the way"; }
    auto store = KeyValueStore::Open(file);
    store->SetInt("c", 30);
    // The store has not been able to load "b" at this point, so the deletion must be remembered
    // for a key it does not know. Otherwise b = 2 would return from the file.
    store->DeleteKey("b");
    store->SetInt("d", 4);
    EXPECT_FALSE(store->Commit());
    fs::remove(folder);
    fs::rename(mDir / "away", folder);
    // This commit opens the file and merges it with the pending changes: a = 1 comes from the
    // file, b is removed, c = 30 beats the stored 3, and d = 4 is added.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->GetInt("a"), 1);  // read from the file once it opened
    EXPECT_FALSE(store->HasKey("b"));
    store.reset();
    auto reopened = KeyValueStore::Open(file);
    EXPECT_EQ(reopened->GetInt("a"), 1);
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_EQ(reopened->GetInt("c"), 30);
    EXPECT_EQ(reopened->GetInt("d"), 4);
}

TEST_F(KvStoreTest, AReadOnlyFolderFailsCommitsButKeepsEveryValue) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the disk-full case covers this";
    // Without the write permission the folder can still be entered and listed, but no file can be
    // created in it.
    fs::permissions(mDir, fs::perms::owner_read | fs::perms::owner_exec);
    auto store = KeyValueStore::Open(Db());
    store->SetInt("coins", 250);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->GetInt("coins"), 250);
    // Restoring the permissions also lets TearDown delete the folder. The checks above are
    // EXPECTs, which do not leave the test early, so this line is reached even when they fail.
    fs::permissions(mDir, fs::perms::owner_all);
    EXPECT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(Db())->GetInt("coins"), 250);
}

// Caps the size of any file this process writes, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error instead, so this must come before the
        // limit is lowered.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit lim = mOld;
        // Only the soft limit changes. An unprivileged process may raise it again up to the hard
        // limit, which the destructor relies on.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns, so there is no moment when the cap
        // is active and the signal could end the process.
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

TEST_F(KvStoreTest, ADiskFullCommitFailsKeepsTheKeysDirtyAndRetries) {
    auto store = KeyValueStore::Open(Db());
    store->SetString("small", "before");
    ASSERT_TRUE(store->Commit());
    // 4 << 20 is 4,194,304 bytes, sixteen times the cap of 262,144 set below, so the transaction
    // cannot fit.
    const std::string big(4 << 20, 'b');
    store->SetString("big", big);
    store->SetString("small", "after");
    {
        FileSizeLimit limit(256 * 1024);
        EXPECT_FALSE(store->Commit());
    }
    // "small" would have fitted on its own, but the commit is one transaction: when "big" fails,
    // both keys stay dirty.
    EXPECT_EQ(store->DirtyCount(), 2u);
    EXPECT_EQ(store->GetString("small"), "after");
    {
        auto other = KeyValueStore::Open(Db());  // the failed transaction left nothing behind
        EXPECT_EQ(other->GetString("small"), "before");
        EXPECT_FALSE(other->HasKey("big"));
    }
    EXPECT_TRUE(store->Commit());
    store.reset();
    auto reopened = KeyValueStore::Open(Db());
    EXPECT_EQ(reopened->GetString("small"), "after");
    EXPECT_EQ(reopened->GetString("big").size(), big.size());
}

TEST_F(KvStoreTest, AnEmptyPathGivesAMemoryOnlyStore) {
    auto store = KeyValueStore::Open({});
    store->SetInt("a", 1);
    // With no file behind it, a commit still succeeds and clears the dirty count, so callers need
    // no special case for a memory-only store.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->DirtyCount(), 0u);
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(KvStoreTest, PrefsOpensPrefsDbInThePersistentFolderLazily) {
    // The folder is set first so that a store wrongly opened at the default place would create its
    // file exactly where the check below looks.
    Engine::Files::SetPersistentDataPath(mDir / "data");
    Engine::SetPrefs(nullptr);
    Engine::Prefs().SetInt("memory", 1);
    EXPECT_TRUE(Engine::Prefs().Commit());
    EXPECT_FALSE(fs::exists(mDir / "data" / "prefs.db"));  // SetPrefs(nullptr) means memory only

    auto mine = KeyValueStore::Open(mDir / "mine.db");
    // The address is taken before the move, since mine is null afterwards. SetPrefs takes over the
    // object itself, so the address must stay the same.
    KeyValueStore* raw = mine.get();
    Engine::SetPrefs(std::move(mine));
    EXPECT_EQ(&Engine::Prefs(), raw);
    // Prefs and the persistent path are shared by the whole process. Both are put back so that no
    // later test uses a store or path inside this folder, which TearDown removes. From here on raw
    // must not be used.
    Engine::SetPrefs(nullptr);
    Engine::Files::SetPersistentDataPath({});
}

}  // namespace
