/*
 * Collects the mismatches within one level record as readable lines, each marked as making the
 * level unplayable or not. FindLevelProblems gathers the screws into one list and indexes it by
 * location and by id; the rope, chain, box and collect-chain passes then look screws up through
 * those two maps. CheckLevel reduces the findings to their texts, LogLevelProblems logs these for
 * a whole set, and UnplayableLevelsReason keeps only the unplayable ones. CheckLevelIds stands
 * apart and looks at nothing but the ids of the set. No state is kept between calls.
 */
#include "puzzle/board/level_check.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "framework/log_utils.h"
#include "puzzle/board/board_shape.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// Points into the level's own vectors, so a NailRef is valid only while the level stays alive and
// its screw lists are not changed.
struct NailRef {
    const GameNailData* nail;
    // The same "plank_index" text that the collect chain uses to name a screw; under-board screws
    // have -1 as their plank.
    std::string location;
};

// Holes and screws are counted under this same text, so they match when the strings are equal:
// colour 2 and Triangle give "2_Triangle". A type outside the table reads "Unknown" and does not
// stop the check.
std::string ShapeKey(int colour, NailType type) {
    return std::to_string(colour) + "_" + std::string(NailTypeName(type));
}

// A length in design pixels as a log line shows it: "12.5", "-300".
std::string Number(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the pointer range.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// A plank's screw is held when it stands in its own hole on the plank: in the
// plank's layer and inside its rectangle (natural size times the level's
// scale, about the centre before the turn, as localPos is given). Anywhere
// else its hole is drawn beside the plank and the screw floats.
std::optional<std::string> WhyNoPlankHolds(const GameBoardData& board, const BoardShape& shape, const GameNailData& nail) {
    // The layer is tested first, so a screw in the wrong layer gets that reason alone and its
    // position is not looked at.
    if (nail.layerIndex != board.belongLayer)
        return "it is in layer " + std::to_string(nail.layerIndex) + " but its plank in layer " +
               std::to_string(board.belongLayer);
    // A negative scale mirrors the plank but leaves its extent positive: a width of 200 at scale
    // -1.5 reaches 150 to either side.
    const float halfWidth = shape.width * std::abs(board.scale.x) / 2;
    const float halfHeight = shape.height * std::abs(board.scale.y) / 2;
    // The edge belongs to the plank: with a half width of 150 a screw at x = 150 is held and one
    // at 150.5 is not.
    if (std::abs(nail.localPos.x) <= halfWidth && std::abs(nail.localPos.y) <= halfHeight) return std::nullopt;
    return "it stands at (" + Number(nail.localPos.x) + ", " + Number(nail.localPos.y) + "), outside its plank of " +
           Number(2 * halfWidth) + " x " + Number(2 * halfHeight);
}

}  // namespace

