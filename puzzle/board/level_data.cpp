/*
 * Reads level-set JSON text into level records in a single pass and turns such records back into
 * JSON. ParseLevelConfig drives the parser, and TakeLevel, TakeBoard, TakeNail and TakeBox go down
 * with it, each filling one record. They all share the parser's position, so every branch has to
 * consume exactly the value it stands on, or the next key is read from the wrong place. A value of
 * the wrong kind costs only itself and a log line, while malformed text marks the parser as failed
 * and the whole set is refused at the end. The way back builds a JSON tree record by record, which
 * PruneLevelJson can then shrink.
 */
#include "puzzle/board/level_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "framework/log_utils.h"
#include "puzzle/board/json_pull_parser.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Json = nlohmann::ordered_json;

namespace {

// ---- Reading ----
//
// The level file is read straight into the records by a pull parser, without
// building a JSON tree first: a shipped level set of a thousand levels is
// several megabytes, and start-up reads it whole.

constexpr std::string_view kNailTypeNames[kNailTypeCount] = {"Cross", "Triangle", "Quadrangle", "Hexagonal"};
// Indexed by the enum's numeric value, so the order here must follow the enum.
constexpr std::string_view kNailExternalTypeNames[kNailExternalTypeCount] = {
    "None", "Frozen", "Connected", "Shift", "Chained", "Boom", "Key", "Lock"};

// Where a value sits, for log lines; formatted only when something is logged.
struct Where {
    // A view, not a copy: the id's text must outlive every Where made from it.
    std::string_view level;
    // In the index fields -1 means "not inside one", since 0 is a real position.
    int plank = -1;
    int nail = -1;
    bool underBoard = false;
    int box = -1;
    int hole = -1;
};

// Names the place from the outside in. Level 10004, plank 2, screw 0 and the key localPos give:
// level file, level 10004, plank 2, screw 0: "localPos".
std::string Describe(const Where& w, std::string_view key) {
    std::string s = "level file";
    if (!w.level.empty()) {
        s += ", level ";
        s += w.level;
    }
    if (w.plank >= 0) s += ", plank " + std::to_string(w.plank);
    if (w.box >= 0) s += ", box " + std::to_string(w.box);
    if (w.hole >= 0) s += ", hole " + std::to_string(w.hole);
    if (w.nail >= 0) s += (w.underBoard ? ", under-board screw " : ", screw ") + std::to_string(w.nail);
    s += ": \"";
    s += key;
    s += "\"";
    return s;
}

void WrongType(const Where& w, std::string_view key, std::string_view expected) {
    LogUtils::PlatformLogWarning(Describe(w, key) + " is not " + std::string(expected) + "; the default is kept");
}

// The field readers. Each leaves the field alone when the value is null or of
// the wrong type (the latter logged) and always consumes the value.
bool TakeInt(JsonPullParser& p, int& field, const Where& w, std::string_view key) {
    // Peek tells the kind of the next value without taking it: 'l' is null and 'n' a number. True
    // comes back only when the field was set, which TakeEnum relies on.
    switch (p.Peek()) {
        case 'l': p.Null(); return false;
        case 'n': {
            JsonPullParser::Number n;
            if (!p.Num(n)) return false;
            // A tool may write 3.0 for 3; anything else is no whole number.
            double v = n.integral ? static_cast<double>(n.i) : n.d;
            // The range test must come before the cast, because converting a double outside int's
            // range is undefined. A double holds every int exactly, so the limits are exact as
            // well. 3.0 is taken as 3, while 3.5 and 3000000000 are logged and leave the field
            // alone.
            if (std::isfinite(v) && std::trunc(v) == v && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max()) {
                field = n.integral ? static_cast<int>(n.i) : static_cast<int>(v);
                return true;
            }
            WrongType(w, key, "a whole number in range");
            return false;
        }
        default:
            p.Skip();
            WrongType(w, key, "a whole number");
            return false;
    }
}

void TakeFloat(JsonPullParser& p, float& field, const Where& w, std::string_view key) {
    switch (p.Peek()) {
        case 'l': p.Null(); return;
        case 'n': {
            JsonPullParser::Number n;
            // Whole numbers arrive in i and the others in d, so 12 and 12.5 are both accepted
            // here.
            if (p.Num(n)) field = static_cast<float>(n.integral ? static_cast<double>(n.i) : n.d);
            return;
        }
        default: p.Skip(); WrongType(w, key, "a number"); return;
    }
}

void TakeBool(JsonPullParser& p, bool& field, const Where& w, std::string_view key) {
    switch (p.Peek()) {
        case 'l': p.Null(); return;
        case 't':
        case 'f': p.Bool(field); return;
        // The numbers 0 and 1 do not pass for false and true; they are skipped and logged.
        default: p.Skip(); WrongType(w, key, "true or false"); return;
    }
}

void TakeString(JsonPullParser& p, std::string& field, const Where& w, std::string_view key) {
    switch (p.Peek()) {
        case 'l': p.Null(); return;
        case '"': p.String(field); return;
        default: p.Skip(); WrongType(w, key, "a string"); return;
    }
}

// Reads through TakeInt, so null and wrong types end there. Members are taken to be numbered from
// 0 to count - 1; a value outside that keeps the default and is not moved to the nearest member.
template <typename Enum>
void TakeEnum(JsonPullParser& p, Enum& field, int count, const Where& w, std::string_view key) {
    int value = 0;
    if (!TakeInt(p, value, w, key)) return;
    if (value < 0 || value >= count) {
        LogUtils::PlatformLogWarning(Describe(w, key) + " value " + std::to_string(value) +
                                     " is no known member; the default is kept");
        return;
    }
    field = static_cast<Enum>(value);
}

// Whether the value is an object (to be read) or an array; null is skipped
// quietly, anything else with a log line.
bool Is(JsonPullParser& p, char kind, const Where& w, std::string_view key, std::string_view expected) {
    // On true the value has not been consumed yet, and the caller must go on to Object or Array.
    // On false it is already gone and the caller simply returns.
    char c = p.Peek();
    if (c == kind) return true;
    if (c == 'l') {
        p.Null();
        return false;
    }
    p.Skip();
    // If the skip itself fails, the text is malformed; ParseLevelConfig reports that, so no line
    // about a wrong type is logged.
    if (!p.Failed()) WrongType(w, key, expected);
    return false;
}

// A vector that is present replaces the record's value; its absent members
// read as 0, since the editor's pruned files leave out exactly the zero
// members (a black colour's blue, a clear alpha). An absent vector keeps the
// record's default. True when an object was read.
bool TakeVector(JsonPullParser& p, BoardVector& field, const Where& w, std::string_view key) {
    if (!Is(p, '{', w, key, "an object")) return false;
    // Cleared only once an object is certain, so null or a wrong type leaves the default. {"x": 2}
    // reads as (2, 0, 0, 0).
    field = BoardVector(0, 0, 0, 0);
    p.Object([&](std::string_view k) {
        // A bad member is logged under the vector's own key, such as "pos", and not as "x".
        if (k == "x") TakeFloat(p, field.x, w, key);
        else if (k == "y") TakeFloat(p, field.y, w, key);
        else if (k == "z") TakeFloat(p, field.z, w, key);
        else if (k == "w") TakeFloat(p, field.w, w, key);
        else p.Skip();
    });
    return true;
}

void TakeStringList(JsonPullParser& p, std::vector<std::string>& out, const Where& w, std::string_view key) {
    // Elements are added to whatever the list already holds; nothing is cleared, which is why a
    // repeated key makes the list longer.
    if (!Is(p, '[', w, key, "a list")) return;
    p.Array([&](int) {
        if (p.Peek() == '"') {
            // The element is added first and the text read straight into it, which spares a
            // temporary string.
            out.emplace_back();
            p.String(out.back());
        } else {
            // A skipped element leaves no gap, so the ones after it move up by one place. In the
            // collect chain that changes which hole each later screw is matched with.
            p.Skip();
            WrongType(w, key, "a list of strings (an element was skipped)");
        }
    });
}

// Below the range gives the lowest layer and above it the highest: -3 becomes 0 and 12 becomes 9.
// Parsed records therefore always carry a valid layer, and FindLevelProblems meets other values
// only in records filled some other way.
void ClampLayer(int& layer, const Where& w, std::string_view key) {
    if (layer >= 0 && layer < kBoardLayerCount) return;
    int clamped = std::clamp(layer, 0, kBoardLayerCount - 1);
    LogUtils::PlatformLogWarning(Describe(w, key) + " " + std::to_string(layer) + " is outside 0 to 9; read as " +
                                 std::to_string(clamped));
    layer = clamped;
}

GameNailData TakeNail(JsonPullParser& p, const Where& w) {
    GameNailData nail;
    // Set when localPos held an object. In the loop, TakeVector stands before the "|| hasPos"
    // because it must run each time: with the order reversed, a repeated localPos would not be
    // consumed.
    bool hasPos = false;
    p.Object([&](std::string_view k) {
        if (k == "nailId") TakeString(p, nail.nailId, w, k);
        else if (k == "colorIndex") TakeInt(p, nail.colorIndex, w, k);
        else if (k == "nailType") TakeEnum(p, nail.nailType, kNailTypeCount, w, k);
        else if (k == "nailExternalType") TakeEnum(p, nail.nailExternalType, kNailExternalTypeCount, w, k);
        else if (k == "shiftOpenState") TakeBool(p, nail.shiftOpenState, w, k);
        else if (k == "boomRound") TakeInt(p, nail.boomRound, w, k);
        else if (k == "localPos") hasPos = TakeVector(p, nail.localPos, w, k) || hasPos;
        else if (k == "layerIndex") TakeInt(p, nail.layerIndex, w, k);
        else if (k == "bindNailId") TakeStringList(p, nail.bindNailId, w, k);
        else p.Skip();
    });
    // A record cut short by malformed text would seem to lack members, so the checks below are
    // left out; the set is refused anyway.
    if (p.Failed()) return nail;
    if (!hasPos) LogUtils::PlatformLogWarning(Describe(w, "localPos") + " is missing; the screw stands at (0, 0)");
    // Done after the object ends, since the members may come in any order and layerIndex may be
    // absent.
    ClampLayer(nail.layerIndex, w, "layerIndex");
    return nail;
}

// The position is taken by value because each element writes its own index into it; the caller's
// copy stays as it was.
void TakeNailList(JsonPullParser& p, std::vector<GameNailData>& out, Where w, std::string_view key) {
    if (!Is(p, '[', w, key, "a list")) return;
    p.Array([&](int index) {
        w.nail = index;
        if (p.Peek() == '{') {
            // The logged index is the place in the file's list. After a skipped element the
            // screw's place in the record is lower than that number.
            out.push_back(TakeNail(p, w));
        } else {
            p.Skip();
            WrongType(w, key, "a screw record (the element was skipped)");
        }
    });
}

GameBoardData TakeBoard(JsonPullParser& p, const Where& w) {
    GameBoardData board;
    bool hasId = false, hasPos = false, hasScale = false;
    p.Object([&](std::string_view k) {
        if (k == "boardId") {
            // Must look before TakeString consumes the value. A boardId that is null or a number
            // counts as missing, an empty string as present.
            hasId = p.Peek() == '"' || hasId;
            TakeString(p, board.boardId, w, k);
        } else if (k == "belongLayer") {
            TakeInt(p, board.belongLayer, w, k);
        } else if (k == "pos") {
            hasPos = TakeVector(p, board.pos, w, k) || hasPos;
        } else if (k == "rotation") {
            TakeFloat(p, board.rotation, w, k);
        } else if (k == "scale") {
            // Copied to the plank only when an object was read, so a null scale keeps the default
            // and still counts as missing.
            BoardVector scale(0, 0, 0, 0);
            if (TakeVector(p, scale, w, k)) {
                board.scale = scale;
                hasScale = true;
            }
        } else if (k == "allNailData") {
            TakeNailList(p, board.allNailData, w, k);
        } else if (k == "centerOfMess") {
            TakeVector(p, board.centerOfMess, w, k);
        } else if (k == "boardColor") {
            TakeVector(p, board.boardColor, w, k);
        } else {
            p.Skip();
        }
    });
    if (p.Failed()) return board;
    // The plank is returned even without its id, which keeps the index of the planks after it; the
    // screw locations such as "2_0" depend on that index.
    if (!hasId) LogUtils::PlatformLogWarning(Describe(w, "boardId") + " is missing; the plank cannot be built");
    if (!hasPos) LogUtils::PlatformLogWarning(Describe(w, "pos") + " is missing; the plank stands at (0, 0)");
    if (!hasScale) LogUtils::PlatformLogWarning(Describe(w, "scale") + " is missing; the plank keeps its natural size");
    ClampLayer(board.belongLayer, w, "belongLayer");
    return board;
}

GameNailBoxData TakeBox(JsonPullParser& p, const Where& w) {
    GameNailBoxData box;
    p.Object([&](std::string_view k) {
        if (k == "colorIndex") {
            TakeInt(p, box.colorIndex, w, k);
        } else if (k == "allNailHole") {
            // This return leaves only the callback for the one key; Is has already consumed the
            // value, and reading goes on with the next key.
            if (!Is(p, '[', w, k, "a list")) return;
            // Each hole's shape reads as every other enumeration (3.0 and 3e0
            // are 3); one that is no shape stays a Cross hole, logged.
            p.Array([&](int index) {
                Where hw = w;
                hw.hole = index;
                // Starts again as Cross for each hole, and the hole is added whether or not its
                // value was good. The number of holes thus stays as written and the collect chain
                // stays aligned: [1, "a", 2] gives Triangle, Cross, Quadrangle.
                NailType type = NailType::Cross;
                TakeEnum(p, type, kNailTypeCount, hw, k);
                box.allNailHole.push_back(type);
            });
        } else {
            p.Skip();
        }
    });
    return box;
}

GameChildLevelData TakeLevel(JsonPullParser& p, std::string_view id) {
    GameChildLevelData level;
    // Holds just the level; each branch below copies it and adds its own plank, box or under-board
    // mark, so no index leaks into the log lines of a sibling.
    Where w;
    w.level = id;
    p.Object([&](std::string_view k) {
        if (k == "totalLayer") {
            TakeInt(p, level.totalLayer, w, k);
        } else if (k == "freeHoleCount") {
            TakeInt(p, level.freeHoleCount, w, k);
        } else if (k == "haveTimeLimit") {
            TakeBool(p, level.haveTimeLimit, w, k);
        } else if (k == "limitTime") {
            TakeInt(p, level.limitTime, w, k);
        } else if (k == "allUnderNailData") {
            Where under = w;
            under.underBoard = true;
            TakeNailList(p, level.allUnderNailData, under, k);
        } else if (k == "allGameBoard") {
            if (!Is(p, '[', w, k, "a list")) return;
            p.Array([&](int index) {
                Where bw = w;
                bw.plank = index;
                if (p.Peek() == '{') {
                    level.allGameBoard.push_back(TakeBoard(p, bw));
                } else {
                    p.Skip();
                    WrongType(bw, k, "a plank record (the element was skipped)");
                }
            });
        } else if (k == "gameNailBoxData") {
            if (!Is(p, '[', w, k, "a list")) return;
            p.Array([&](int index) {
                Where bw = w;
                bw.box = index;
                if (p.Peek() == '{') {
                    // Boxes keep the file's order, and the collect chain is matched against their
                    // holes in that order.
                    level.gameNailBoxData.push_back(TakeBox(p, bw));
                } else {
                    p.Skip();
                    WrongType(bw, k, "a box record (the element was skipped)");
                }
            });
        } else if (k == "nailCollectChain") {
            TakeStringList(p, level.nailCollectChain, w, k);
        } else {
            p.Skip();
        }
    });
    return level;
}

// Floats are written in their shortest decimal form (0.1f as 0.1, not as the
// double nearest to the float).
double ShortestDouble(float f) {
    // JSON has no form for infinity or NaN, so 0 is written for them.
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    // The fallback if the text conversion fails. Widened directly, 0.1f would be written as
    // 0.10000000149011612; by way of its shortest text it becomes 0.1.
    double d = f;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

Json VectorToJson(const BoardVector& v) {
    Json j = Json::object();
    j["x"] = ShortestDouble(v.x);
    j["y"] = ShortestDouble(v.y);
    j["z"] = ShortestDouble(v.z);
    j["w"] = ShortestDouble(v.w);
    return j;
}

Json NailToJson(const GameNailData& n) {
    // ordered_json keeps members in the order they are added, so the order of these lines is the
    // order in the written file.
    Json j = Json::object();
    j["nailId"] = n.nailId;
    j["colorIndex"] = n.colorIndex;
    // Enumerations are written as numbers, the form TakeEnum reads back.
    j["nailType"] = static_cast<int>(n.nailType);
    j["nailExternalType"] = static_cast<int>(n.nailExternalType);
    j["shiftOpenState"] = n.shiftOpenState;
    j["boomRound"] = n.boomRound;
    j["localPos"] = VectorToJson(n.localPos);
    j["layerIndex"] = n.layerIndex;
    j["bindNailId"] = n.bindNailId;
    return j;
}

Json NailListToJson(const std::vector<GameNailData>& nails) {
    Json a = Json::array();
    for (const auto& n : nails) a.push_back(NailToJson(n));
    return a;
}

Json BoardToJson(const GameBoardData& b) {
    Json j = Json::object();
    j["boardId"] = b.boardId;
    j["belongLayer"] = b.belongLayer;
    j["pos"] = VectorToJson(b.pos);
    j["rotation"] = ShortestDouble(b.rotation);
    j["scale"] = VectorToJson(b.scale);
    j["allNailData"] = NailListToJson(b.allNailData);
    j["centerOfMess"] = VectorToJson(b.centerOfMess);
    j["boardColor"] = VectorToJson(b.boardColor);
    return j;
}

Json BoxToJson(const GameNailBoxData& b) {
    Json j = Json::object();
    j["colorIndex"] = b.colorIndex;
    Json holes = Json::array();
    for (NailType t : b.allNailHole) holes.push_back(static_cast<int>(t));
    j["allNailHole"] = std::move(holes);
    return j;
}

// The prune's removal test: null, false, or a number whose text is "0".
bool IsPrunable(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    // is_number_integer is true for signed and unsigned values alike, so the stored kind decides
    // which type to read.
    if (v.is_number_integer()) return v.is_number_unsigned() ? v.get<std::uint64_t>() == 0 : v.get<std::int64_t>() == 0;
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Negative zero compares equal to 0 but prints as "-0.0", so the sign is looked at as
        // well.
        return d == 0.0 && !std::signbit(d);
    }
    // Strings, lists and objects stay even when they are empty.
    return false;
}

void RoundNumber(Json& v) {
    if (!v.is_number_float()) return;
    double d = v.get<double>();
    if (!std::isfinite(d)) return;
    // nearbyint rounds halves to even in the default rounding mode.
    double r = std::nearbyint(d * 100.0) / 100.0;
    v = r;
}

void PruneValue(Json& v) {
    if (v.is_object()) {
        // erase answers the next member and makes old iterators invalid, so nothing is advanced
        // after a removal and v.end() is asked for anew on each turn.
        for (auto it = v.begin(); it != v.end();) {
            // A level with no free holes keeps its 0: absent, the count reads as 5.
            if (IsPrunable(it.value()) && it.key() != "freeHoleCount") {
                it = v.erase(it);
                continue;
            }
            // In allNailHole a 0 is a Cross hole, and pruning would turn [0, 1] into [1].
            // Elsewhere the removal test runs before the descent: a position of all zeros shrinks
            // to {} but stays, and TakeVector reads it back as present and zero.
            if (it.key() != "allNailHole") PruneValue(it.value());
            ++it;
        }
    } else if (v.is_array()) {
        // Runs from the back, so an erase shifts only elements that were already handled.
        for (std::size_t i = v.size(); i-- > 0;) {
            if (IsPrunable(v[i]))
                v.erase(i);
            else
                PruneValue(v[i]);
        }
    } else {
        // Rounding comes after the removal test, so 0.004 becomes 0.0 and remains in the output.
        RoundNumber(v);
    }
}

}  // namespace

