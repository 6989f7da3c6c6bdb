#pragma once
// Helpers on path text: make, empty or delete folders and files, and take
// paths apart. The folder and file operations never throw; a failure is
// logged and the call carries on (a deletion then reports false).
#include <string>
#include <string_view>

namespace Tavol::Framework {

// --- Folders and files ---
// Creates the folder (and its parents) when missing; returns the path.
std::string CreateDirIfNotExists(std::string_view folderPath);
// Deletes the folder and everything in it when present.
void DeleteDirIfExists(std::string_view folderPath);
// Deletes the folder when present, then creates it empty.
void EmptyDirIfExists(std::string_view folderPath);
// True when a file was deleted.
bool DeleteFileIfExists(std::string_view filePath);

// --- Path text ("/"-separated) ---
// The two joined; a second path that is absolute stands alone.
std::string CombinePath(std::string_view first, std::string_view second);
// The part after the last separator.
std::string GetFileName(std::string_view path);
// The file name without its extension (".bashrc" has the extension ".bashrc").
std::string GetFileNameWithoutExtend(std::string_view path);
// The extension with its dot, as written ("" when there is none).
std::string GetFileExtendName(std::string_view path);
// The folder that holds the path; "" for an empty path or one with no folder.
std::string GetFolderPath(std::string_view path);

}  // namespace Tavol::Framework
