#pragma once
// The level editor's copy of the whole level set and its file,
// "<data>/Resources/config/boardLevelConfig.json". The editor saves the set
// whole after every change, optionally pruned of empty members.
//
// Loading reads that built-in file only: a downloaded copy of the level set
// is never loaded here, so a save cannot write a download over the built-in
// levels. A file that is there but cannot be read as a level set leaves the
// editor with an empty set and refuses every save, so it is never replaced.
#include <filesystem>
#include <string>

#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

class LevelEditConfigStore {
public:
    static constexpr const char* kRelativePath = "Resources/config/boardLevelConfig.json";

    explicit LevelEditConfigStore(std::filesystem::path dataFolder);

    std::filesystem::path FilePath() const { return mDataFolder / kRelativePath; }

    // LoadConfigData: true when the set was read or no file was there yet.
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
    std::filesystem::path mDataFolder;
    Common::GameLevelConfig mBoardPuzzleGameLevelConfig;
    bool mCutLevel = false;
    bool mSaveRefused = false;
};

}  // namespace Tavol::DevTools