std::string_view NailTypeName(NailType type) {
    int i = static_cast<int>(type);
    // The range is tested before indexing because a NailType can hold a cast value that has no
    // entry in the table.
    return i >= 0 && i < kNailTypeCount ? kNailTypeNames[i] : std::string_view("Unknown");
}

std::string_view NailExternalTypeName(NailExternalType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < kNailExternalTypeCount ? kNailExternalTypeNames[i] : std::string_view("Unknown");
}

const GameChildLevelData* GameLevelConfig::Find(std::string_view levelId) const {
    auto it = mIndex.find(levelId);
    // Points at the stored record, not a copy; a later Set on the same id changes what the caller
    // sees.
    return it == mIndex.end() ? nullptr : &mData[it->second].second;
}

GameChildLevelData* GameLevelConfig::Find(std::string_view levelId) {
    auto it = mIndex.find(levelId);
    return it == mIndex.end() ? nullptr : &mData[it->second].second;
}

GameChildLevelData& GameLevelConfig::Set(const std::string& levelId, GameChildLevelData level) {
    // mData.size() is read before the append and so is the position the new entry will get. A
    // known id keeps its place and only its record is exchanged. When the text repeats a level id,
    // the later record therefore replaces the earlier one whole, without merging their lists.
    auto [it, inserted] = mIndex.try_emplace(levelId, mData.size());
    if (inserted) {
        mData.emplace_back(levelId, std::move(level));
        return mData.back().second;
    }
    mData[it->second].second = std::move(level);
    return mData[it->second].second;
}

