#pragma once
// The parameter sets of the four device variants A to D (the spin wheel and
// the return to the hall after a victory). Each set is an object config file
// ("boardPuzzleCommonConfigA" ... "D"); a key the file lacks keeps the set's
// default. A differs from B, C and D only in its free-coin interval.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/json_utils.h"

namespace Tavol::Common {

class BoardPuzzleCommonConfig {
public:
    virtual ~BoardPuzzleCommonConfig() = default;
    // The file the set is read from.
    virtual std::string_view FileName() const = 0;

    std::string version = "1.0.0";
    int32_t freeCoinCD = 360;           // not read by the game
    int32_t freeCoinLimitCount = 5;     // not read by the game
    int32_t spinCD = 0;                 // seconds from the last free spin to the next
    int32_t spinLimitCount = 3;         // free spins per day
    int32_t returnHallAfterVictory = 0; // above 0: back to the hall after a win (from level 6)
    int32_t isHaveFreePackActivity = 0;          // not read by the game
    int32_t isNeedSpecialShowBeforeTenLevel = 0; // not read by the game

protected:
    BoardPuzzleCommonConfig() = default;
    BoardPuzzleCommonConfig(const BoardPuzzleCommonConfig&) = default;
    BoardPuzzleCommonConfig& operator=(const BoardPuzzleCommonConfig&) = default;
};

class BoardPuzzleCommonConfigA final : public BoardPuzzleCommonConfig {
public:
    static constexpr std::string_view kFileName = "boardPuzzleCommonConfigA";
    BoardPuzzleCommonConfigA() { freeCoinCD = 300; }
    std::string_view FileName() const override { return kFileName; }
};

class BoardPuzzleCommonConfigB final : public BoardPuzzleCommonConfig {
public:
    static constexpr std::string_view kFileName = "boardPuzzleCommonConfigB";
    std::string_view FileName() const override { return kFileName; }
};

class BoardPuzzleCommonConfigC final : public BoardPuzzleCommonConfig {
public:
    static constexpr std::string_view kFileName = "boardPuzzleCommonConfigC";
    std::string_view FileName() const override { return kFileName; }
};

class BoardPuzzleCommonConfigD final : public BoardPuzzleCommonConfig {
public:
    static constexpr std::string_view kFileName = "boardPuzzleCommonConfigD";
    std::string_view FileName() const override { return kFileName; }
};

#define TAVOL_BOARD_PUZZLE_COMMON_CONFIG_JSON(Type)                                                          \
    TAVOL_JSON_RECORD(Type, version, freeCoinCD, freeCoinLimitCount, spinCD, spinLimitCount,                 \
                      returnHallAfterVictory, isHaveFreePackActivity, isNeedSpecialShowBeforeTenLevel)
TAVOL_BOARD_PUZZLE_COMMON_CONFIG_JSON(BoardPuzzleCommonConfigA)
TAVOL_BOARD_PUZZLE_COMMON_CONFIG_JSON(BoardPuzzleCommonConfigB)
TAVOL_BOARD_PUZZLE_COMMON_CONFIG_JSON(BoardPuzzleCommonConfigC)
TAVOL_BOARD_PUZZLE_COMMON_CONFIG_JSON(BoardPuzzleCommonConfigD)
#undef TAVOL_BOARD_PUZZLE_COMMON_CONFIG_JSON

}  // namespace Tavol::Common
