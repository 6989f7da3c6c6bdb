/*
 * Two root folders are worked out here, and files are read and written through POSIX calls. A root
 * comes from its override, else from the environment, else from the user's home or the
 * executable's place, and is computed afresh on each call while no override is set. PersistentFile
 * and BuiltinFile check a relative path as text before joining it to a root; the read and write
 * functions take the path they are given. ReadFile and WriteFileAtomic come in pairs, where one
 * reports the error text and the other calls it and logs.
 */
#include "engine/platform/files.h"

#include "engine/platform/log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine::Files {
namespace {

// The mutex guards both overrides; an empty path means that no override is set.
struct Roots {
    std::mutex mutex;
    fs::path persistentOverride;
    fs::path builtinOverride;
};
Roots& GetRoots() {
    static Roots roots;
    return roots;
}

// An unset variable and one set to nothing both come back empty, so callers fall through to the
// next choice in either case.
std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path HomeFolder() {
    if (std::string home = EnvOrEmpty("HOME"); !home.empty()) return home;
    // No $HOME (a service or a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the fixed size to fall back on.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // The call can return 0 and still leave found null when the user has no entry, so both are
    // checked. pw_dir points into buffer and is copied into the returned path before buffer is
    // freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path DefaultPersistentPath() {
    if (std::string dir = EnvOrEmpty("TAVOL_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a data home that is not absolute.
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return fs::path(xdg) / "tornaval";
    fs::path home = HomeFolder();
    if (home.empty()) {
        LogWarning("Files: no home folder; keeping game data in ./tornaval-data");
        return fs::path("tornaval-data");
    }
    return home / ".local" / "share" / "tornaval";
}

fs::path DefaultBuiltinPath() {
    if (std::string dir = EnvOrEmpty("TAVOL_BUILTIN_DIR"); !dir.empty()) return dir;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        LogWarning("Files: cannot read /proc/self/exe (" + ec.message() + "); looking for ./builtin");
        return fs::path("builtin");
    }
    // An executable at /opt/game/run gives /opt/game/builtin, whatever the working directory is.
    return exe.parent_path() / "builtin";
}

// A relative path is acceptable when it stays under its root: not absolute, no
// ".." segment, and no NUL byte (the system call would cut the path there).
std::optional<fs::path> JoinUnder(const fs::path& root, std::string_view relative, const char* rootName) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        LogError(std::string("Files: refused path \"") + std::string(relative) + "\" under the " + rootName +
                 " folder: " + why);
        return std::nullopt;
    };
    if (relative.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
    if (!relative.empty() && relative.front() == '/') return refuse("it is absolute");
    size_t start = 0;
    // Whole segments are compared, so "a..b" passes. The <= lets the last segment be looked at
    // even when it is empty: for "a/.." start goes 0, 2, and the segment at 2 is refused.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return refuse("it has a \"..\" segment");
        start = end + 1;
    }
    // Joining an empty path would add a trailing slash to the root.
    if (relative.empty()) return root;
    return root / fs::path(std::string(relative));
}

std::string ErrnoText(const char* step, int err) {
    return std::string(step) + ": " + std::strerror(err);
}

// Writes every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is saved at once, since the caller's later calls may overwrite it.
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

fs::path PersistentDataPath() {
    Roots& r = GetRoots();
    // The lock is held while the default is computed as well; the default functions must therefore
    // not lock it again.
    std::lock_guard lock(r.mutex);
    if (!r.persistentOverride.empty()) return r.persistentOverride;
    return DefaultPersistentPath();
}

void SetPersistentDataPath(const fs::path& path) {
    Roots& r = GetRoots();
    std::lock_guard lock(r.mutex);
    r.persistentOverride = path;
}

fs::path BuiltinPath() {
    Roots& r = GetRoots();
    std::lock_guard lock(r.mutex);
    if (!r.builtinOverride.empty()) return r.builtinOverride;
    return DefaultBuiltinPath();
}

void SetBuiltinPath(const fs::path& path) {
    Roots& r = GetRoots();
    std::lock_guard lock(r.mutex);
    r.builtinOverride = path;
}

std::optional<fs::path> PersistentFile(std::string_view relative) {
    return JoinUnder(PersistentDataPath(), relative, "persistent data");
}

std::optional<fs::path> BuiltinFile(std::string_view relative) {
    return JoinUnder(BuiltinPath(), relative, "built-in");
}

// An empty file gives an empty string, not nullopt, so callers must test the optional and not the
// text.
std::optional<std::string> ReadFile(const fs::path& path, std::string& error) {
    error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = ErrnoText("open", errno);
        return std::nullopt;
    }
    struct stat st{};
    // Opening a folder read-only succeeds, so it has to be told apart here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "it is a folder";
        return std::nullopt;
    }
    std::string bytes;
    // The reported size only saves reallocations. The loop reads until read returns 0, so a file
    // that grows or reports size 0 is still read to its end.
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The text is built before close, which may change errno.
            error = ErrnoText("read", errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::string error;
    auto bytes = ReadFile(path, error);
    // A missing file is not logged, because its error text is empty.
    if (!bytes && !error.empty()) LogError("Files: cannot read " + path.string() + ": " + error);
    return bytes;
}

// The order is write, fsync, close, rename, then fsync of the folder. Each step runs only if the
// ones before it succeeded, except close, which must always release the descriptor.
bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string& error) {
    error.clear();
    if (path.empty() || !path.has_filename()) {
        error = "no file name";
        return false;
    }
    // The temporary lives beside its target because rename cannot cross file systems. A bare file
    // name has no parent, so "." stands in.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    // The temporary name is unique per process and call, so two writers of the
    // same file never share a temporary.
    static std::atomic<unsigned> counter{0};
    const fs::path temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)));
    // O_EXCL makes the call fail if the name is already taken, so a leftover file is never written
    // into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("create temporary file", errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (!ok) error = ErrnoText("write", err);
    // The bytes must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = ErrnoText("fsync", errno);
    }
    // Testing ok second keeps close running after a failure and preserves the first error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("close", errno);
    }
    // rename replaces an existing target in one step, so a reader sees either the old content or
    // the new.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrnoText("rename into place", errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    std::string error;
    if (WriteFileAtomic(path, bytes, error)) return true;
    LogError("Files: cannot write " + path.string() + ": " + error);
    return false;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // With an error code the call does not throw; a path that cannot be examined counts as absent.
    return fs::exists(path, ec);
}

bool Remove(const fs::path& path) {
    std::error_code ec;
    // The returned bool is ignored because it is also false when nothing was there; only ec marks
    // a failure.
    fs::remove(path, ec);
    if (ec) {
        LogError("Files: cannot remove " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace Engine::Files
