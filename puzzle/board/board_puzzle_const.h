#pragma once
// The puzzle's fixed numbers: physics layers of the board, the first draw
// order of the layer containers, the names of the level and common config
// files and the first level id.
#include <string_view>

namespace Tavol::Common {

struct BoardPuzzleConst {
    // Physics layer of layer i's planks and plank-less screws: "Board_0".."Board_9".
    static constexpr int GameLayer_0 = 6;
    static constexpr int GameLayer_9 = 15;
    // Physics layer of the screws and holes of layer i's planks: "Nail_0".."Nail_9".
    static constexpr int GameNailLayer_0 = 16;
    static constexpr int GameNailLayer_9 = 25;
    static constexpr int GameStartSortingLayer = 100;

    static constexpr std::string_view boardLevelConfig = "boardLevelConfig";
    static constexpr std::string_view boardPuzzleCommonConfigA = "boardPuzzleCommonConfigA";
    static constexpr std::string_view boardPuzzleCommonConfigB = "boardPuzzleCommonConfigB";
    static constexpr std::string_view boardPuzzleCommonConfigC = "boardPuzzleCommonConfigC";
    static constexpr std::string_view boardPuzzleCommonConfigD = "boardPuzzleCommonConfigD";
    static constexpr std::string_view DefaultLevelId = "10001";

    static constexpr int GameLayer(int layer) { return GameLayer_0 + layer; }
    static constexpr int GameNailLayer(int layer) { return GameNailLayer_0 + layer; }
};

}  // namespace Tavol::Common
