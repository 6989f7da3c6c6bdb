#pragma once
// The persistent key-value store: one row per key holding a 32-bit int, a
// 32-bit float or a string, in SQLite (WAL mode). The in-memory map is the
// truth; writes mark keys dirty and Commit() writes every dirty key in one
// transaction. The frame loop commits at the end of each frame, and on flush
// and quit, so a crash loses at most the last frame and never tears a value.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class KeyValueStore {
public:
    enum class Type { None, Int, Float, String };

    // Opens or creates the database file. A file that is not a readable
    // database is moved aside (kept for inspection), logged, and a fresh one
    // started. An empty path gives a store that lives in memory only.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    virtual ~KeyValueStore() = default;  // commits what is dirty

    // Reads: the caller's default when the key is absent or holds another type.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual Type TypeOf(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // Writes: land in memory at once, on disk at the next Commit().
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every dirty key in one transaction. False (and logged) when the
    // disk refused it; the keys stay dirty and the next commit retries.
    virtual bool Commit() = 0;
    // Commit now (the game's "save everything" call).
    bool Flush() { return Commit(); }
    virtual size_t DirtyCount() const = 0;

    // Holds back commits while alive, so a group of writes that must land
    // together never straddles two transactions.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    private:
        KeyValueStore& mStore;
    };

protected:
    int mBatchDepth = 0;
    bool mCommitWanted = false;
    friend class Batch;
};

// The store the game uses (the persistent folder's "prefs.db"). Tests install
// their own with SetPrefs; SetPrefs(nullptr) restores an in-memory store.
KeyValueStore& Prefs();
void SetPrefs(std::unique_ptr<KeyValueStore> store);

}  // namespace Engine
