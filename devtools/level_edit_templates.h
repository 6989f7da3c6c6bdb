#pragma once
// The level editor's board-template library: boards saved with their size,
// rotation, colour, centre of mass and screws, to be placed again on any
// level. Its file "config/gameBoardTemplateConfig.json" beside the level file
// (in the editor's resources folder, see level_edit_file_write.h) is
// {"gameBoardData":[...]} in the level format's board records, never pruned,
// and never read by the game. Like the level file, a file that is there but
// cannot be read turns writing off so it is never replaced.
#include <filesystem>
#include <vector>

#include "devtools/level_edit_model.h"
#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

// The template file.
struct GameBoardTemplateConfig {
    std::vector<Common::GameBoardData> gameBoardData;
};

class LevelEditTemplateLibrary {
public:
    static constexpr const char* kFileName = "config/gameBoardTemplateConfig.json";
    static constexpr float kThumbnailSide = 130;

    // `folder`: as the level file's (a data, asset or resources folder).
    explicit LevelEditTemplateLibrary(const std::filesystem::path& folder);
    std::filesystem::path FilePath() const { return mResourcesFolder / kFileName; }

    bool LoadConfigData();
    const std::vector<Common::GameBoardData>& Templates() const { return mConfig.gameBoardData; }
    const GameBoardTemplateConfig& Config() const { return mConfig; }

    // SaveAsTemplate of a placed board: its record with belongLayer 0, added
    // at the end; the file is written.
    bool SaveAsTemplate(const LevelEditModel& model, int layer, int element);
    bool AddTemplate(Common::GameBoardData record);
    bool DeleteTemplate(std::size_t index);
    bool RefreshTemplateConfig();
    // The file's text: every member written, no pruning.
    std::string ToJsonText() const;

    // Places template `index` on the model's current layer (layer 0 from the
    // under-board layer) at its saved position; returns the element index.
    int OnClickSelectTemplateBoard(LevelEditModel& model, std::size_t index) const;

    // Thumbnail fit: 130 over the larger side when a side passes 130, else 1.
    static float ThumbnailFit(float width, float height);

private:
    std::filesystem::path mResourcesFolder;
    GameBoardTemplateConfig mConfig;
    bool mWriteRefused = false;
};

}  // namespace Tavol::DevTools
