/*
 * Keeps key-value settings in a memory map that answers the getters, and mirrors changes to a
 * SQLite file in batches. Opening checks the file and loads its rows; setters and deletes change
 * only the map and queue the entry as dirty; Commit writes the queue in one transaction and marks
 * it clean. A file that cannot be opened does not stop the store: changes stay queued, and a later
 * Commit with something to write tries the open again. An empty path gives a store that lives in
 * memory only. Prefs and SetPrefs manage one process-wide store on top of this.
 */
#include "engine/platform/kv_store.h"

#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/internal/kv_store_seam.h"
#include "engine/platform/log.h"

#include <bit>
#include <functional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace Engine {
namespace {

// Row types on disk. Floats keep their 32-bit pattern in the int column, so a
// value reads back bit for bit (SQLite would turn a NaN into NULL); the real
// column holds the same value for a human reading the file.
constexpr int kRowInt = 1;
// These numbers are stored in the type column, so changing one would make rows already on disk
// load as another type or be skipped.
constexpr int kRowFloat = 2;
constexpr int kRowString = 3;

// Together with std::equal_to<>, is_transparent lets find take a string_view directly, so a lookup
// does not build a temporary std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The type field says which value counts. Setters leave the other number field as it was, which
// does no harm because the getters check type first.
struct Entry {
    KeyValueStore::Type type = KeyValueStore::Type::None;  // None: deleted, not yet committed
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
    // True while the entry is on the store's dirty list; it keeps a key that is set many times
    // between commits from being queued twice.
    bool dirty = false;
};

using EntryMap = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;

// Sole owner of one prepared statement. Copying is disabled because two owners would finalize the
// same handle twice.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(nullptr); }
    // Takes ownership of stmt and finalizes the one held before; null just releases.
    void Reset(sqlite3_stmt* stmt) {
        if (mStmt) sqlite3_finalize(mStmt);
        mStmt = stmt;
    }
    sqlite3_stmt* Get() const { return mStmt; }

private:
    sqlite3_stmt* mStmt = nullptr;
};

class SqliteStore final : public KeyValueStore {
public:
    explicit SqliteStore(fs::path file) : mFile(std::move(file)) {
        if (!mFile.empty()) OpenDatabase();
    }

    // Commit may open the file by itself when an earlier open failed, so closing has to come last.
    ~SqliteStore() override {
        if (DirtyCount() > 0) Commit();
        CloseDatabase();
    }

    bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }

    Type TypeOf(std::string_view key) const override {
        const Entry* e = Find(key);
        return e ? e->type : Type::None;
    }

    // There is no conversion between types: a key stored as the float 2.0 gives defaultValue here,
    // just like a missing key.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        const Entry* e = Find(key);
        return e && e->type == Type::Int ? e->intValue : defaultValue;
    }

    float GetFloat(std::string_view key, float defaultValue) const override {
        const Entry* e = Find(key);
        return e && e->type == Type::Float ? e->floatValue : defaultValue;
    }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        const Entry* e = Find(key);
        return e && e->type == Type::String ? e->text : std::string(defaultValue);
    }

    void SetInt(std::string_view key, int32_t value) override {
        Entry& e = Touch(key);
        e.type = Type::Int;
        e.intValue = value;
        e.text.clear();
    }

    void SetFloat(std::string_view key, float value) override {
        Entry& e = Touch(key);
        e.type = Type::Float;
        e.floatValue = value;
        e.text.clear();
    }

    void SetString(std::string_view key, std::string_view value) override {
        Entry& e = Touch(key);
        e.type = Type::String;
        e.text.assign(value);
    }

    void DeleteKey(std::string_view key) override {
        auto it = mEntries.find(key);
        // While the file could not be read, the key may still be in it: keep
        // the deletion so it wins once the file opens.
        const bool fileUnread = !mDb && !mFile.empty();
        // Once the file is loaded, or when there is none, a key missing from the map is stored
        // nowhere, so the deletion needs no write. Otherwise the entry stays in the map as type
        // None until a commit has removed its row.
        if (!fileUnread && (it == mEntries.end() || it->second.type == Type::None)) return;
        Entry& e = Touch(key);
        e.type = Type::None;
        e.text.clear();
    }

    // The map and the dirty list must be emptied together, since the list points into the map's
    // nodes. Changes not yet committed are dropped too; the flag makes the next commit empty the
    // table before it writes anything set after this call.
    void DeleteAll() override {
        mEntries.clear();
        mDirty.clear();
        mWipePending = true;
    }

    // A pending wipe counts as one change, so DeleteAll on its own still leads to a write.
    // DeleteAll followed by setting two keys gives 3.
    size_t DirtyCount() const override { return mDirty.size() + (mWipePending ? 1 : 0); }

    // Inside a Batch this only notes the request and returns true, so true does not yet mean the
    // data is on disk. On failure the dirty list is left as it is, and the next call writes the
    // same changes again.
    bool Commit() override {
        if (mBatchDepth > 0) {
            mCommitWanted = true;
            return true;
        }
        mCommitWanted = false;
        if (DirtyCount() == 0) return true;
        if (mFile.empty()) {  // memory only: there is nowhere else to write
            MarkClean();
            return true;
        }
        // A successful open here also loads the file's rows beneath the pending changes, before
        // those are written.
        if (!mDb && !OpenDatabase()) return ReportCommitFailure("the database could not be opened");
        std::string error;
        if (!WriteDirty(error)) {
            // Ends the half-done transaction; left open, it would make the next BEGIN fail. When
            // BEGIN itself failed there is nothing to roll back, and the error from this call is
            // ignored.
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
            return ReportCommitFailure(error);
        }
        MarkClean();
        if (mFailing) {
            LogInfo("KeyValueStore: commits to " + mFile.string() + " work again (" + std::to_string(mFailedCommits) +
                    " failed before)");
            mFailing = false;
            mFailedCommits = 0;
        }
        return true;
    }

