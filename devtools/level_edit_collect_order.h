#pragma once
// The level editor's collect-order area, behind its view: the screws
// recorded while the designer test-plays in edit mode, the chain saved from
// them, and a box list whose holes name recorded screws; applying the list
// writes the boxes into the level and gives every named screw the colour of
// its box and the shape of its hole.
#include <optional>
#include <string>
#include <vector>

#include "devtools/level_edit_config_store.h"
#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

// A box of the area: colour, hole shapes and, per hole, the text naming the
// screw placed there ("3" for loose screw 3, "0_2" for screw 2 of board 0).
struct LevelEditOrderBox {
    int colorIndex = 0;
    std::vector<Common::NailType> allNailHole;
    std::vector<std::string> holeText;  // one per hole; empty until filled
};

// "<board>_<index>" or "<index>" (a loose screw); nullopt when a part is not
// a whole number.
std::optional<Common::GameNailInLevelLocationData> ParseHoleLocation(const std::string& text);
// The hole text of a location: the index alone for a loose screw.
std::string HoleLocationText(const Common::GameNailInLevelLocationData& location);

// The level's screw at a location: the under-board list for board -1, else
// that board's list; nullptr when the level has no such screw.
Common::GameNailData* FindNailAt(Common::GameChildLevelData& level, const Common::GameNailInLevelLocationData& at);
const Common::GameNailData* FindNailAt(const Common::GameChildLevelData& level,
                                       const Common::GameNailInLevelLocationData& at);

class LevelEditCollectOrder {
public:
    explicit LevelEditCollectOrder(LevelEditConfigStore& store) : mStore(store) {}

    // Test start: the area empties and follows this level.
    void StartLevel(const std::string& levelId);
    // A screw tapped away in edit mode.
    void OnGameEditModeDestroyNailEvent(const Common::GameNailInLevelLocationData& location);

    const std::vector<Common::GameNailInLevelLocationData>& Recorded() const { return mRecorded; }
    std::vector<LevelEditOrderBox>& Boxes() { return mBoxes; }

    void SelectNail(int recordedIndex);
    // The selected recorded screw's location text; reading it leaves the
    // screw where it is.
    std::optional<std::string> GetCurSelectNailId() const;
    // Moves the selected recorded screw into a hole: it leaves the recorded
    // list. False when nothing is selected or there is no such hole.
    bool PlaceSelectedNail(int box, int hole);

    enum class ChainResult { Saved, NoLevel, CountMismatch, AlreadyExists };
    // The tip texts of the area's checks.
    static constexpr const char* kCountMismatchText = "螺丝数量异常";
    static std::string AlreadyExistsText(const std::string& levelId);
    ChainResult ExportCollectChains(bool withCheckRepeat);

    // The level's chain as recorded screws and its boxes with empty holes.
    bool ReloadAlreadyHaveNailData();
    void ClearAllSortNail();

    // Writes the boxes and the screws' colours and shapes into the level and
    // saves. Every hole is checked first: a hole text that is not a location
    // of the level changes nothing (false, logged).
    bool ApplyAllNail();

private:
    LevelEditConfigStore& mStore;
    std::string mLevelId;
    std::vector<Common::GameNailInLevelLocationData> mRecorded;
    std::vector<LevelEditOrderBox> mBoxes;
    int mSelected = -1;
};

}  // namespace Tavol::DevTools
