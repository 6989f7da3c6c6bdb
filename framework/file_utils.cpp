#include "framework/file_utils.h"

#include "engine/platform/files.h"
#include "framework/log_utils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Tavol::Framework {
namespace {

fs::path PathOf(std::string_view text) { return fs::path(std::string(text)); }

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

uint32_t Unit(std::string_view b, size_t i, size_t width, bool bigEndian) {
    uint32_t v = 0;
    for (size_t k = 0; k < width; ++k) {
        const auto byte = static_cast<unsigned char>(b[i + (bigEndian ? k : width - 1 - k)]);
        v = (v << 8) | byte;
    }
    return v;
}

std::string FromUtf16(std::string_view b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    while (i + 1 < b.size()) {
        uint32_t u = Unit(b, i, 2, bigEndian);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < b.size()) {
            const uint32_t low = Unit(b, i, 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, u);
    }
    if (i < b.size()) AppendUtf8(out, 0xFFFD);  // a dangling half unit
    return out;
}

std::string FromUtf32(std::string_view b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    for (; i + 3 < b.size(); i += 4) AppendUtf8(out, Unit(b, i, 4, bigEndian));
    if (i < b.size()) AppendUtf8(out, 0xFFFD);
    return out;
}

// The file's text as UTF-8, honouring a byte-order mark.
std::string DecodeText(std::string bytes) {
    std::string_view b = bytes;
    auto starts = [&](std::string_view mark) { return b.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return bytes.substr(3);
    if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(b.substr(4), false);
    if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(b.substr(4), true);
    if (starts("\xFF\xFE"sv)) return FromUtf16(b.substr(2), false);
    if (starts("\xFE\xFF"sv)) return FromUtf16(b.substr(2), true);
    return bytes;
}

void LogFailure(const char* operation, std::string_view path, const char* joiner, const std::string& why) {
    LogUtils::LogError(std::string(operation) + " failed! path = " + std::string(path) + joiner + why);
}

bool WriteWhole(const char* operation, std::string_view filePath, std::string_view bytes) {
    if (filePath.empty()) return false;
    std::string error;
    if (Engine::Files::WriteFileAtomic(PathOf(filePath), bytes, error)) return true;
    LogFailure(operation, filePath, " with err = ", error);
    return false;
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool FileUtils::FileExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(PathOf(path), ec);
}

bool FileUtils::DirectoryExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(PathOf(path), ec);
}

std::string FileUtils::FormatToEnginePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::optional<std::string> FileUtils::FullPathToAssetPath(std::string_view fullPath) {
    const std::string path = FormatToEnginePath(fullPath);
    const std::string dataPath = FormatToEnginePath(Engine::Files::BuiltinPath().string());
    if (dataPath.empty() || !path.starts_with(dataPath)) return std::nullopt;
    std::string rest;
    size_t start = 0;
    for (size_t found; (found = path.find(dataPath, start)) != std::string::npos; start = found + dataPath.size())
        rest.append(path, start, found - start);
    rest.append(path, start, std::string::npos);
    return "Assets" + rest;
}

std::string FileUtils::GetFileExtension(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
    return LowerAscii(std::string(name.substr(dot)));
}

void FileUtils::CheckFileAndCreateDirWhenNeeded(std::string_view filePath) {
    if (filePath.empty()) return;
    std::error_code ec;
    const fs::path folder = fs::absolute(PathOf(filePath), ec).parent_path();
    CheckDirAndCreateWhenNeeded(folder.string());
}

void FileUtils::CheckDirAndCreateWhenNeeded(std::string_view folderPath) {
    if (folderPath.empty() || DirectoryExists(folderPath)) return;
    std::error_code ec;
    fs::create_directories(PathOf(folderPath), ec);
    if (ec) LogFailure("CheckDirAndCreateWhenNeeded", folderPath, " with err = ", ec.message());
}

bool FileUtils::SafeWriteAllText(std::string_view filePath, std::string_view text) {
    return WriteWhole("SafeWriteAllText", filePath, text);
}

bool FileUtils::SafeWriteAllBytes(std::string_view filePath, std::span<const uint8_t> bytes) {
    return WriteWhole("SafeWriteAllBytes", filePath,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool FileUtils::SafeWriteAppendText(std::string_view filePath, std::string_view text) {
    if (filePath.empty()) return false;
    const fs::path path = PathOf(filePath);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (fs::exists(path, ec)) {
        // A read-only mark on the file would refuse the append: clear it.
        const auto perms = fs::status(path, ec).permissions();
        if (!ec && (perms & fs::perms::owner_write) == fs::perms::none)
            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogFailure("SafeWriteAppendText", filePath, " with err = ", std::strerror(errno));
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            LogFailure("SafeWriteAppendText", filePath, " with err = ", std::strerror(err));
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        LogFailure("SafeWriteAppendText", filePath, " with err = ", std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<std::string> FileUtils::SafeReadAllText(std::string_view filePath) {
    if (filePath.empty()) return std::nullopt;
    std::string error;
    auto bytes = Engine::Files::ReadFile(PathOf(filePath), error);
    if (!bytes) {
        if (!error.empty()) LogFailure("SafeReadAllText", filePath, " with err = ", error);
        return std::nullopt;
    }
    return DecodeText(std::move(*bytes));
}

bool FileUtils::SafeDeleteFile(std::string_view filePath) {
    if (filePath.empty()) return true;
    const fs::path path = PathOf(filePath);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) && !fs::is_symlink(path, ec)) return true;
    fs::remove(path, ec);
    if (ec) {
        LogFailure("SafeDeleteFile", filePath, " with err: ", ec.message());
        return false;
    }
    return true;
}

bool FileUtils::SafeDeleteDir(std::string_view folderPath) {
    if (folderPath.empty() || !DirectoryExists(folderPath)) return true;
    std::string error;
    if (DeleteDirectory(folderPath, &error)) return true;
    LogUtils::LogError("SafeDeleteDir failed! path = " + std::string(folderPath) + " with err: " + error);
    return false;
}

bool FileUtils::DeleteDirectory(std::string_view folderPath, std::string* error) {
    std::error_code ec;
    fs::remove_all(PathOf(folderPath), ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> FileUtils::GetSpecifyFilesInFolder(std::string_view folderPath) {
    if (folderPath.empty()) return std::nullopt;
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(PathOf(folderPath), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    if (ec) {
        LogFailure("GetSpecifyFilesInFolder", folderPath, " with err = ", ec.message());
        return std::vector<std::string>{};
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::vector<std::string>> FileUtils::GetSpecifyFilesInFolder(std::string_view folderPath,
                                                                          const std::vector<std::string>& extensions,
                                                                          bool exclude) {
    auto files = GetSpecifyFilesInFolder(folderPath);
    if (!files) return files;
    std::erase_if(*files, [&](const std::string& file) {
        const bool listed = std::find(extensions.begin(), extensions.end(), GetFileExtension(file)) != extensions.end();
        return listed == exclude;
    });
    return files;
}

}  // namespace Tavol::Framework