private:
    // Treats an entry waiting for its deletion to be committed as missing, so readers see a delete
    // at once.
    const Entry* Find(std::string_view key) const {
        auto it = mEntries.find(key);
        if (it == mEntries.end() || it->second.type == Type::None) return nullptr;
        return &it->second;
    }

    // The entry for a write, marked dirty. Map nodes never move, so the dirty
    // list can point at them.
    Entry& Touch(std::string_view key) {
        auto it = mEntries.find(key);
        if (it == mEntries.end()) it = mEntries.emplace(std::string(key), Entry{}).first;
        if (!it->second.dirty) {
            it->second.dirty = true;
            mDirty.push_back(&*it);
        }
        return it->second;
    }

    // Run only after the changes are written, or when there is no file. Deleted entries leave the
    // map here, while the others stay as the copy that reads use. Erasing one node leaves the
    // pointers to the remaining nodes valid.
    void MarkClean() {
        for (EntryMap::value_type* node : mDirty) {
            node->second.dirty = false;
            if (node->second.type == Type::None) mEntries.erase(mEntries.find(node->first));
        }
        mDirty.clear();
        mWipePending = false;
    }

    bool ReportCommitFailure(const std::string& why) {
        // The frame loop commits every frame: say it once, then again on recovery.
        if (!mFailing) {
            LogError("KeyValueStore: cannot save to " + mFile.string() + ": " + why + " (" +
                     std::to_string(DirtyCount()) + " changes kept in memory; retrying every commit)");
            mFailing = true;
        }
        ++mFailedCommits;
        return false;
    }

    // Runs a statement that is executed for its effect, then readies it for reuse. Clearing the
    // bindings matters for the shared upsert: an int row binds only parameters 1 to 3, so 4 and 5
    // must be NULL again rather than keep the previous row's float or text.
    bool Step(sqlite3_stmt* stmt, std::string& error) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = sqlite3_errmsg(mDb);
        return false;
    }

    // Writes everything pending in one transaction, so the file gets all of it or none. The wipe
    // runs before the entries; the other way round it would erase values set after DeleteAll.
    // Returns at the first failure and leaves the rollback to Commit.
    bool WriteDirty(std::string& error) {
        if (!Step(mBegin.Get(), error)) return false;
        if (mWipePending && !Step(mWipe.Get(), error)) return false;
        for (const EntryMap::value_type* node : mDirty) {
            const std::string& key = node->first;
            const Entry& e = node->second;
            sqlite3_stmt* s = nullptr;
            if (e.type == Type::None) {
                s = mDelete.Get();
                // SQLITE_STATIC makes SQLite use the key's own buffer without copying it. The key
                // sits in a map node that does not change before Step has run the statement and
                // cleared the binding; the same holds for the text bound below.
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            } else {
                s = mUpsert.Get();
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                switch (e.type) {
                    case Type::Int:
                        sqlite3_bind_int(s, 2, kRowInt);
                        sqlite3_bind_int(s, 3, e.intValue);
                        break;
                    case Type::Float:
                        sqlite3_bind_int(s, 2, kRowFloat);
                        // The bit pattern is what LoadRows reads back: 1.0f is stored as
                        // 1065353216 here and as 1.0 in the real column.
                        sqlite3_bind_int(s, 3, std::bit_cast<int32_t>(e.floatValue));
                        sqlite3_bind_double(s, 4, e.floatValue);
                        break;
                    default:
                        sqlite3_bind_int(s, 2, kRowString);
                        sqlite3_bind_text(s, 5, e.text.data(), static_cast<int>(e.text.size()), SQLITE_STATIC);
                        break;
                }
            }
            if (!Step(s, error)) return false;
        }
        return Step(mCommit.Get(), error);
    }

    // Corrupt lets OpenDatabase move the file aside; Failed covers the rest, such as a lock or a
    // missing permission, where the file may be fine and must stay in place.
    enum class OpenResult { Ok, Corrupt, Failed };

    // Opens the file, moving a damaged one aside once and starting afresh.
    bool OpenDatabase() {
        std::string error;
        OpenResult r = TryOpen(error);
        if (r == OpenResult::Corrupt) {
            // The handle and its statements have to be released before the file under them is
            // renamed.
            CloseDatabase();
            if (!MoveAside(error)) {
                LogError("KeyValueStore: " + mFile.string() + " is damaged and could not be moved aside: " + error);
                return false;
            }
            // With the old file out of the way this creates a new one. A second Corrupt is treated
            // as a plain failure, so there is no loop of moving files.
            r = TryOpen(error);
        }
        if (r != OpenResult::Ok) {
            // A failed attempt can leave a handle and some statements behind. Closing also sets
            // mDb back to null, which is how Commit knows that it has to open again.
            CloseDatabase();
            if (!mFailing) LogError("KeyValueStore: cannot open " + mFile.string() + ": " + error);
            return false;
        }
        return true;
    }

    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    static bool IsDamage(int rc) {
        int primary = rc & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }

    // One attempt to open, check, prepare and load. The order matters: the integrity check comes
    // before the table is touched, the table must exist before statements naming it can be
    // prepared, and rows load last, so memory changes only when all else has worked. It does not
    // clean up after a failure; OpenDatabase does.
    OpenResult TryOpen(std::string& error) {
        std::error_code ec;
        // An error here is ignored because the open that follows fails as well when the folder is
        // missing, and reports it.
        if (mFile.has_parent_path()) fs::create_directories(mFile.parent_path(), ec);
        int rc = sqlite3_open_v2(mFile.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            // SQLite normally hands back a handle even when opening fails, and that handle holds
            // the detailed message; without one only the code's general text is available.
            error = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
            return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(mDb, 1);
        // A lock held by another connection is waited for up to about 200 ms. The wait blocks the
        // calling thread, so a longer value would mean a longer stall in a frame that commits.
        sqlite3_busy_timeout(mDb, 200);
        auto fail = [&](int code) {
            error = sqlite3_errmsg(mDb);
            return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Failed;
        };
        // WAL with NORMAL sync: a killed process never loses a finished commit
        // and never sees a torn one; only a power cut may lose the last few.
        if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
        // CheckIntegrity fills in error itself. Going through fail would replace its verdict with
        // SQLite's last message, which need not mention the damage. LoadRows is handled the same
        // way below.
        if ((rc = CheckIntegrity(error)) != SQLITE_OK) return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        // Keyed by the key alone (no row id): an update touches one tree.
        if ((rc = Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                       "ival INTEGER, rval REAL, tval TEXT) WITHOUT ROWID")) != SQLITE_OK)
            return fail(rc);
        // A table of another shape cannot be read either: treat it as damage.
        if ((rc = Prepare("INSERT INTO kv (key, type, ival, rval, tval) VALUES (?1, ?2, ?3, ?4, ?5) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, ival = excluded.ival, "
                          "rval = excluded.rval, tval = excluded.tval",
                          mUpsert)) != SQLITE_OK)
            return fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc);
        if ((rc = Prepare("DELETE FROM kv WHERE key = ?1", mDelete)) != SQLITE_OK) return fail(rc);
        if ((rc = Prepare("DELETE FROM kv", mWipe)) != SQLITE_OK) return fail(rc);
        // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up
        // at BEGIN and not halfway through the rows.
        if ((rc = Prepare("BEGIN IMMEDIATE", mBegin)) != SQLITE_OK) return fail(rc);
        if ((rc = Prepare("COMMIT", mCommit)) != SQLITE_OK) return fail(rc);
        if ((rc = LoadRows(error)) != SQLITE_OK) return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        return OpenResult::Ok;
    }

    int Exec(const char* sql) { return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr); }

    int Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused, as the five
        // member statements are for the life of the connection.
        int rc = sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        out.Reset(rc == SQLITE_OK ? stmt : nullptr);
        if (rc != SQLITE_OK && stmt) sqlite3_finalize(stmt);
        return rc;
    }

    // Takes the first row of quick_check as the verdict: a sound database answers with the single
    // row "ok", and any other text describes a problem and is reported as SQLITE_CORRUPT.
    int CheckIntegrity(std::string& error) {
        Statement check;
        int rc = Prepare("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(mDb);
            return rc;
        }
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) {
            error = sqlite3_errmsg(mDb);
            return rc;
        }
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
            error = std::string("integrity check: ") + (verdict ? reinterpret_cast<const char*>(verdict) : "no answer");
            return SQLITE_CORRUPT;
        }
        return SQLITE_OK;
    }

    // Reads every row into memory. Keys already in memory win: they were set
    // while the file could not be opened and are newer than the file.
    int LoadRows(std::string& error) {
        Statement select;
        int rc = Prepare("SELECT key, type, ival, tval FROM kv", select);
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(mDb);
            return (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
        }
        // Rows join the map only once the whole table has been read, so a file
        // found damaged half-way leaves nothing of itself behind.
        std::vector<std::pair<std::string, Entry>> rows;
        int badRows = 0;
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.Get();
            const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // A row without a readable key cannot be addressed, so it is counted and skipped; one
            // bad row does not cost the others.
            if (!keyText) {
                ++badRows;
                continue;
            }
            // The byte count is asked for after the text, since fetching the text may convert it
            // and change its length. Using the count also keeps keys with embedded zero bytes
            // whole.
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            Entry e;
            const int type = sqlite3_column_int(s, 1);
            // SQLite reads NULL or non-numeric text as 0, so without this check a broken row would
            // load as a real 0.
            const bool hasInt = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
            if (type == kRowInt && hasInt) {
                e.type = Type::Int;
                e.intValue = static_cast<int32_t>(sqlite3_column_int64(s, 2));
            } else if (type == kRowFloat && hasInt) {
                e.type = Type::Float;
                e.floatValue = std::bit_cast<float>(static_cast<int32_t>(sqlite3_column_int64(s, 2)));
            } else if (type == kRowString) {
                e.type = Type::String;
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
                // A string row whose text is NULL loads as an empty string and is not counted as
                // bad.
                if (text) e.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 3)));
            } else {
                ++badRows;
                continue;
            }
            rows.emplace_back(std::move(key), std::move(e));
        }
        if (badRows > 0)
            LogWarning("KeyValueStore: skipped " + std::to_string(badRows) + " unreadable rows in " + mFile.string());
        // Any end other than SQLITE_DONE means that the table was not read to its end, so the
        // collected rows are dropped.
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(mDb);
            return rc;
        }
        // After a DeleteAll that is not yet committed, the file's rows are already deleted as far
        // as callers know; loading them would bring them back.
        if (!mWipePending) {
            // try_emplace leaves existing keys alone, including those marked as deleted, so a
            // delete made while the file was closed still wins. Loaded rows are not dirty, as the
            // file already has them.
            for (auto& [key, e] : rows) mEntries.try_emplace(std::move(key), std::move(e));
        }
        return SQLITE_OK;
    }

    // Renames the database and its write-ahead log with the same time stamp, so the damaged data
    // is kept and the original path is free. The connection must be closed first.
    bool MoveAside(std::string& error) {
        const std::string stamp = ".corrupt-" + std::to_string(GetClock().UtcMillis());
        const fs::path aside = mFile.string() + stamp;
        std::error_code ec;
        fs::rename(mFile, aside, ec);
        // A rename that fails because the file no longer exists still counts as success: the path
        // is free, which is all the next open needs.
        if (ec && fs::exists(mFile)) {
            error = ec.message();
            return false;
        }
        // The journal belongs to the damaged file: keep it beside it.
        fs::path wal = mFile.string() + "-wal";
        if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
        // The -shm file is only an index into the write-ahead log, which SQLite can rebuild, so it
        // is deleted and not kept.
        fs::remove(mFile.string() + "-shm", ec);
        LogError("KeyValueStore: " + mFile.string() + " was not a readable database; moved it to " + aside.string() +
                 " and started a fresh one");
        return true;
    }

    // Statements are finalized before the connection they belong to. Can be called again, or after
    // a failed open, because null handles are skipped.
    void CloseDatabase() {
        mUpsert.Reset(nullptr);
        mDelete.Reset(nullptr);
        mWipe.Reset(nullptr);
        mBegin.Reset(nullptr);
        mCommit.Reset(nullptr);
        if (mDb) sqlite3_close_v2(mDb);
        mDb = nullptr;
    }

    fs::path mFile;
    // Null while the file is not open, whether after a failure or because the store is memory
    // only; mFile tells the two apart.
    sqlite3* mDb = nullptr;
    Statement mUpsert, mDelete, mWipe, mBegin, mCommit;
    EntryMap mEntries;
    // Each changed entry once, in the order of first change since the last clean state. The
    // pointers stay valid when the map grows, but not when their entry is erased.
    std::vector<EntryMap::value_type*> mDirty;
    bool mWipePending = false;
    // Set from the first failed commit until one succeeds; it keeps a failure that repeats every
    // frame from filling the log.
    bool mFailing = false;
    int mFailedCommits = 0;
};

