#pragma once
// Files in the persistent data folder, and records kept there as JSON files.
// FileUtillity is the utility the architecture registers (the versioned config
// files read their downloaded copies through it); FileFunc offers the same
// operations on a lazily created instance for code outside the architecture.
//
// A path joined under the persistent folder is refused when it is absolute or
// has a ".." segment: GetPersistentPath then answers "" (logged), which every
// file operation treats as "nothing to do".
#include <string>
#include <string_view>

#include "framework/architecture.h"
#include "framework/file_utils.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

namespace FilePersistence {
std::string PersistentPath(std::string_view assetPath);

// The record read from a JSON file: true with the record, or false with an
// empty T when the file is missing, unreadable or not valid JSON for T (logged
// with the reason).
template <typename T>
bool Load(std::string_view filePath, T& data) {
    data = T{};
    auto text = Tavol::Framework::FileUtils::SafeReadAllText(filePath);
    if (!text) return false;
    try {
        data = Tavol::Framework::JsonUtils::FormJson<T>(*text, filePath);
        return true;
    } catch (const std::exception& e) {
        data = T{};
        Framework::LogUtils::PlatformLogWarning("FileUtillity: " + std::string(filePath) + " is refused (" +
                                                e.what() + "); using the default");
        return false;
    }
}

template <typename T>
void Save(std::string_view filePath, const T& data) {
    std::string text;
    try {
        text = Tavol::Framework::JsonUtils::ToJson(data);
    } catch (const std::exception& e) {
        Framework::LogUtils::LogError("FileUtillity: cannot write the record for " + std::string(filePath) + ": " + e.what());
        return;
    }
    Tavol::Framework::FileUtils::SafeWriteAllText(filePath, text);  // logs its own failure
}
}  // namespace FilePersistence

class FileUtillity : public Tavol::Framework::IUtility {
public:
    // The persistent folder itself for an empty path, else the path under it.
    std::string GetPersistentPath(std::string_view assetPath) const { return FilePersistence::PersistentPath(assetPath); }
    bool CheckFileExsits(std::string_view filePath) const { return Tavol::Framework::FileUtils::FileExists(filePath); }
    template <typename T>
    bool LoadData(std::string_view filePath, T& data) const {
        return FilePersistence::Load(filePath, data);
    }
    // Failures are logged only.
    template <typename T>
    void SaveData(std::string_view filePath, const T& data) const {
        FilePersistence::Save(filePath, data);
    }
};

class FileFunc {
public:
    static FileFunc& instance();

    std::string GetPersistentPath(std::string_view assetPath) const { return FilePersistence::PersistentPath(assetPath); }
    bool CheckFileExists(std::string_view filePath) const { return Tavol::Framework::FileUtils::FileExists(filePath); }
    template <typename T>
    bool LoadData(std::string_view filePath, T& data) const {
        return FilePersistence::Load(filePath, data);
    }
    template <typename T>
    void SaveData(std::string_view filePath, const T& data) const {
        FilePersistence::Save(filePath, data);
    }

private:
    FileFunc() = default;
};

}  // namespace Tavol::Common
