/*
 * Checks planned levels by turning their records into text keys and comparing the keys. The button
 * handler fetches the plan and the level set and passes both to CheckAllLevelIsCorrect, which
 * looks up each planned level and runs two independent checks on it. CheckCounts compares tallies
 * of holes and screws; CheckRelations compares the ties as written down from both ends. Findings
 * go straight to the log and nothing is returned, so one bad level does not stop the next. The
 * working lists are locals built afresh for each level.
 */
#include "devtools/level_data_checker.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/level_model.h"

namespace Tavol::DevTools {
namespace {

using Common::GameChildLevelData;
using Common::GameNailData;
using Common::NailExternalType;
using Framework::LogUtils;

// Counts by key, in the order the keys were first met.
class KeyCounts {
public:
    // A linear search over a vector keeps first-met order, which a hash map would not, so the log
    // lines follow the level's own order.
    void Add(std::string key) {
        auto it = std::find_if(mCounts.begin(), mCounts.end(), [&](const auto& e) { return e.first == key; });
        if (it == mCounts.end()) {
            mCounts.emplace_back(std::move(key), 1);
        } else {
            ++it->second;
        }
    }
    // The pointer leads into the vector, so it holds until the next Add. A key that was never
    // added gives nullptr, never a count of 0.
    const int* Find(const std::string& key) const {
        auto it = std::find_if(mCounts.begin(), mCounts.end(), [&](const auto& e) { return e.first == key; });
        return it == mCounts.end() ? nullptr : &it->second;
    }
    const std::vector<std::pair<std::string, int>>& Entries() const { return mCounts; }

private:
    std::vector<std::pair<std::string, int>> mCounts;
};

// Holes and screws must build their keys here, since the tallies are matched by text. Colour 2
// gives "2_" followed by the type's name.
std::string KeyOf(int colorIndex, Common::NailType type) {
    return std::to_string(colorIndex) + "_" + std::string(Common::NailTypeName(type));
}

// Loose screws first, then plank by plank.
template <typename Fn>
void ForEachNail(const GameChildLevelData& level, Fn&& fn) {
    for (const GameNailData& nail : level.allUnderNailData) fn(nail);
    for (const auto& board : level.allGameBoard) {
        for (const GameNailData& nail : board.allNailData) fn(nail);
    }
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The comparison starts from the hole keys. Three holes and two screws under one key log boxDic =
// 3 and nailDic = 2; a key that only screws have is not visited.
void CheckCounts(const std::string& id, const GameChildLevelData& level) {
    KeyCounts holes;
    for (const auto& box : level.gameNailBoxData) {
        for (Common::NailType hole : box.allNailHole) holes.Add(KeyOf(box.colorIndex, hole));
    }
    KeyCounts nails;
    ForEachNail(level, [&](const GameNailData& nail) { nails.Add(KeyOf(nail.colorIndex, nail.nailType)); });
    for (const auto& [key, holeCount] : holes.Entries()) {
        const int* nailCount = nails.Find(key);
        if (nailCount == nullptr) {
            LogUtils::LogError("nowLevelID: " + id + " " + key + " not  exists");
        } else if (*nailCount != holeCount) {
            LogUtils::LogError("nowLevelID: " + id + " boxDic = " + std::to_string(holeCount) +
                               " nailDic = " + std::to_string(*nailCount) + " key = " + key);
        }
    }
}

// Both ends of a tie are written owner first, so they can be compared as text. Connected screw "5"
// listing "7" gives "5_7", and screw "7" listing "5" also gives "5_7". Chained screws go into
// neither list.
void CheckRelations(const std::string& id, const GameChildLevelData& level) {
    std::vector<std::string> masters;  // owner_bound, listed by the connected screw
    std::vector<std::string> slaves;   // owner_bound, listed by the bound screw
    ForEachNail(level, [&](const GameNailData& nail) {
        if (nail.nailExternalType == NailExternalType::Connected) {
            for (const std::string& bound : nail.bindNailId) masters.push_back(nail.nailId + "_" + bound);
        } else if (nail.nailExternalType != NailExternalType::Chained) {
            for (const std::string& owner : nail.bindNailId) slaves.push_back(owner + "_" + nail.nailId);
        }
    });
    // The sizes catch repeats that the lookups below cannot. If "5_7" is listed twice by the owner
    // and once by the bound screw, both lookups succeed but 2 != 1.
    if (masters.size() != slaves.size()) {
        LogUtils::LogError("nowLevelID: " + id + " masterBindNailRelationList.Count != slaveBindNailRelationList.Count \n",
                           true);
    }
    for (const std::string& text : masters) {
        if (!Contains(slaves, text)) {
            LogUtils::LogError("nowLevelID: " + id + " " + text + " not in slaveBindNailRelationList \n", true);
        }
    }
    for (const std::string& text : slaves) {
        if (!Contains(masters, text)) {
            LogUtils::LogError("nowLevelID: " + id + " " + text + " not in masterBindNailRelationList \n", true);
        }
    }
    // This needs its own pass: a screw with an empty list adds no text above, and chained screws
    // are skipped there.
    ForEachNail(level, [&](const GameNailData& nail) {
        const bool tied = nail.nailExternalType == NailExternalType::Connected ||
                          nail.nailExternalType == NailExternalType::Chained;
        if (tied && nail.bindNailId.empty()) {
            LogUtils::LogError("nowLevelID: " + id + " " + nail.nailId + " " +
                                   std::string(Common::NailExternalTypeName(nail.nailExternalType)) +
                                   " bindNailId.Count == 0 \n",
                               true);
        }
    });
}

}  // namespace

// A missing level set logs one error per planned row, and the id run at the end is then skipped.
void CheckAllLevelIsCorrect(const cfg::LevelDifficultyTable* table,
                            const std::optional<Common::GameLevelConfig>& levels) {
    if (table == nullptr) return;
    for (const auto& row : table->DataList()) {
        const std::string id = std::to_string(row->LevelId);
        if (!levels) {
            LogUtils::LogError("StartGameCommand allCfg = null \n");
            continue;
        }
        const GameChildLevelData* level = levels->Find(id);
        if (level == nullptr) {
            LogUtils::LogError("StartGameCommand levelData.TryGetValue = null");
            continue;
        }
        CheckCounts(id, *level);
        CheckRelations(id, *level);
    }
    // These three lines mark the end of the pass, whatever it found.
    LogUtils::Log("螺丝数量校验完毕");
    LogUtils::Log("主螺丝与绑定螺丝校验完毕");
    LogUtils::Log("螺丝绳子锁链状态校验完毕");
    if (!levels) return;
    const int count = static_cast<int>(table->DataList().size());
    // Counts ids upwards from 10001 until one is missing, at most as many as the plan has rows.
    // With three rows and 10003 missing, found stops at 2 and the mismatch is logged.
    int found = 0;
    while (found < count && levels->Contains(std::to_string(10001 + found))) ++found;
    if (found != count) {
        LogUtils::LogError("StartGameCommand levelDifficultMapCount != maxExistLevelID");
        LogUtils::LogError("levelDifficultMapCount: " + std::to_string(count) +
                           " maxExistLevelID: " + std::to_string(found));
    }
}

void OnClickCheckAllLevelIsCorrect(Tavol::Framework::IArchitecture* architecture) {
    if (architecture == nullptr) {
        LogUtils::LogWarning("level check: no architecture installed, nothing checked");
        return;
    }
    // The local keeps the table alive while the check works on its raw pointer. A null table is
    // handled by the check itself.
    const auto table = architecture->SendQuery(Common::GetCurPlanTbLevelDifficultyDataMap());
    auto* levelModel = architecture->GetModel<Common::LevelModel>();
    if (levelModel == nullptr) {
        LogUtils::LogWarning("level check: no level model, nothing checked");
        return;
    }
    CheckAllLevelIsCorrect(table.get(), levelModel->GetBoardPuzzleGameLevelConfig());
}

}  // namespace Tavol::DevTools
