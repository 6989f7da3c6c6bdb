#include "devtools/level_edit_config_store.h"

#include "devtools/level_edit_file_write.h"
#include "engine/files.h"
#include "framework/log_utils.h"

namespace Tavol::DevTools {

using Tavol::Framework::LogUtils;

LevelEditConfigStore::LevelEditConfigStore(std::filesystem::path dataFolder) : mDataFolder(std::move(dataFolder)) {}

bool LevelEditConfigStore::LoadConfigData() {
    mBoardPuzzleGameLevelConfig = Common::GameLevelConfig{};
    mSaveRefused = false;
    std::string error;
    auto text = Engine::Files::ReadFile(FilePath(), error);
    if (!text) {
        if (error.empty()) return true;  // no file yet: a new empty set
        LogUtils::LogError("level editor: cannot read " + FilePath().string() + ": " + error +
                           "; saving is off so the file stays as it is");
        mSaveRefused = true;
        return false;
    }
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) return true;  // empty file: a new set
    std::string why;
    auto config = Common::ParseLevelConfig(*text, &why);
    if (!config) {
        LogUtils::LogError("level editor: " + FilePath().string() + " is not a level set (" + why +
                           "); saving is off so the file stays as it is");
        mSaveRefused = true;
        return false;
    }
    mBoardPuzzleGameLevelConfig = std::move(*config);
    return true;
}

std::string LevelEditConfigStore::SavedText() const {
    nlohmann::ordered_json j = Common::LevelConfigToJson(mBoardPuzzleGameLevelConfig);
    if (mCutLevel) Common::PruneLevelJson(j);
    return j.dump();
}

bool LevelEditConfigStore::ClearAndSaveConfigData() {
    return WriteEditorFile(FilePath(), SavedText(), mSaveRefused, "level editor");
}

bool LevelEditConfigStore::RefreshAddLevelData(const std::string& levelId, Common::GameChildLevelData level) {
    mBoardPuzzleGameLevelConfig.Set(levelId, std::move(level));
    return ClearAndSaveConfigData();
}

LevelEditConfigStore::ExportResult LevelEditConfigStore::ExportLevel(const std::string& levelId,
                                                                     const Common::GameChildLevelData& level,
                                                                     bool withCheckRepeat) {
    if (levelId.empty()) return ExportResult::EmptyId;
    if (withCheckRepeat && mBoardPuzzleGameLevelConfig.Contains(levelId)) return ExportResult::AlreadyExists;
    RefreshAddLevelData(levelId, level);
    LogUtils::Log("导出成功！");
    return ExportResult::Exported;
}

}  // namespace Tavol::DevTools