// The plank comes first, then the screw within it: "2_0" is the first screw of plank 2 and "-1_3"
// the fourth under-board screw.
std::string GameNailInLevelLocationData::GetString() const {
    return std::to_string(fatherBoardIndex) + "_" + std::to_string(index);
}

std::optional<GameLevelConfig> ParseLevelConfig(std::string_view jsonText, std::string* why, std::string_view source) {
    // A repeated key is read as any key is: its value overwrites the field,
    // and a list is read into the list already filled.
    const std::string name = source.empty() ? std::string("the level file") : "the level file " + std::string(source);
    // Declared before the parser that holds its address, so it is destroyed after the parser.
    Engine::JsonDuplicateKeyLog duplicates(name, "a later value replaces the earlier one and a later list is added to it");
    JsonPullParser p(jsonText, &duplicates);
    GameLevelConfig config;
    Where w;
    // The reason goes to one place only: into why when the caller passed it, with nothing logged,
    // or else into the error log.
    auto refuse = [&](std::string reason) -> std::optional<GameLevelConfig> {
        if (why)
            *why = std::move(reason);
        else
            LogUtils::LogError("level file: " + reason + "; no level set was read");
        return std::nullopt;
    };
    auto invalid = [&] {
        // A limit of the parser is named first when it was the cause; otherwise the byte offset
        // shows where reading stopped.
        return refuse(!p.LimitReason().empty() ? p.LimitReason()
                                                : "not valid JSON at byte " + std::to_string(p.Offset()));
    };
    if (p.Peek() != '{') {
        // Reads past the value to tell two refusals apart: [1] is valid JSON of the wrong kind,
        // while [1 is malformed.
        p.Skip();
        return p.Failed() ? invalid() : refuse("the document is not a JSON object");
    }
    // Owned here because TakeLevel's position only views the id, and the text has to last through
    // the whole level.
    std::string levelId;
    p.Object([&](std::string_view k) {
        if (k == "version") {
            TakeString(p, config.version, w, k);
        } else if (k == "data") {
            if (!Is(p, '{', w, k, "an object of levels")) return;
            p.Object([&](std::string_view id) {
                levelId = id;
                if (p.Peek() != '{') {
                    // Only this level is lost and the rest are still read. Null is logged here
                    // too, unlike in the field readers.
                    p.Skip();
                    if (!p.Failed())
                        LogUtils::PlatformLogWarning("level file, level " + levelId +
                                                     ": not a level record; the level was skipped");
                    return;
                }
                GameChildLevelData level = TakeLevel(p, levelId);
                // A level cut off by malformed text is not stored.
                if (!p.Failed()) config.Set(levelId, std::move(level));
            });
        } else {
            p.Skip();
        }
    });
    // AtEnd also refuses text that follows the closing brace. An object without "data" is accepted
    // and gives a set with no levels.
    if (p.Failed() || !p.AtEnd()) return invalid();
    return config;
}

