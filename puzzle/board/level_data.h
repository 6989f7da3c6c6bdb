#pragma once
// The level set: every puzzle level in one JSON document ("boardLevelConfig").
// A level lists its planks layer by layer with the screws that hold them, the
// screws standing under all planks, the boxes in play order, the free holes at
// the start, an optional time limit and the designer's collect chain.
//
// The records here are plain data. The loaded level set is owned by the level
// model; the board builder and the difficulty rewrite borrow its records, so a
// rewrite made in place stays for the rest of the run.
//
// Reading is lenient, because the level editor may prune its output: every
// record starts from its defaults, present keys overwrite fields, unknown keys
// are ignored, and a member of the wrong type is logged and keeps its default.
// Writing puts every field in declaration order (ordered JSON), so a written
// file is byte-stable.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavol::Common {

// How the board takes taps: the level editor's recording mode removes a tapped
// screw instead of moving it.
enum class GameMode : int { EditMode = -1, Normal = 0, Challenge = 1 };

// Head shape of a screw, and the shape a box hole takes.
enum class NailType : int { Cross = 0, Triangle = 1, Quadrangle = 2, Hexagonal = 3 };
// Special kind of a screw.
enum class NailExternalType : int {
    None = 0, Frozen = 1, Connected = 2, Shift = 3, Chained = 4, Boom = 5, Key = 6, Lock = 7
};

inline constexpr int kNailTypeCount = 4;
inline constexpr int kNailExternalTypeCount = 8;
inline constexpr int kNailColorCount = 9;   // colour indices 0 to 8
inline constexpr int kBoardLayerCount = 10; // layers 0 (bottom) to 9 (top)
inline constexpr int kDefaultFreeHoleCount = 5;

// Member names, as the views and log lines spell them ("Cross", "Frozen").
std::string_view NailTypeName(NailType type);
std::string_view NailExternalTypeName(NailExternalType type);

// Four floats. x, y carry the meaning; z, w are written by the editor.
struct BoardVector {
    float x = 0;
    float y = 0;
    float z = 1;
    float w = 1;
    BoardVector() = default;
    BoardVector(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const BoardVector&) const = default;
};

struct GameNailData {
    std::string nailId;
    int colorIndex = 0;
    NailType nailType = NailType::Cross;
    NailExternalType nailExternalType = NailExternalType::None;
    bool shiftOpenState = false;
    int boomRound = 0;
    BoardVector localPos{0, 0, 0, 0};  // design pixels; relative to the plank for a plank's screw
    int layerIndex = 0;
    std::vector<std::string> bindNailId;  // ids of the screws tied to this one
    bool operator==(const GameNailData&) const = default;
};

struct GameBoardData {
    std::string boardId;  // the plank's shape, see board_shape.h
    int belongLayer = 0;
    BoardVector pos{0, 0, 0, 0};  // anchored position in its layer, design pixels
    float rotation = 0;           // degrees about the screen normal
    BoardVector scale{1, 1, 1, 1};
    std::vector<GameNailData> allNailData;
    BoardVector centerOfMess{0, 0, 1, 1};  // offset of the centre of mass; (0, 0) means none
    BoardVector boardColor{0, 0, 1, 1};    // red, green, blue, alpha in 0..1
    bool operator==(const GameBoardData&) const = default;
};

struct GameNailBoxData {
    int colorIndex = 0;
    std::vector<NailType> allNailHole;  // one entry per hole, in hole order
    bool operator==(const GameNailBoxData&) const = default;
};

struct GameChildLevelData {
    int totalLayer = 0;  // not read by the game
    int freeHoleCount = kDefaultFreeHoleCount;
    bool haveTimeLimit = false;
    int limitTime = 0;  // seconds, meaningful only with haveTimeLimit
    std::vector<GameNailData> allUnderNailData;
    std::vector<GameBoardData> allGameBoard;
    std::vector<GameNailBoxData> gameNailBoxData;  // play order: the first is active at the start
    std::vector<std::string> nailCollectChain;     // location ids of all screws
    bool operator==(const GameChildLevelData&) const = default;
};

// The document root. The level map keeps the file's order; ids are decimal
// strings such as "10001".
class GameLevelConfig {
public:
    std::string version = "1.0.0";

    // Level map
    const GameChildLevelData* Find(std::string_view levelId) const;
    GameChildLevelData* Find(std::string_view levelId);
    bool Contains(std::string_view levelId) const { return Find(levelId) != nullptr; }
    // Inserts at the end, or replaces in place when the id is already there.
    GameChildLevelData& Set(const std::string& levelId, GameChildLevelData level);
    std::size_t Size() const { return mData.size(); }
    bool Empty() const { return mData.empty(); }
    // In file order. References stay valid until the next Set of a new id;
    // change a level in place through Find.
    const std::vector<std::pair<std::string, GameChildLevelData>>& Levels() const { return mData; }

private:
    // Looked up by string_view without building a string.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    std::vector<std::pair<std::string, GameChildLevelData>> mData;
    std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> mIndex;
};

// A screw's identity within a level: an under-board screw is (its index in
// allUnderNailData, -1); a plank's screw is (its index in the plank's
// allNailData, the plank's index in allGameBoard).
struct GameNailInLevelLocationData {
    int index = 0;
    int fatherBoardIndex = -1;
    GameNailInLevelLocationData() = default;
    GameNailInLevelLocationData(int index_, int fatherBoardIndex_)
        : index(index_), fatherBoardIndex(fatherBoardIndex_) {}
    // "<fatherBoardIndex>_<index>": "-1_0" is the first under-board screw.
    std::string GetString() const;
    bool operator==(const GameNailInLevelLocationData&) const = default;
};

// Reading. A document that is not JSON (the byte where it went wrong is
// named), whose root is not an object, or that passes the guarded reader's
// limits (engine/platform/json_parse.h) gives nullopt and the reason: in *why when
// given, else as an error line. Everything inside is read leniently (see top),
// and each value kept at its default is logged with its level and field. A
// screw or plank layer outside 0..9 is clamped into range with a log line. A
// key that an object repeats is logged with where it stands; `source` names
// the file in that line.
std::optional<GameLevelConfig> ParseLevelConfig(std::string_view jsonText, std::string* why = nullptr,
                                                std::string_view source = {});

// Writing: every field in declaration order, compact, no pruning.
nlohmann::ordered_json LevelConfigToJson(const GameLevelConfig& config);
nlohmann::ordered_json LevelDataToJson(const GameChildLevelData& level);
std::string WriteLevelConfig(const GameLevelConfig& config);

// The level editor's optional cut of a written document: removes members that
// are null, false or the number 0 (arrays are kept, and "allNailHole" is kept
// whole since its zeros are Cross holes), removes such elements from arrays,
// and rounds the remaining floats to 2 decimals, halves to even. A pruned
// document reads back as the full one: "freeHoleCount" is kept even at 0
// (absent it reads 5), and a vector's absent members read as 0.
void PruneLevelJson(nlohmann::ordered_json& json);

}  // namespace Tavol::Common
