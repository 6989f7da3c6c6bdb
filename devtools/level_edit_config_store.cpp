/*
 * Loads the level set from one of three sources, holds it in memory and writes it back whole.
 * Loading reads the editor's own file first, then lets an accepted downloaded copy win, then falls
 * back to the own file and at last to the built-in set. A failed read of the own file sets a flag
 * that every later save passes on to the writer, which then refuses. LoadConfigData therefore has
 * to run before saves can be judged.
 */
#include "devtools/level_edit_config_store.h"

#include "config/config_utillity.h"
#include "devtools/level_edit_file_write.h"
#include "engine/platform/files.h"
#include "framework/file_utils.h"
#include "framework/log_utils.h"
#include "puzzle/flow/init_level_command.h"

namespace Tavol::DevTools {

using Tavol::Framework::LogUtils;

LevelEditConfigStore::LevelEditConfigStore(const std::filesystem::path& folder)
    : mResourcesFolder(EditorResourcesFolder(folder)) {}

bool LevelEditConfigStore::LoadConfigData() {
    // Both are reset first, so a failed load leaves an empty set, and a refusal from an earlier
    // load does not outlive a later good one.
    mBoardPuzzleGameLevelConfig = Common::GameLevelConfig{};
    mSaveRefused = false;
    std::optional<Common::GameLevelConfig> own;
    // Read even when the downloaded copy goes on to win: saves replace this file in either case,
    // so an unreadable one has to stop the load and turn saving off.
    if (!ReadOwnFile(own)) return false;
    if (std::optional<Common::GameLevelConfig> downloaded = ReadDownloadedCopy()) {
        LogUtils::LogWarning("level editor: editing the downloaded level set " +
                             Common::ConfigUtillity::DownloadedPath(kConfigName) +
                             ", newer than the built-in one; saves write it to " + FilePath().string());
        mBoardPuzzleGameLevelConfig = std::move(*downloaded);
        return true;
    }
    if (own) {
        mBoardPuzzleGameLevelConfig = std::move(*own);
        return true;
    }
    // Nothing saved here yet: the built-in levels of this build.
    try {
        const std::string builtin = std::string(Common::ConfigUtillity::ConfigPath) + kConfigName;
        std::string why;
        std::optional<Common::GameLevelConfig> set =
            Common::ReadLevelFile(Common::ConfigUtillity::ReadBuiltinText(builtin), why, builtin);
        if (!set) throw Common::ConfigFileError("the built-in " + builtin + " is refused (" + why + ")");
        mBoardPuzzleGameLevelConfig = std::move(*set);
    } catch (const Common::ConfigFileError& e) {
        // A bad built-in set is logged and still counts as loaded; with no own file to protect,
        // saving stays on.
        LogUtils::LogError(std::string("level editor: ") + e.what() + "; the level set starts empty");
    }
    return true;
}

bool LevelEditConfigStore::ReadOwnFile(std::optional<Common::GameLevelConfig>& set) {
    std::string error;
    auto text = Engine::Files::ReadFile(FilePath(), error);
    if (!text) {
        // A missing text with an empty error means there is no file; any error text means a file
        // that could not be read.
        if (error.empty()) return true;  // no file yet
        LogUtils::LogError("level editor: cannot read " + FilePath().string() + ": " + error +
                           "; saving is off so the file stays as it is");
        mSaveRefused = true;
        return false;
    }
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
        // The set is engaged but empty, so the load stops at it and does not go on to the built-in
        // levels.
        set.emplace();  // an empty file: a new set
        return true;
    }
    std::string why;
    set = Common::ParseLevelConfig(*text, &why);
    if (!set) {
        LogUtils::LogError("level editor: " + FilePath().string() + " is not a level set (" + why +
                           "); saving is off so the file stays as it is");
        mSaveRefused = true;
        return false;
    }
    return true;
}

std::optional<Common::GameLevelConfig> LevelEditConfigStore::ReadDownloadedCopy() const {
    const std::string path = Common::ConfigUtillity::DownloadedPath(kConfigName);
    if (path.empty() || !Tavol::Framework::FileUtils::FileExists(path)) return std::nullopt;
    // True here means the local version wins, so the copy is left aside without a warning.
    if (Common::IsVersionLocalMoreThanVersionPFile(kConfigName).Do()) return std::nullopt;
    std::optional<std::string> text = Tavol::Framework::FileUtils::SafeReadAllText(path);
    if (!text) return std::nullopt;
    std::string why;
    std::optional<Common::GameLevelConfig> set = Common::ReadDownloadedLevelFile(*text, why, path);
    // A refused copy returns nothing, and the load carries on with the editor's own file.
    if (!set) LogUtils::LogWarning("level editor: the downloaded " + path + " is refused (" + why + ")");
    return set;
}

std::string LevelEditConfigStore::SavedText() const {
    nlohmann::ordered_json j = Common::LevelConfigToJson(mBoardPuzzleGameLevelConfig);
    // Pruning works on the JSON just built, so the set in memory keeps its empty members.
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
    // With withCheckRepeat false this test is skipped and a level of the same id is replaced.
    if (withCheckRepeat && mBoardPuzzleGameLevelConfig.Contains(levelId)) return ExportResult::AlreadyExists;
    RefreshAddLevelData(levelId, level);
    LogUtils::Log("导出成功！");
    return ExportResult::Exported;
}

}  // namespace Tavol::DevTools
