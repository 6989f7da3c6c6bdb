/*
 * Keeps the screws recorded during a test play, turns them into a level's collect chain, and turns
 * a filled box list into the boxes, colours and shapes of that level. Locations travel as text in
 * chains and holes and are parsed back into a board and an index before a screw is looked up.
 * Recording, selecting and placing touch in-memory lists alone; export and apply change the level
 * held by the store and then save. StartLevel has to come first, since export, reload and apply
 * find the level by the id it stores.
 */
#include "devtools/level_edit_collect_order.h"

#include <charconv>

#include "framework/log_utils.h"

namespace Tavol::DevTools {

using Common::GameNailInLevelLocationData;
using Tavol::Framework::LogUtils;

namespace {

// from_chars stops at the first character that is no digit, so comparing ptr with the end rejects
// "3a". " 3" and "+3" fail as well, and a number too large for int sets ec. "-1" does parse, so
// ranges are left to FindNailAt.
std::optional<int> WholeNumber(std::string_view s) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<GameNailInLevelLocationData> ParseHoleLocation(const std::string& text) {
    std::string_view s(text);
    auto first = s.find('_');
    auto last = s.rfind('_');
    // Starts at -1, the mark for no board, so a bare "3" becomes index 3 on board -1. It is
    // optional so that a bad board part can empty it: "x_2" gives nullopt although its index is
    // fine.
    std::optional<int> board = -1;
    std::optional<int> index;
    if (first == std::string_view::npos) {
        index = WholeNumber(s);
    } else {
        board = WholeNumber(s.substr(0, first));
        index = WholeNumber(s.substr(last + 1));
    }
    if (!board || !index) return std::nullopt;
    return GameNailInLevelLocationData(*index, *board);
}

std::string HoleLocationText(const GameNailInLevelLocationData& location) {
    return location.fatherBoardIndex == -1 ? std::to_string(location.index) : location.GetString();
}

void LevelEditCollectOrder::StartLevel(const std::string& levelId) {
    mLevelId = levelId;
    ClearAllSortNail();
}

void LevelEditCollectOrder::OnGameEditModeDestroyNailEvent(const GameNailInLevelLocationData& location) {
    mRecorded.push_back(location);
}

void LevelEditCollectOrder::SelectNail(int recordedIndex) {
    // An index outside the list clears the selection, so the other methods need to test for a
    // negative mSelected and nothing more.
    mSelected = recordedIndex >= 0 && recordedIndex < static_cast<int>(mRecorded.size()) ? recordedIndex : -1;
}

std::optional<std::string> LevelEditCollectOrder::GetCurSelectNailId() const {
    if (mSelected < 0) return std::nullopt;
    return HoleLocationText(mRecorded[mSelected]);
}

bool LevelEditCollectOrder::PlaceSelectedNail(int box, int hole) {
    if (mSelected < 0 || box < 0 || box >= static_cast<int>(mBoxes.size())) return false;
    LevelEditOrderBox& b = mBoxes[box];
    if (hole < 0 || hole >= static_cast<int>(b.allNailHole.size())) return false;
    // Boxes() hands out the boxes for editing, so holeText may be shorter than the hole list; the
    // missing entries are filled with empty text before one is written.
    b.holeText.resize(b.allNailHole.size());
    b.holeText[hole] = HoleLocationText(mRecorded[mSelected]);
    // The text is taken before this erase, which moves later screws down by one. The selection
    // goes too, because the old index would now name the next screw or lie past the end.
    mRecorded.erase(mRecorded.begin() + mSelected);
    mSelected = -1;
    return true;
}

std::string LevelEditCollectOrder::AlreadyExistsText(const std::string& levelId) {
    return "当前关卡 " + levelId + "  chains 已存在，是否覆盖";
}

LevelEditCollectOrder::ChainResult LevelEditCollectOrder::ExportCollectChains(bool withCheckRepeat) {
    Common::GameChildLevelData* level = mStore.Config().Find(mLevelId);
    if (!level) return ChainResult::NoLevel;
    std::vector<std::string> chain;
    // Entries use GetString rather than the short hole text, since reload refuses a bare index
    // such as "3".
    for (const auto& r : mRecorded) chain.push_back(r.GetString());
    // The chain needs one recorded screw per hole: two boxes of three holes ask for exactly six. A
    // screw already placed in a hole has left the recorded list and no longer counts.
    std::size_t holes = 0;
    for (const auto& b : mBoxes) holes += b.allNailHole.size();
    if (holes != chain.size()) return ChainResult::CountMismatch;
    if (withCheckRepeat && !level->nailCollectChain.empty()) return ChainResult::AlreadyExists;
    level->nailCollectChain = chain;
    mStore.ClearAndSaveConfigData();
    std::string joined;
    for (const auto& c : chain) joined += (joined.empty() ? "" : ",") + c;
    LogUtils::Log("导出成功！收集链条：" + joined);
    return ChainResult::Saved;
}

void LevelEditCollectOrder::ClearAllSortNail() {
    mRecorded.clear();
    mBoxes.clear();
    mSelected = -1;
}

Common::GameNailData* FindNailAt(Common::GameChildLevelData& level, const GameNailInLevelLocationData& at) {
    std::vector<Common::GameNailData>* list = nullptr;
    if (at.fatherBoardIndex == -1)
        list = &level.allUnderNailData;
    else if (at.fatherBoardIndex >= 0 && at.fatherBoardIndex < static_cast<int>(level.allGameBoard.size()))
        list = &level.allGameBoard[at.fatherBoardIndex].allNailData;
    // One range check serves both lists. The pointer returned leads into the level's own vector,
    // so it holds until that vector grows, shrinks or is replaced.
    if (!list || at.index < 0 || at.index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[at.index];
}

const Common::GameNailData* FindNailAt(const Common::GameChildLevelData& level, const GameNailInLevelLocationData& at) {
    return FindNailAt(const_cast<Common::GameChildLevelData&>(level), at);
}

bool LevelEditCollectOrder::ReloadAlreadyHaveNailData() {
    const Common::GameChildLevelData* level = mStore.Config().Find(mLevelId);
    if (!level) return false;
    // Cleared after the lookup, so an unknown level leaves the area as it was.
    ClearAllSortNail();
    for (const std::string& entry : level->nailCollectChain) {
        auto location = ParseHoleLocation(entry);
        if (!location || (location->fatherBoardIndex == -1 && entry.find('_') == std::string::npos)) {
            LogUtils::LogError("level editor: chain entry \"" + entry + "\" of level " + mLevelId +
                               " is not a screw location; skipped");
            continue;
        }
        mRecorded.push_back(*location);
    }
    for (const auto& box : level->gameNailBoxData)
        mBoxes.push_back({box.colorIndex, box.allNailHole, std::vector<std::string>(box.allNailHole.size())});
    return true;
}

bool LevelEditCollectOrder::ApplyAllNail() {
    Common::GameChildLevelData* level = mStore.Config().Find(mLevelId);
    if (!level) return false;
    // Check every hole before anything changes.
    struct Target {
        Common::GameNailData* nail;
        int colorIndex;
        Common::NailType shape;
    };
    std::vector<Target> targets;
    for (const LevelEditOrderBox& box : mBoxes)
        for (std::size_t i = 0; i < box.allNailHole.size(); ++i) {
            // A hole without text becomes an empty string, which parses to nothing, so one
            // unfilled hole is enough to reject the whole list.
            const std::string text = i < box.holeText.size() ? box.holeText[i] : std::string();
            auto location = ParseHoleLocation(text);
            Common::GameNailData* nail = location ? FindNailAt(*level, *location) : nullptr;
            if (!nail) {
                LogUtils::LogError("level editor: hole text \"" + text + "\" names no screw of level " + mLevelId +
                                   "; nothing applied");
                return false;
            }
            targets.push_back({nail, box.colorIndex, box.allNailHole[i]});
        }
    std::vector<Common::GameNailBoxData> boxes;
    for (const LevelEditOrderBox& box : mBoxes) boxes.push_back({box.colorIndex, box.allNailHole});
    // In hole order, so of two holes naming one screw the later decides.
    for (const Target& t : targets) {
        t.nail->colorIndex = t.colorIndex;
        t.nail->nailType = t.shape;
    }
    level->gameNailBoxData = std::move(boxes);
    // False at this point comes from the save; the level in memory has changed by then.
    return mStore.ClearAndSaveConfigData();
}

}  // namespace Tavol::DevTools