// No finding ends the check, so one fault can give several lines: a screw left out of the data may
// show up in the box counts, in the collect chain's length and as an unknown name in the chain.
// Findings come in the order of the passes below.
std::vector<LevelProblem> FindLevelProblems(const GameChildLevelData& level) {
    std::vector<LevelProblem> problems;
    auto report = [&](std::string text) { problems.push_back({std::move(text), false}); };
    auto unplayable = [&](std::string text) { problems.push_back({std::move(text), true}); };

    // All screws, under-board screws first, then plank by plank.
    std::vector<NailRef> nails;
    // The plank index -1 marks under-board screws, so the first one is at "-1_0".
    for (std::size_t i = 0; i < level.allUnderNailData.size(); ++i)
        nails.push_back({&level.allUnderNailData[i], GameNailInLevelLocationData(static_cast<int>(i), -1).GetString()});
    for (std::size_t b = 0; b < level.allGameBoard.size(); ++b) {
        const GameBoardData& board = level.allGameBoard[b];
        if (board.belongLayer < 0 || board.belongLayer >= kBoardLayerCount)
            report("plank " + std::to_string(b) + " is in layer " + std::to_string(board.belongLayer) +
                   ", outside 0 to 9");
        // An unknown shape has no size to measure against, so its screws skip the position test
        // below. They still join the list and count in the id, colour and chain checks.
        const BoardShape* shape = FindBoardShape(board.boardId);
        if (!shape) {
            std::string text = "plank " + std::to_string(b) + " has boardId \"" + board.boardId +
                               "\", which no board template offers; the plank and its " +
                               std::to_string(board.allNailData.size()) + " screws are left out when the level starts";
            // Without screws nothing the level needs is missing.
            if (board.allNailData.empty()) report(std::move(text));
            else unplayable(std::move(text));
        }
        if (board.allNailData.empty()) report("plank " + std::to_string(b) + " is held by no screw");
        for (std::size_t j = 0; j < board.allNailData.size(); ++j) {
            const GameNailData& nail = board.allNailData[j];
            std::string location = GameNailInLevelLocationData(static_cast<int>(j), static_cast<int>(b)).GetString();
            if (shape)
                if (std::optional<std::string> why = WhyNoPlankHolds(board, *shape, nail))
                    unplayable("screw " + location + " (id \"" + nail.nailId + "\") is held by no plank: " + *why);
            // The location is moved away here, after the messages above have used it.
            nails.push_back({&nail, std::move(location)});
        }
    }

    // Both maps hold pointers to elements of nails, so nails must not grow from here on.
    std::unordered_map<std::string, const NailRef*> byLocation;
    std::unordered_map<std::string, const NailRef*> byId;
    int keys = 0, locks = 0;
    for (const NailRef& ref : nails) {
        const GameNailData& nail = *ref.nail;
        byLocation.emplace(ref.location, &ref);
        if (nail.layerIndex < 0 || nail.layerIndex >= kBoardLayerCount)
            report("screw " + ref.location + " is in layer " + std::to_string(nail.layerIndex) + ", outside 0 to 9");
        if (nail.colorIndex < 0 || nail.colorIndex >= kNailColorCount)
            report("screw " + ref.location + " has colour " + std::to_string(nail.colorIndex) + ", outside 0 to 8");
        // A screw without an id never enters byId, so no bound id can lead to it. That matters
        // only for screws that take part in a rope or chain.
        if (nail.nailId.empty()) {
            if (!nail.bindNailId.empty() || nail.nailExternalType == NailExternalType::Connected ||
                nail.nailExternalType == NailExternalType::Chained)
                report("screw " + ref.location + " takes part in a rope or chain but has no id");
        } else if (!byId.emplace(nail.nailId, &ref).second) {
            // The first screw with the id stays in the map, and later lookups of the id resolve to
            // that one.
            report("screw id \"" + nail.nailId + "\" is used twice");
        }
        if (nail.nailExternalType == NailExternalType::Key) ++keys;
        if (nail.nailExternalType == NailExternalType::Lock) ++locks;
        if (nail.nailExternalType == NailExternalType::Boom && nail.boomRound < 1)
            report("bomb screw " + ref.location + " has " + std::to_string(nail.boomRound) + " rounds; it needs at least 1");
    }

    // Bound ids, ropes and chains.
    std::map<std::string, int> ropeEnds;  // bound screw id -> ropes ending there
    std::map<std::string, int> chainEnds;
    for (const NailRef& ref : nails) {
        const GameNailData& nail = *ref.nail;
        // A bound id that names no screw is reported here for every kind of screw; the branches
        // below then pass over the missing partner without a second line.
        for (const std::string& id : nail.bindNailId)
            if (!byId.count(id)) report("screw " + ref.location + " is bound to \"" + id + "\", which names no screw");
        if (nail.nailExternalType == NailExternalType::Connected) {
            if (nail.bindNailId.size() != 1) {
                report("rope screw " + ref.location + " is bound to " + std::to_string(nail.bindNailId.size()) +
                       " screws; a rope ties exactly one");
            }
            // With several ids listed, only the first is followed as the rope's partner; the wrong
            // number was reported just above.
            if (!nail.bindNailId.empty()) {
                const std::string& partnerId = nail.bindNailId.front();
                // Counted before the lookup, so two ropes tied to the same unknown id are also
                // reported as sharing an end.
                ++ropeEnds[partnerId];
                auto it = byId.find(partnerId);
                if (it != byId.end()) {
                    const GameNailData& partner = *it->second->nail;
                    // The partner must list this screw somewhere in its bound ids, at any
                    // position, because a plain screw's list is not limited to one entry here.
                    bool backward = false;
                    for (const std::string& id : partner.bindNailId) backward = backward || id == nail.nailId;
                    if (!backward)
                        report("rope from " + ref.location + " to \"" + partnerId + "\" is tied at one end only: the partner does not list \"" +
                               nail.nailId + "\"");
                    if (partner.nailExternalType == NailExternalType::Connected)
                        report("rope screw " + ref.location + " is tied to another rope screw \"" + partnerId + "\"");
                }
            }
        } else if (nail.nailExternalType == NailExternalType::Chained) {
            if (nail.bindNailId.empty()) report("chained screw " + ref.location + " is bound to no screw");
            // Each entry counts, so a chained screw that lists the same id twice gives that id two
            // chain ends.
            for (const std::string& id : nail.bindNailId) ++chainEnds[id];
        } else {
            // A screw of another kind lists its rope partners; each must be a
            // rope screw that lists it back.
            for (const std::string& id : nail.bindNailId) {
                auto it = byId.find(id);
                if (it == byId.end()) continue;
                const GameNailData& owner = *it->second->nail;
                // The mirror of the backward test above: if B lists A, A has to be a Connected
                // screw whose first bound id is B. The empty test must come before front(), which
                // is undefined on an empty vector.
                bool forward = owner.nailExternalType == NailExternalType::Connected && !owner.bindNailId.empty() &&
                               owner.bindNailId.front() == nail.nailId;
                if (!forward)
                    report("screw " + ref.location + " lists \"" + id + "\", which is no rope screw tied to it");
            }
        }
    }
    for (const auto& [id, count] : ropeEnds)
        if (count > 1) report("screw \"" + id + "\" is the end of " + std::to_string(count) + " ropes");
    for (const auto& [id, count] : chainEnds)
        if (count > 1) report("screw \"" + id + "\" is the end of " + std::to_string(count) + " chains");
    // Spare keys are no finding: 3 keys for 2 locks pass, 2 keys for 3 locks make the level
    // unplayable.
    if (keys < locks)
        unplayable(std::to_string(locks) + " lock screws but only " + std::to_string(keys) + " keys");

    // Boxes against screws, by colour and shape.
    std::map<std::string, int> holeCount, nailCount;
    std::size_t totalHoles = 0;
    for (std::size_t b = 0; b < level.gameNailBoxData.size(); ++b) {
        const GameNailBoxData& box = level.gameNailBoxData[b];
        if (box.colorIndex < 0 || box.colorIndex >= kNailColorCount)
            report("box " + std::to_string(b) + " has colour " + std::to_string(box.colorIndex) + ", outside 0 to 8");
        // A box fills when its last hole does: one without holes never leaves.
        if (box.allNailHole.empty()) unplayable("box " + std::to_string(b) + " has no hole");
        // A hole has only a shape of its own; its colour is that of its box.
        for (NailType hole : box.allNailHole) ++holeCount[ShapeKey(box.colorIndex, hole)];
        totalHoles += box.allNailHole.size();
    }
    // The level is won when the last box leaves.
    if (level.gameNailBoxData.empty()) unplayable("the level has no box");
    for (const NailRef& ref : nails) ++nailCount[ShapeKey(ref.nail->colorIndex, ref.nail->nailType)];
    // This loop covers the combinations that some hole asks for. With 6 holes "2_Cross", 5 screws
    // make the level unplayable, while 7 only give a report. Combinations found on screws alone
    // are left to the next loop.
    for (const auto& [key, count] : holeCount) {
        auto it = nailCount.find(key);
        int have = it == nailCount.end() ? 0 : it->second;
        // Too few screws leave a box that can never fill; too many only
        // crowd the free holes.
        std::string text = "box holes " + key + ": " + std::to_string(count) + " holes but " + std::to_string(have) + " screws";
        if (have < count) unplayable(std::move(text));
        else if (have > count) report(std::move(text));
    }
    for (const auto& [key, count] : nailCount)
        if (!holeCount.count(key)) report("screws " + key + ": " + std::to_string(count) + " screws but no box hole");

    // The collect chain: every screw once, and hole by hole the screw it
    // assigns has the hole's colour and shape.
    if (level.nailCollectChain.size() != nails.size())
        report("the collect chain has " + std::to_string(level.nailCollectChain.size()) + " entries for " +
               std::to_string(nails.size()) + " screws");
    if (level.nailCollectChain.size() != totalHoles)
        report("the collect chain has " + std::to_string(level.nailCollectChain.size()) + " entries for " +
               std::to_string(totalHoles) + " box holes");
    // Unknown names go into seen as well, which does not disturb the search for missed screws,
    // since that asks only for real locations.
    std::set<std::string> seen;
    for (const std::string& id : level.nailCollectChain) {
        if (!byLocation.count(id)) report("the collect chain names \"" + id + "\", which is no screw");
        if (!seen.insert(id).second) report("the collect chain names \"" + id + "\" twice");
    }
    for (const NailRef& ref : nails)
        if (!seen.count(ref.location)) report("the collect chain misses screw " + ref.location);
    // k runs on across the boxes and is the position in the collect chain: with three holes in box
    // 0, hole 0 of box 1 is entry 3.
    std::size_t k = 0;
    for (std::size_t b = 0; b < level.gameNailBoxData.size(); ++b) {
        const GameNailBoxData& box = level.gameNailBoxData[b];
        for (std::size_t h = 0; h < box.allNailHole.size(); ++h, ++k) {
            // The break leaves only the inner loop, but k keeps its value, so every later box with
            // holes stops here at its first hole too. The difference in length is already
            // reported.
            if (k >= level.nailCollectChain.size()) break;
            auto it = byLocation.find(level.nailCollectChain[k]);
            // An unknown name still uses up its hole, because continue advances h and k together
            // and the later pairs stay aligned.
            if (it == byLocation.end()) continue;
            const GameNailData& nail = *it->second->nail;
            if (nail.colorIndex != box.colorIndex || nail.nailType != box.allNailHole[h])
                report("box " + std::to_string(b) + " hole " + std::to_string(h) + " takes " +
                       ShapeKey(box.colorIndex, box.allNailHole[h]) + " but the collect chain gives it screw " +
                       it->second->location + " (" + ShapeKey(nail.colorIndex, nail.nailType) + ")");
        }
    }

    if (level.freeHoleCount < 1)
        report("the level starts with " + std::to_string(level.freeHoleCount) + " free holes; it needs at least 1");
    return problems;
}

