#pragma once
// The level editor's copy of the whole level set and its file,
// "config/boardLevelConfig.json" in the editor's resources folder (see
// level_edit_file_write.h: "<data>/Resources/", or the project's own
// "assets/resources/"). The editor saves the set whole after every change,
// optionally pruned of empty members.
//
// Loading starts from the game's level set, as the game would load it: a
// downloaded copy when the version rule lets it win (ConfigUtillity), else the
// editor's own file when there is one (it is the built-in file of the next
// build), else the built-in file of this build. So a first export holds every
// level of the game, and a level of the game can be imported.
// The editor's own file, when there but unreadable as a level set, leaves the
// editor with an empty set and refuses every save, so it is never replaced.
#include <filesystem>
#include <optional>
#include <string>

#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

class LevelEditConfigStore {
public:
    // The file, under the editor's resources folder.
    static constexpr const char* kFileName = "config/boardLevelConfig.json";
    // The level set's name among the game's config files.
    static constexpr const char* kConfigName = "boardLevelConfig";

    // `folder`: a data folder, the project's asset folder or a resources folder.
    explicit LevelEditConfigStore(const std::filesystem::path& folder);

    std::filesystem::path FilePath() const { return mResourcesFolder / kFileName; }

    // LoadConfigData: false when the editor's own file is there but cannot be
    // read (the set is then empty and saving is off).
    bool LoadConfigData();
    // ClearAndSaveConfigData: the whole set through a temporary file renamed
    // into place. False (logged) when the write failed or saving is refused.
    bool ClearAndSaveConfigData();
    // Replaces or adds the level, then saves.
    bool RefreshAddLevelData(const std::string& levelId, Common::GameChildLevelData level);

    void SetCutLevel(bool on) { mCutLevel = on; }  // toggle_cutLevel
    bool CutLevel() const { return mCutLevel; }

    Common::GameLevelConfig& Config() { return mBoardPuzzleGameLevelConfig; }

    // The text a save writes: the serialiser's text, or its pruned form.
    std::string SavedText() const;

    enum class ExportResult { Exported, EmptyId, AlreadyExists };
    // ExportLevel: an empty id or (with withCheckRepeat) an id already in the
    // set change nothing; the caller asks the designer and comes back with
    // withCheckRepeat false to overwrite.
    ExportResult ExportLevel(const std::string& levelId, const Common::GameChildLevelData& level,
                             bool withCheckRepeat);

private:
    // The editor's own file as a level set: nothing when there is no file,
    // an empty set for an empty file; false when it cannot be read.
    bool ReadOwnFile(std::optional<Common::GameLevelConfig>& set);
    std::optional<Common::GameLevelConfig> ReadDownloadedCopy() const;

    std::filesystem::path mResourcesFolder;
    Common::GameLevelConfig mBoardPuzzleGameLevelConfig;
    bool mCutLevel = false;
    bool mSaveRefused = false;
};

}  // namespace Tavol::DevTools
