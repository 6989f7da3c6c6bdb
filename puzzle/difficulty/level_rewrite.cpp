/*
 * Recolours a level's boxes and deals its screws to the box holes by drawing from a shrinking copy
 * of the collect chain. An index from location id to screw is built first, so each id drawn can be
 * turned into the record to change. The checks come before the first write, which is what keeps a
 * refused level as it was.
 */
#include "puzzle/difficulty/level_rewrite.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

bool ChangeLevelData(GameChildLevelData& level, const std::vector<int>& colours,
                     const std::vector<int>& preList, const std::vector<int>& postList,
                     std::vector<std::string>* takenOrder) {
    std::unordered_map<std::string, GameNailData*> nailById;
    // Board index -1 marks the screws outside the boards, so their ids differ from those of board
    // 0. The map holds pointers into the level's vectors, which must not be resized while it is in
    // use.
    for (std::size_t i = 0; i < level.allUnderNailData.size(); ++i)
        nailById.emplace(GameNailInLevelLocationData(static_cast<int>(i), -1).GetString(), &level.allUnderNailData[i]);
    for (std::size_t b = 0; b < level.allGameBoard.size(); ++b) {
        auto& nails = level.allGameBoard[b].allNailData;
        for (std::size_t j = 0; j < nails.size(); ++j)
            nailById.emplace(GameNailInLevelLocationData(static_cast<int>(j), static_cast<int>(b)).GetString(), &nails[j]);
    }

    // A copy is consumed, so the level's own chain keeps its ids and order.
    std::vector<std::string> chain = level.nailCollectChain;
    if (nailById.size() != chain.size()) {
        LogUtils::PlatformLogWarning("DynamicChangeLevelDataCommand tempNailDataDic.Count != collectChainList.Count");
        return false;
    }
    if (colours.empty() || preList.empty() || postList.empty()) {
        LogUtils::PlatformLogWarning("level rewrite: an empty colour or order list; the level is played as stored");
        return false;
    }

    const int n = static_cast<int>(level.gameNailBoxData.size());
    // With 7 boxes, ceil(7 / 3) = 3 follow the pre list and 4 the post list. The colours repeat
    // after at most ceil(7 / 1.5) = 5 boxes, or sooner if fewer colours are given.
    const int preBoxes = static_cast<int>(std::ceil(static_cast<float>(n) / 3.0f));
    const int period = std::min(static_cast<int>(colours.size()),
                                static_cast<int>(std::ceil(static_cast<float>(n) / 1.5f)));
    // Cleared only after the checks, so a refused level leaves the caller's list as it was.
    if (takenOrder) takenOrder->clear();

    for (int i = 0; i < n; ++i) {
        GameNailBoxData& box = level.gameNailBoxData[i];
        box.colorIndex = colours[i % period];
        const std::vector<int>& list = i < preBoxes ? preList : postList;
        for (std::size_t k = 0; k < box.allNailHole.size(); ++k) {
            const int p = list[std::min(k, list.size() - 1)];
            // A chain id without a screw is dropped and the same position is
            // tried again on what is left, so the hole still gets a screw.
            while (!chain.empty()) {
                // Positions are 1-based and count what is left: with 5 ids remaining, 3 takes
                // index 2, 9 takes the last, and 0 or less takes the first. Once the chain is
                // empty, the remaining holes keep their stored values.
                std::size_t idx = static_cast<std::size_t>(std::max(p - 1, 0));
                if (idx >= chain.size()) idx = chain.size() - 1;
                auto it = nailById.find(chain[idx]);
                if (it == nailById.end()) {
                    LogUtils::PlatformLogWarning("level rewrite: collect chain id \"" + chain[idx] +
                                                 "\" names no screw of the level; skipped");
                    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(idx));
                    continue;
                }
                GameNailData& nail = *it->second;
                nail.colorIndex = box.colorIndex;
                box.allNailHole[k] = nail.nailType;
                // The id is recorded before the erase, since afterwards this index refers to the
                // next id or lies past the end.
                if (takenOrder) takenOrder->push_back(chain[idx]);
                chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(idx));
                break;
            }
        }
    }
    return true;
}

}  // namespace Tavol::Common