std::vector<std::string> CheckLevel(const GameChildLevelData& level) {
    std::vector<std::string> texts;
    // The texts can be moved out because the returned vector is a temporary that lives until the
    // loop ends.
    for (LevelProblem& problem : FindLevelProblems(level)) texts.push_back(std::move(problem.text));
    return texts;
}

std::vector<std::string> CheckLevelIds(const GameLevelConfig& config, const std::vector<int>& planLevelIds) {
    std::vector<std::string> problems;
    // Counts the ids present from 10001 upwards until the first gap. With 10001, 10002 and 10004
    // the run is 2 while the set holds 3 levels, so the loop below goes looking and reports 10004.
    std::size_t run = 0;
    while (config.Contains(std::to_string(10001 + run))) ++run;
    if (run != config.Size()) {
        for (const auto& [id, level] : config.Levels()) {
            int number = 0;
            bool inRun = false;
            auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), number);
            // An id counts only in its plain decimal form: the whole text must be a number and
            // print back the same. "010001" reads as 10001 but fails the comparison. The lower
            // bound is tested before the subtraction is cast to an unsigned type.
            if (ec == std::errc() && end == id.data() + id.size() && std::to_string(number) == id)
                inRun = number >= 10001 && static_cast<std::size_t>(number - 10001) < run;
            if (!inRun)
                problems.push_back("level id \"" + id + "\" lies outside the unbroken run 10001 to " +
                                   std::to_string(10000 + run));
        }
    }
    // This covers an empty set too, where the run and the size are both 0 and the loop above is
    // not entered.
    if (run == 0) problems.push_back("the level set has no level 10001");
    for (int id : planLevelIds)
        if (!config.Contains(std::to_string(id)))
            problems.push_back("the plan names level id " + std::to_string(id) + ", which the level set lacks");
    return problems;
}

// The answer counts levels, not lines: a level with five problems logs five warnings and adds one.
int LogLevelProblems(const GameLevelConfig& config) {
    int faulty = 0;
    for (const auto& [id, level] : config.Levels()) {
        const std::vector<std::string> problems = CheckLevel(level);
        if (!problems.empty()) ++faulty;
        for (const std::string& problem : problems) LogUtils::PlatformLogWarning("level file, level " + id + ": " + problem);
    }
    return faulty;
}

std::optional<std::string> UnplayableLevelsReason(const GameLevelConfig& config) {
    int count = 0;
    std::string first;
    for (const auto& [id, level] : config.Levels()) {
        for (const LevelProblem& problem : FindLevelProblems(level)) {
            if (!problem.unplayable) continue;
            // Only the first unplayable level sets the text. The break then ends that level's
            // findings, so count goes up at most once for each level.
            if (count++ == 0) first = "level " + id + ": " + problem.text;
            break;
        }
    }
    if (count == 0) return std::nullopt;
    return std::to_string(count) + (count == 1 ? " level cannot" : " levels cannot") + " be played; " + first;
}

}  // namespace Tavol::Common