struct PrefsHolder {
    PrefsHolder() {
        // The store logs from its destructor at exit; touching the log first
        // makes the log outlive this holder.
        RemoveLogSink(AddLogSink([](LogLevel, std::string_view) {}));
    }
    std::unique_ptr<KeyValueStore> store;
    bool installed = false;  // SetPrefs was called: never fall back to the default file
};

PrefsHolder& Holder() {
    static PrefsHolder holder;
    return holder;
}

}  // namespace

// Returns a store even when the file cannot be opened; that case is logged, and the store works
// from memory until a commit gets through.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
    return std::make_unique<SqliteStore>(file);
}

// Batches nest by counting: while the depth is above zero, Commit only records that it was asked
// for.
KeyValueStore::Batch::Batch(KeyValueStore& store) : mStore(store) { ++mStore.mBatchDepth; }

// Only the outermost batch writes, and only if Commit was called meanwhile: two nested batches
// that each call Commit give one transaction. The result is not seen here, but after a failure the
// changes stay queued for the next commit.
KeyValueStore::Batch::~Batch() {
    if (--mStore.mBatchDepth == 0 && mStore.mCommitWanted) mStore.Commit();
}

// The default store is opened on first use, so a SetPrefs made before that keeps prefs.db from
// being opened at all. The returned reference ends with the next SetPrefs, which destroys the
// store it refers to.
KeyValueStore& Prefs() {
    PrefsHolder& h = Holder();
    if (!h.store) {
        h.store = h.installed ? KeyValueStore::Open({})
                              : KeyValueStore::Open(Files::PersistentDataPath() / "prefs.db");
    }
    return *h.store;
}

// Null installs an empty memory-only store and does not bring back the default file. The replaced
// store is destroyed here, and its destructor commits what it still had pending.
void SetPrefs(std::unique_ptr<KeyValueStore> store) {
    PrefsHolder& h = Holder();
    h.installed = true;
    h.store = store ? std::move(store) : KeyValueStore::Open({});
}

namespace Internal {

bool RunSqlOnStoreFile(const fs::path& file, std::string_view sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        LogError("RunSqlOnStoreFile: cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        // A failed open can still leave a handle that must be closed; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    char* error = nullptr;
    // sqlite3_exec needs a zero-terminated string, which a string_view does not promise.
    const std::string statements(sql);
    // Statements run in order up to the first error. Those before it keep their effect unless the
    // SQL opened a transaction itself.
    const bool ok = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) LogError("RunSqlOnStoreFile: " + std::string(error ? error : "unknown error"));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

}  // namespace Internal

}  // namespace Engine
