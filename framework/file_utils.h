#pragma once
// File-system helpers that never let a failure escape: the Safe... operations
// log one error line (the bare message, without the project tag) and return
// false or nothing. An empty path means there is nothing to do: writes and
// reads fail quietly, creations do nothing, deletions report success.
//
// Paths are the game's own text ("/"-separated). Whole-file writes go through
// a temporary file renamed into place, so a failed write keeps the old file.
// Text is written as UTF-8 without a byte-order mark; reading honours a UTF-8,
// UTF-16 or UTF-32 byte-order mark and otherwise takes the bytes as UTF-8.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tavol::Framework {

class FileUtils {
public:
    // --- Tests and path text ---
    static bool FileExists(std::string_view path);
    static bool DirectoryExists(std::string_view path);
    // Every backslash replaced by "/".
    static std::string FormatToEnginePath(std::string_view path);
    // "Assets" + the rest of the path when it lies in the built-in data folder, else nothing.
    static std::optional<std::string> FullPathToAssetPath(std::string_view fullPath);
    // The extension with its dot, lower-cased ("" when there is none).
    static std::string GetFileExtension(std::string_view path);

    // --- Folders ---
    // Creates the folder that would hold the file, when missing.
    static void CheckFileAndCreateDirWhenNeeded(std::string_view filePath);
    static void CheckDirAndCreateWhenNeeded(std::string_view folderPath);

    // --- Safe reads and writes ---
    static bool SafeWriteAllText(std::string_view filePath, std::string_view text);
    // Appends at the end (creating the file); no line break is added.
    static bool SafeWriteAppendText(std::string_view filePath, std::string_view text);
    static bool SafeWriteAllBytes(std::string_view filePath, std::span<const uint8_t> bytes);
    // Nothing (and no log line) for an empty path or a missing file.
    static std::optional<std::string> SafeReadAllText(std::string_view filePath);

    // --- Deletion: true also when there was nothing to delete ---
    static bool SafeDeleteFile(std::string_view filePath);
    static bool SafeDeleteDir(std::string_view folderPath);
    // Removes the folder and everything in it. False (with the reason in
    // `error` when given) when something could not be removed.
    static bool DeleteDirectory(std::string_view folderPath, std::string* error = nullptr);

    // --- Listing ---
    // Every file under the folder and its subfolders, sorted; nothing for an
    // empty folder path, an empty list (logged) for a folder that cannot be read.
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(std::string_view folderPath);
    // Only the files whose GetFileExtension is in `extensions` (or, with
    // `exclude`, is not). The list is compared exactly: lower case, with the dot.
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(std::string_view folderPath,
                                                                          const std::vector<std::string>& extensions,
                                                                          bool exclude);
};

}  // namespace Tavol::Framework
