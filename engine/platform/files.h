#pragma once
// Files the game reads and writes. Two roots: the persistent data folder
// (XDG data home, writable, overridable for tests) and the read-only built-in
// resources folder produced by the build. File operations never throw: they
// log and report failure.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Files {

// $TAVOL_DATA_DIR, else $XDG_DATA_HOME/tornaval, else ~/.local/share/tornaval.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(const std::filesystem::path& path);  // tests; empty restores the default

// $TAVOL_BUILTIN_DIR, else "builtin" beside the executable.
std::filesystem::path BuiltinPath();
void SetBuiltinPath(const std::filesystem::path& path);  // tests; empty restores the default

// Joins a relative path under the persistent folder. Refuses (nullopt, logged)
// an absolute path or one with a ".." segment.
std::optional<std::filesystem::path> PersistentFile(std::string_view relative);
// The same rule under the built-in folder.
std::optional<std::filesystem::path> BuiltinFile(std::string_view relative);

std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Writes the whole file through a temporary file renamed into place; creates
// missing parent folders. False when any step failed (nothing half written).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
bool Exists(const std::filesystem::path& path);
// True when nothing is left at the path (removed, or there was nothing); a
// folder is removed only when empty.
bool Remove(const std::filesystem::path& path);

// The same reads and writes, handing the reason for a failure to the caller
// (who logs it in its own words) instead of logging it. ReadFile leaves `error`
// empty when the file simply does not exist.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& error);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace Engine::Files