// Writes every field, including those at their defaults; leaving out zeros is PruneLevelJson's
// work. The key names must stay the same as those TakeLevel, TakeBoard, TakeNail and TakeBox
// compare with, or a written level will not read back.
Json LevelDataToJson(const GameChildLevelData& level) {
    Json j = Json::object();
    j["totalLayer"] = level.totalLayer;
    j["freeHoleCount"] = level.freeHoleCount;
    j["haveTimeLimit"] = level.haveTimeLimit;
    j["limitTime"] = level.limitTime;
    j["allUnderNailData"] = NailListToJson(level.allUnderNailData);
    Json boards = Json::array();
    for (const auto& b : level.allGameBoard) boards.push_back(BoardToJson(b));
    j["allGameBoard"] = std::move(boards);
    Json boxes = Json::array();
    for (const auto& b : level.gameNailBoxData) boxes.push_back(BoxToJson(b));
    j["gameNailBoxData"] = std::move(boxes);
    j["nailCollectChain"] = level.nailCollectChain;
    return j;
}

Json LevelConfigToJson(const GameLevelConfig& config) {
    Json root = Json::object();
    root["version"] = config.version;
    Json data = Json::object();
    // Levels are written in the order Levels() gives them, which the ordered JSON keeps.
    for (const auto& [id, level] : config.Levels()) data[id] = LevelDataToJson(level);
    root["data"] = std::move(data);
    return root;
}

// The result is one line without indentation and is not pruned. dump throws if a string is not
// valid UTF-8.
std::string WriteLevelConfig(const GameLevelConfig& config) { return LevelConfigToJson(config).dump(); }

// Changes the given tree in place, at whatever depth it starts: a single level or a whole set.
void PruneLevelJson(Json& json) { PruneValue(json); }

}  // namespace Tavol::Common
