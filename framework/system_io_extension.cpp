/*
 * Runs folder and file operations through std::filesystem, and takes path text apart by scanning
 * characters without touching the disk. The disk calls use the overloads that report through
 * std::error_code, so an operating-system failure ends up in LogFailure instead of an exception.
 * The path functions share two scanners: one finds where the name starts, the other works on that
 * name alone, so a dot in a folder name is never taken for an extension.
 */
#include "framework/system_io_extension.h"

#include "framework/log_utils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Tavol::Framework {
namespace {

fs::path PathOf(std::string_view text) { return fs::path(std::string(text)); }

void LogFailure(const char* operation, std::string_view path, const std::error_code& ec) {
    LogUtils::LogError(std::string(operation) + " failed! path = " + std::string(path) + " with err = " + ec.message());
}

// Where the file name starts: after the last "/" (or "\", as written by tools).
size_t NameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Where the extension starts in the name, or npos ("a." has none).
size_t ExtensionStart(std::string_view name) {
    // Only the last dot counts: "a.tar.gz" gives 5, so the extension is ".gz".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string CreateDirIfNotExists(std::string_view folderPath) {
    std::error_code ec;
    if (!folderPath.empty() && !fs::is_directory(PathOf(folderPath), ec)) {
        fs::create_directories(PathOf(folderPath), ec);
        if (ec) LogFailure("CreateDirIfNotExists", folderPath, ec);
    }
    // The path comes back even when creation failed, so a returned path does not prove that the
    // folder exists.
    return std::string(folderPath);
}

void DeleteDirIfExists(std::string_view folderPath) {
    std::error_code ec;
    // A missing path or a plain file ends here without a log line; only a failed removal is
    // reported.
    if (folderPath.empty() || !fs::is_directory(PathOf(folderPath), ec)) return;
    fs::remove_all(PathOf(folderPath), ec);
    if (ec) LogFailure("DeleteDirIfExists", folderPath, ec);
}

void EmptyDirIfExists(std::string_view folderPath) {
    // Deletion must come first, since creation leaves an existing folder as it is.
    DeleteDirIfExists(folderPath);
    CreateDirIfNotExists(folderPath);
}

bool DeleteFileIfExists(std::string_view filePath) {
    std::error_code ec;
    // fs::remove would also delete an empty folder, so this test keeps the call to regular files.
    if (filePath.empty() || !fs::is_regular_file(PathOf(filePath), ec)) return false;
    const bool removed = fs::remove(PathOf(filePath), ec);
    if (ec) LogFailure("DeleteFileIfExists", filePath, ec);
    // fs::remove gives false without an error when the file vanished after the test above.
    return removed && !ec;
}

std::string CombinePath(std::string_view first, std::string_view second) {
    if (first.empty()) return std::string(second);
    if (second.empty()) return std::string(first);
    // Only a leading "/" makes the second path absolute: "a" with "/b" gives "/b", while "a/" with
    // "b" gives "a/b".
    if (second.front() == '/') return std::string(second);
    std::string joined(first);
    if (joined.back() != '/' && joined.back() != '\\') joined.push_back('/');
    joined.append(second);
    return joined;
}

std::string GetFileName(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string GetFileNameWithoutExtend(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    const size_t dot = ExtensionStart(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string GetFileExtendName(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    const size_t dot = ExtensionStart(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string GetFolderPath(std::string_view path) {
    const size_t start = NameStart(path);
    if (start == 0) return "";
    // Leaves out the separator itself: for "a/b.txt" start is 2 and the folder is "a".
    std::string_view folder = path.substr(0, start - 1);
    // The root folder holds "/a"; "/" itself has no folder.
    if (folder.empty()) return path.size() > 1 ? "/" : "";
    return std::string(folder);
}

}  // namespace Tavol::Framework
