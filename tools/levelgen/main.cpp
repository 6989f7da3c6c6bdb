// Writes the built-in level file "boardLevelConfig.json" and the 26
// dynamic-difficulty files into the folder given on the command line.
//
// Each level is built from a seeded layout: planks are placed layer by layer
// from the bottom up inside the board area, each held by two to four screws,
// with a few loose screws under all planks. A clearing of the board by a
// tapping player gives the collect order; the boxes then take the screws from
// that order at the positions of the level's order list, which sets the
// screws' colours and the holes' shapes. A level is kept only when the model
// player (level_sim.h) wins it under every policy and every answer to the
// swinging-plank question; otherwise the next seed is tried.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/board/board_shape.h"
#include "puzzle/board/level_check.h"
#include "puzzle/board/level_data.h"
#include "puzzle/difficulty/level_rewrite.h"
#include "tools/levelgen/level_sim.h"

using namespace Tavol::Common;
using LevelGen::CoverMode;
using LevelGen::Policy;
using LevelGen::SimOptions;

namespace {

// The table of special kinds in ParamsFor has 26 entries, for levels 15 to 40, so a higher count
// needs a longer table.
constexpr int kLevelCount = 40;
constexpr float kPi = 3.14159265358979f;
constexpr float kScrewMargin = 34;   // screw centre to plank edge
// Measured around the head radius in PlacePlank, so small rounding differences cannot change
// whether a screw is covered.
constexpr float kCoverBand = 14;     // no screw lies this close to a higher plank's cover edge
constexpr float kSameLayerGap = 16;  // planks of one layer keep apart

struct Params {
    int layers;
    int planks;
    int colours;
    int shapes;
    int freeHoles;
    // Positions count from 1 in what is left of the collect order, one per hole of a box; the last
    // entry serves further holes.
    std::vector<int> order;
    bool timeLimit;
    NailExternalType special;
    int loose;
};

// Sets the difficulty curve for level L, counted from 1, in integer steps. Level 20 asks for 2 +
// 19 / 4 = 6 layers (if the board has that many), 3 + 240 / 40 = 9 planks, 6 free holes as 20
// divides by 4, the order list {1, 2, 2}, closed or open shift screws and 1 + 20 / 12 = 2 loose
// screws.
Params ParamsFor(int L) {
    Params p;
    p.layers = std::min(2 + (L - 1) / 4, kBoardLayerCount);
    p.planks = 3 + (L * 12) / kLevelCount;
    // BoxColourList uses the same formula. The two have to change together, or the colour lists
    // would no longer match the levels' number of colours.
    p.colours = std::min(3 + (L - 1) / 5, kNailColorCount);
    p.shapes = L <= 3 ? 1 : L <= 8 ? 2 : L <= 14 ? 3 : 4;
    if (L <= 2) p.freeHoles = 7;
    else if (L <= 6) p.freeHoles = 6;
    else if (L == 12) p.freeHoles = 8;
    else if (L <= 26) p.freeHoles = L % 4 == 0 ? 6 : 5;
    else p.freeHoles = L % 3 == 0 ? 4 : 5;
    if (L <= 4) p.order = {1};
    else if (L <= 9) p.order = {1, 1, 2};
    else if (L <= 16) p.order = {1, 2, 1};
    else if (L <= 26) p.order = {1, 2, 2};
    else if (L <= 34) p.order = {2, 1, 2};
    else p.order = {2, 2, 2};
    p.timeLimit = L == 10 || L == 18 || L == 28 || L == 36;
    static const NailExternalType kSpecial[] = {
        NailExternalType::Frozen, NailExternalType::Frozen, NailExternalType::Connected, NailExternalType::Connected,
        NailExternalType::Shift,  NailExternalType::Shift,  NailExternalType::Chained,   NailExternalType::Chained,
        NailExternalType::Boom,   NailExternalType::Boom,   NailExternalType::Key,       NailExternalType::Key,
        NailExternalType::Frozen, NailExternalType::Connected, NailExternalType::Shift, NailExternalType::Chained,
        NailExternalType::Boom,   NailExternalType::Key,    NailExternalType::None,      NailExternalType::Frozen,
        NailExternalType::Connected, NailExternalType::Shift, NailExternalType::Chained, NailExternalType::Boom,
        NailExternalType::Key,    NailExternalType::Frozen};
    // The first 14 levels have no special kind.
    p.special = L >= 15 ? kSpecial[L - 15] : NailExternalType::None;
    p.loose = L >= 3 ? 1 + L / 12 : 0;
    return p;
}

// Centre, half extents, cosine and sine of the turn. Corner takes -1 or 1 for each side.
struct Obb {
    float cx, cy, hw, hh, c, s;
    std::array<float, 2> Corner(int sx, int sy) const {
        return {cx + c * sx * hw - s * sy * hh, cy + s * sx * hw + c * sy * hh};
    }
};

// The same measure the simulation uses for cover, so a screw placed clear of a plank here is clear
// of it there too while the plank is at rest.
float SignedDistance(const Obb& p, float x, float y) {
    float dx0 = x - p.cx, dy0 = y - p.cy;
    float lx = p.c * dx0 + p.s * dy0, ly = -p.s * dx0 + p.c * dy0;
    float dx = std::fabs(lx) - p.hw, dy = std::fabs(ly) - p.hh;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

// Separating-axis test: two rectangles are apart if their shadows are apart on one of the four
// edge directions. With half widths of 50 and centres 120 apart, the shadows end at 50 and start
// at 70, which leaves room for a gap of 16; at 110 apart they start at 60, and that axis no longer
// separates them.
bool Overlap(const Obb& a, const Obb& b, float gap) {
    const float axes[4][2] = {{a.c, a.s}, {-a.s, a.c}, {b.c, b.s}, {-b.s, b.c}};
    for (const auto& ax : axes) {
        auto project = [&](const Obb& o) {
            float centre = o.cx * ax[0] + o.cy * ax[1];
            // Half the length of the rectangle's shadow on the axis, from both of its half
            // extents.
            float r = o.hw * std::fabs(o.c * ax[0] + o.s * ax[1]) + o.hh * std::fabs(-o.s * ax[0] + o.c * ax[1]);
            return std::array<float, 2>{centre - r, centre + r};
        };
        auto pa = project(a), pb = project(b);
        if (pa[1] + gap <= pb[0] || pb[1] + gap <= pa[0]) return false;
    }
    return true;
}

struct Screw {
    float x, y;      // board position
    float lx, ly;    // position on its plank (or the board position for a loose screw)
    int layer;
    int plank;       // -1 loose
};

// Shape is an index into kBoardShapes and screws are indices into the generator's mScrews.
// Rotation stays in degrees for the level data, while obb already holds its cosine and sine.
struct Plank {
    int shape;
    Obb obb;
    float rotation;
    int layer;
    std::vector<int> screws;
};

// One attempt at one level. Every random choice comes from a single generator in a fixed sequence,
// so adding, removing or moving a draw changes all that follows it, and with it the levels that
// come out.
class Generator {
public:
    // The seed depends only on level and attempt, so the same pair rebuilds the same layout.
    Generator(int level, int attempt, const Params& p)
        : mLevel(level), mParams(p), mRng(static_cast<std::uint32_t>(level * 7919 + attempt * 104729 + 17)) {}

    // Special kinds come before the clearing because they decide which screws can leave when, and
    // boxes come last because they are cut from the order the clearing gives. On false, out may be
    // half filled and is not to be used.
    bool Build(GameChildLevelData& out) {
        PlaceBoard();
        if (mPlanks.size() < 2) return false;
        out = ToLevelData();
        if (!AssignSpecials(out)) return false;
        SimOptions designer;
        // There are no boxes yet, and with them switched off each screw that may leave finds room.
        // Bombs are ignored because their rounds are not measured yet.
        designer.noBoxes = true;
        designer.ignoreBombs = true;
        designer.cover = CoverMode::Conservative;
        designer.seed = mRng();
        LevelGen::SimResult clear = LevelGen::Simulate(out, designer);
        // A win without boxes means an empty board, so leaveOrder names each screw exactly once,
        // which AssignBoxes relies on.
        if (!clear.won) return false;
        AssignBoxes(out, clear.leaveOrder);
        return true;
    }

    // Lets MakeLevel draw the test seed from the same stream, which keeps the whole attempt
    // repeatable.
    std::mt19937& Rng() { return mRng; }

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mRng); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(mRng); }

    // The area is a rectangle centred on the origin, so four corners inside it mean the whole
    // plank is inside.
    bool InsideArea(const Obb& o) const {
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2) {
                auto c = o.Corner(sx, sy);
                if (std::fabs(c[0]) > kBoardAreaHalfWidth || std::fabs(c[1]) > kBoardAreaHalfHeight) return false;
            }
        return true;
    }

    // A screw of this layer stands apart from every screw of the layer that
    // is not on the same plank.
    bool SeparatedInLayer(float x, float y, int layer, int plank) const {
        // The larger of the two axis distances counts, which makes the blocked zone a square
        // around each screw. With plank -1 the new screw is compared with all screws of the layer.
        for (const Screw& s : mScrews)
            if (s.layer == layer && (plank < 0 || s.plank != plank) &&
                std::max(std::fabs(s.x - x), std::fabs(s.y - y)) < kNailSeparationInLayer)
                return false;
        return true;
    }

    // Spots are in the plank's own frame. Low shapes get one screw near each end, and wide ones a
    // third in the middle in 4 of 10 cases; taller shapes get two to four corners.
    std::vector<std::array<float, 2>> ScrewSpots(const BoardShape& shape) {
        float ex = shape.width / 2 - kScrewMargin, ey = shape.height / 2 - kScrewMargin;
        std::vector<std::array<float, 2>> spots;
        if (shape.height < 100) {
            spots = {{-ex, 0}, {ex, 0}};
            if (shape.width >= 420 && Int(0, 9) < 4) spots.push_back({0, 0});
            return spots;
        }
        std::vector<std::array<float, 2>> corners = {{-ex, -ey}, {ex, ey}, {-ex, ey}, {ex, -ey}};
        // The first two entries are opposite corners, so a plate with two screws is held across a
        // diagonal. The swap picks which diagonal.
        if (Int(0, 1)) std::swap(corners[0], corners[2]), std::swap(corners[1], corners[3]);
        int count = Int(2, 4);
        spots.assign(corners.begin(), corners.begin() + count);
        return spots;
    }

    // Works from the bottom up, since PlacePlank judges a spot by the screws already lying below
    // it.
    void PlaceBoard() {
        const Params& p = mParams;
        std::vector<int> perLayer(p.layers, p.planks / p.layers);
        // The lower layers take the remainder: 9 planks on 6 layers become 2, 2, 2, 1, 1, 1.
        for (int i = 0; i < p.planks % p.layers; ++i) ++perLayer[i];
        // With fewer planks than layers each layer still gets one, so the total may exceed the
        // planned number.
        for (int& c : perLayer) c = std::max(c, 1);
        // Plank shapes in turn, so that every template is used across levels.
        int shapeCursor = Int(0, static_cast<int>(kBoardShapes.size()) - 1);
        for (int layer = 0; layer < p.layers; ++layer) {
            for (int k = 0; k < perLayer[layer]; ++k) {
                PlacePlank(layer, shapeCursor);
                shapeCursor = (shapeCursor + Int(1, 3)) % static_cast<int>(kBoardShapes.size());
            }
            // Loose screws belong to layer 0. They need the bottom planks in place to keep clear
            // of them, and have to be there before the higher planks so that these can cover them.
            if (layer == 0)
                for (int k = 0; k < p.loose; ++k) PlaceLoose();
        }
    }

    // Gathers up to 14 valid spots in at most 400 tries and adds one of them to the board. If no
    // spot is found the plank is left out, so a board can end up with fewer planks than planned.
    void PlacePlank(int layer, int shapeIndex) {
        struct Candidate {
            Plank plank;
            std::vector<Screw> screws;
            int covers;
        };
        std::vector<Candidate> candidates;
        for (int tries = 0; tries < 400 && candidates.size() < 14; ++tries) {
            // The wanted shape has the first 200 tries; after that any shape will do.
            int si = tries < 200 ? shapeIndex : Int(0, static_cast<int>(kBoardShapes.size()) - 1);
            const BoardShape& shape = kBoardShapes[si];
            // Repeated zeros are weights: 3 of 10 bars and 3 of 8 plates lie straight.
            static const float kBarTurns[] = {0, 0, 0, 90, 15, -15, 30, -30, 45, -45};
            static const float kPlateTurns[] = {0, 0, 0, 10, -10, 20, -20, 90};
            float rot = shape.height < 100 ? kBarTurns[Int(0, 9)] : kPlateTurns[Int(0, 7)];
            float a = rot * kPi / 180.0f;
            Obb obb{Uniform(-kBoardAreaHalfWidth, kBoardAreaHalfWidth), Uniform(-kBoardAreaHalfHeight, kBoardAreaHalfHeight),
                    shape.width / 2, shape.height / 2, std::cos(a), std::sin(a)};
            // Rounded before the tests, so that they judge the very position that is stored.
            obb.cx = std::round(obb.cx);
            obb.cy = std::round(obb.cy);
            if (!InsideArea(obb)) continue;
            bool clash = false;
            for (const Plank& other : mPlanks)
                if (other.layer == layer && Overlap(other.obb, obb, kSameLayerGap)) clash = true;
            if (clash) continue;
            // Screws below must lie clearly under or clearly beside the plank.
            int covers = 0;
            for (const Screw& s : mScrews) {
                float d = SignedDistance(obb, s.x, s.y);
                // Rejects a screw whose distance is within the band on either side of the limit.
                // What remains is covered or uncovered by at least that margin.
                if (std::fabs(d - kNailHeadRadius) < kCoverBand) clash = true;
                covers += d < kNailHeadRadius;
            }
            // Loose screws of this layer must not sit on the plank.
            for (const Screw& s : mScrews)
                if (s.layer == layer && s.plank < 0 && SignedDistance(obb, s.x, s.y) < kNailHeadRadius + 10) clash = true;
            if (clash) continue;
            Candidate cand{{si, obb, rot, layer, {}}, {}, covers};
            // The index this plank gets if it is picked. It holds for all candidates, because
            // mPlanks does not grow until the end of the method.
            int plankIndex = static_cast<int>(mPlanks.size());
            for (auto spot : ScrewSpots(shape)) {
                float x = obb.cx + obb.c * spot[0] - obb.s * spot[1];
                float y = obb.cy + obb.s * spot[0] + obb.c * spot[1];
                if (!SeparatedInLayer(x, y, layer, plankIndex)) clash = true;
                cand.screws.push_back({x, y, spot[0], spot[1], layer, plankIndex});
            }
            if (clash) continue;
            candidates.push_back(std::move(cand));
        }
        if (candidates.empty()) return;
        // Mostly the spot that covers most below, for a deeper puzzle.
        std::size_t pick = 0;
        // Above the bottom layer 7 in 10 planks take the spot with the most covered screws, the
        // earliest one on a tie. The rest are drawn evenly.
        if (layer > 0 && Int(0, 9) < 7) {
            for (std::size_t i = 1; i < candidates.size(); ++i)
                if (candidates[i].covers > candidates[pick].covers) pick = i;
        } else {
            pick = static_cast<std::size_t>(Int(0, static_cast<int>(candidates.size()) - 1));
        }
        Candidate& c = candidates[pick];
        // Only the chosen candidate reaches the board; its screws are appended in one run and
        // their indices noted on the plank.
        for (Screw& s : c.screws) {
            c.plank.screws.push_back(static_cast<int>(mScrews.size()));
            mScrews.push_back(s);
        }
        mPlanks.push_back(c.plank);
    }

    // After 300 failed tries the loose screw is simply left out.
    void PlaceLoose() {
        for (int tries = 0; tries < 300; ++tries) {
            // Stays 40 inside the area's edges, as there is no plank around the screw to keep it
            // in.
            float x = std::round(Uniform(-kBoardAreaHalfWidth + 40, kBoardAreaHalfWidth - 40));
            float y = std::round(Uniform(-kBoardAreaHalfHeight + 40, kBoardAreaHalfHeight - 40));
            if (!SeparatedInLayer(x, y, 0, -1)) continue;
            bool clash = false;
            for (const Plank& p : mPlanks)
                if (p.layer == 0 && SignedDistance(p.obb, x, y) < kNailHeadRadius + 10) clash = true;
            if (clash) continue;
            // Without a plank the local position is the board position, so both pairs are the
            // same.
            mScrews.push_back({x, y, x, y, 0, -1});
            return;
        }
    }

    // Turns the layout into level data. The order written here is the screw order the simulation
    // uses later, so it also fixes what the indices in leaveOrder mean.
    GameChildLevelData ToLevelData() {
        GameChildLevelData level;
        level.freeHoleCount = mParams.freeHoles;
        static const float kColours[][3] = {{0.96f, 0.80f, 0.55f}, {0.85f, 0.62f, 0.42f}, {0.70f, 0.84f, 0.93f},
                                            {0.78f, 0.90f, 0.70f}, {0.95f, 0.72f, 0.72f}, {0.86f, 0.78f, 0.95f},
                                            {0.98f, 0.90f, 0.62f}, {0.74f, 0.74f, 0.78f}};
        // Ids count up from 1 in board order, so the screw at index 0 has the id "1".
        int next = 1;
        // Loose screws first, then planks bottom layer first (the board order).
        std::vector<int> order(mPlanks.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        // Stable, so that planks of one layer keep the order they were placed in.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return mPlanks[a].layer < mPlanks[b].layer; });
        auto nail = [&](const Screw& s) {
            GameNailData n;
            n.nailId = std::to_string(next++);
            n.localPos = BoardVector(s.lx, s.ly, 1, 1);
            n.layerIndex = s.layer;
            return n;
        };
        for (const Screw& s : mScrews)
            if (s.plank < 0) level.allUnderNailData.push_back(nail(s));
        for (int pi : order) {
            const Plank& p = mPlanks[pi];
            GameBoardData b;
            b.boardId = std::string(kBoardShapes[p.shape].id);
            b.belongLayer = p.layer;
            // Each layer lies 2 further along negative z: layer 3 is at -6.
            b.pos = BoardVector(p.obb.cx, p.obb.cy, static_cast<float>(-2 * p.layer), 1);
            b.rotation = p.rotation;
            b.scale = BoardVector(1, 1, 1, 1);
            for (int si : p.screws) b.allNailData.push_back(nail(mScrews[si]));
            // Two planks in three get a centre shifted sideways by -30 to 30 in steps of 10; the
            // others keep the default.
            if (Int(0, 2) > 0) b.centerOfMess = BoardVector(static_cast<float>(Int(-3, 3) * 10), 0, 1, 1);
            // The upper bound has to follow the number of rows in kColours.
            const float* c = kColours[Int(0, 7)];
            b.boardColor = BoardVector(c[0], c[1], c[2], 1);
            level.allGameBoard.push_back(std::move(b));
        }
        level.totalLayer = 0;
        return level;
    }

    // The pointer leads into the level's own vectors, so it holds only while no screw or plank is
    // added or removed there.
    struct Ref {
        GameNailData* nail;
        int layer;
        int plank;
    };

    // Lists the screws in the simulation's order, which lets a simulated index be used directly on
    // the result.
    std::vector<Ref> Nails(GameChildLevelData& level) {
        std::vector<Ref> refs;
        for (auto& n : level.allUnderNailData) refs.push_back({&n, n.layerIndex, -1});
        for (std::size_t b = 0; b < level.allGameBoard.size(); ++b)
            for (auto& n : level.allGameBoard[b].allNailData) refs.push_back({&n, n.layerIndex, static_cast<int>(b)});
        return refs;
    }

    // Marks the level's special screws and their bindings. Returns false when the board has no
    // suitable screws, and the caller then drops the whole attempt, so marks already made do no
    // harm.
    bool AssignSpecials(GameChildLevelData& level) {
        NailExternalType kind = mParams.special;
        if (kind == NailExternalType::None) return true;
        std::vector<Ref> refs = Nails(level);
        int top = 0;
        for (const Ref& r : refs) top = std::max(top, r.layer);
        // Candidates from a range of layers in random order, leaving out screws that are already
        // special or hold a binding.
        auto plainFrom = [&](int minLayer, int maxLayer) {
            std::vector<int> picks;
            for (std::size_t i = 0; i < refs.size(); ++i)
                if (refs[i].layer >= minLayer && refs[i].layer <= maxLayer &&
                    refs[i].nail->nailExternalType == NailExternalType::None && refs[i].nail->bindNailId.empty())
                    picks.push_back(static_cast<int>(i));
            std::shuffle(picks.begin(), picks.end(), mRng);
            return picks;
        };
        auto position = [&](int i) {
            // Board position of a screw, for rope lengths.
            const Ref& r = refs[i];
            if (r.plank < 0) return std::array<float, 2>{r.nail->localPos.x, r.nail->localPos.y};
            const GameBoardData& b = level.allGameBoard[r.plank];
            float a = b.rotation * kPi / 180.0f;
            return std::array<float, 2>{b.pos.x + std::cos(a) * r.nail->localPos.x - std::sin(a) * r.nail->localPos.y,
                                        b.pos.y + std::sin(a) * r.nail->localPos.x + std::cos(a) * r.nail->localPos.y};
        };
        switch (kind) {
            case NailExternalType::Frozen:
            case NailExternalType::Shift: {
                // The top three layers, so that these screws are uncovered early enough to matter.
                auto picks = plainFrom(std::max(top - 2, 0), top);
                int count = std::min<int>(Int(2, 3), static_cast<int>(picks.size()));
                if (count < 1) return false;
                for (int k = 0; k < count; ++k) {
                    refs[picks[k]].nail->nailExternalType = kind;
                    if (kind == NailExternalType::Shift) refs[picks[k]].nail->shiftOpenState = Int(0, 1) == 1;
                }
                return true;
            }
            case NailExternalType::Boom: {
                // Nothing lies above the top layer, so the bomb is uncovered from the start and
                // counts from the first move.
                auto picks = plainFrom(top, top);
                if (picks.empty()) return false;
                refs[picks[0]].nail->nailExternalType = kind;
                refs[picks[0]].nail->boomRound = 99;  // measured and lowered once the boxes are set
                return true;
            }
            case NailExternalType::Chained: {
                auto chained = plainFrom(top, top);
                if (chained.empty()) return false;
                int c = chained[0];
                // The screws that hold the chain come from the top four layers.
                auto bound = plainFrom(std::max(top - 3, 0), top);
                int want = Int(1, 2);
                std::vector<int> chosen;
                // A screw on the same plank is passed over. Loose screws all carry plank -1 and
                // count as one plank here.
                for (int b : bound)
                    if (b != c && refs[b].plank != refs[c].plank && static_cast<int>(chosen.size()) < want) chosen.push_back(b);
                if (chosen.empty()) return false;
                refs[c].nail->nailExternalType = kind;
                // Only the chained screw keeps the link, unlike a rope, where both ends name each
                // other.
                for (int b : chosen) refs[c].nail->bindNailId.push_back(refs[b].nail->nailId);
                return true;
            }
            case NailExternalType::Connected: {
                auto picks = plainFrom(std::max(top - 1, 0), top);
                int pairs = Int(1, 2), made = 0;
                std::set<int> used;
                // Tries pairs in shuffled order, and a screw joins at most one rope. A second rope
                // that finds no partner is dropped; one is enough.
                for (std::size_t i = 0; i < picks.size() && made < pairs; ++i) {
                    int a = picks[i];
                    if (used.count(a)) continue;
                    for (std::size_t j = i + 1; j < picks.size(); ++j) {
                        int b = picks[j];
                        if (used.count(b) || refs[b].plank == refs[a].plank) continue;
                        auto pa = position(a), pb = position(b);
                        float d = std::hypot(pa[0] - pb[0], pa[1] - pb[1]);
                        // Keeps the rope between 120 and 420 long, measured on the board and not
                        // in the planks' own frames.
                        if (d < 120 || d > 420) continue;
                        // Only the first end becomes Connected. The other stays a plain screw with
                        // a binding back, a case the simulation's leave rule handles.
                        refs[a].nail->nailExternalType = NailExternalType::Connected;
                        refs[a].nail->bindNailId = {refs[b].nail->nailId};
                        refs[b].nail->bindNailId = {refs[a].nail->nailId};
                        used.insert(a);
                        used.insert(b);
                        ++made;
                        break;
                    }
                }
                return made > 0;
            }
            case NailExternalType::Key: {
                int pairs = mLevel >= 30 ? 2 : 1;
                auto keys = plainFrom(top, top);
                // Locks sit below the keys from layer 1 up. With a top layer of 1 both ranges are
                // that same layer, which is why screws reserved as keys are skipped below.
                auto locks = plainFrom(1, std::max(top - 1, 1));
                if (static_cast<int>(keys.size()) < pairs) return false;
                int made = 0;
                for (int l : locks) {
                    if (made == pairs) break;
                    if (std::find(keys.begin(), keys.begin() + pairs, l) != keys.begin() + pairs) continue;
                    refs[l].nail->nailExternalType = NailExternalType::Lock;
                    ++made;
                }
                if (made < pairs) return false;
                // The first entries of the shuffled list, the same ones the lock search left
                // alone.
                for (int k = 0; k < pairs; ++k) refs[keys[k]].nail->nailExternalType = NailExternalType::Key;
                return true;
            }
            default: return true;
        }
    }

    // Boxes of three holes (one or two of four when the screws do not divide
    // by three), coloured from the level's colours without a colour twice in
    // a row; each hole takes its screw from the collect order at the order
    // list's position, and that screw takes the box's colour.
    void AssignBoxes(GameChildLevelData& level, const std::vector<int>& leaveOrder) {
        std::vector<Ref> refs = Nails(level);
        const int total = static_cast<int>(refs.size());
        // 16 screws make five boxes, one of them with four holes. 17 make 4, 3, 3, 3, 4. Only 5
        // screws end up as a box of three and one of two.
        std::vector<int> sizes(total / 3, 3);
        if (total % 3 == 1) sizes[Int(0, static_cast<int>(sizes.size()) - 1)] = 4;
        if (total % 3 == 2) {
            if (sizes.size() >= 2) {
                sizes[0] = 4;
                sizes[sizes.size() - 1] = 4;
            } else {
                sizes.push_back(2);
            }
        }
        // The level's colours and head shapes.
        std::vector<int> palette(kNailColorCount);
        for (int i = 0; i < kNailColorCount; ++i) palette[i] = i;
        std::shuffle(palette.begin(), palette.end(), mRng);
        // Keeps the first colours of the shuffled palette, so levels with the same number of
        // colours can still use different ones.
        palette.resize(mParams.colours);
        // Shapes are drawn before the boxes are filled, because each hole copies the shape of the
        // screw it takes.
        for (const Ref& r : refs) r.nail->nailType = static_cast<NailType>(Int(0, mParams.shapes - 1));

        std::vector<std::string> chain;
        for (int i : leaveOrder) {
            const Ref& r = refs[i];
            int index = 0;
            if (r.plank < 0) {
                // Pointer distance gives the screw's place within its own list, which the location
                // string needs in place of the overall index.
                index = static_cast<int>(r.nail - level.allUnderNailData.data());
            } else {
                index = static_cast<int>(r.nail - level.allGameBoard[r.plank].allNailData.data());
            }
            chain.push_back(GameNailInLevelLocationData(index, r.plank).GetString());
        }
        // Runs parallel to chain; both lose the same entry each time, or names and screws would
        // drift apart.
        std::vector<GameNailData*> byChain;
        for (int i : leaveOrder) byChain.push_back(refs[i].nail);

        level.gameNailBoxData.clear();
        std::vector<std::string> taken;
        int previous = -1;
        for (int size : sizes) {
            GameNailBoxData box;
            int colour;
            // Draws again until the colour differs from the last box. With a single colour that
            // could not end, hence the guard.
            do colour = palette[Int(0, mParams.colours - 1)];
            while (mParams.colours > 1 && colour == previous);
            previous = colour;
            box.colorIndex = colour;
            for (int k = 0; k < size; ++k) {
                // Holes beyond the list use its last entry: with {1, 1, 2} a fourth hole takes
                // position 2.
                int p = mParams.order[std::min<std::size_t>(k, mParams.order.size() - 1)];
                // Turns the position into an index and keeps it within what is left. With the
                // order {1, 2, 2} and the chain A B C D E, the box takes A, then C, then D; B
                // stays behind for a later box, so a player who meets it early has to park it in a
                // free hole.
                std::size_t idx = std::min<std::size_t>(static_cast<std::size_t>(std::max(p - 1, 0)), chain.size() - 1);
                GameNailData* n = byChain[idx];
                n->colorIndex = colour;
                box.allNailHole.push_back(n->nailType);
                taken.push_back(chain[idx]);
                chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(idx));
                byChain.erase(byChain.begin() + static_cast<std::ptrdiff_t>(idx));
            }
            level.gameNailBoxData.push_back(std::move(box));
        }
        // The collect chain lists the screws hole by hole, so that an order
        // list of [1] rebuilds exactly these boxes.
        level.nailCollectChain = taken;
    }

    int mLevel;
    Params mParams;
    std::mt19937 mRng;
    std::vector<Plank> mPlanks;
    std::vector<Screw> mScrews;
};

int CountScrews(const GameChildLevelData& level) {
    int n = static_cast<int>(level.allUnderNailData.size());
    for (const auto& b : level.allGameBoard) n += static_cast<int>(b.allNailData.size());
    return n;
}

// Returns the first bomb, or null. The pointer leads into the level and is lost once the level is
// moved or its lists change.
GameNailData* FindBomb(GameChildLevelData& level) {
    for (auto& n : level.allUnderNailData)
        if (n.nailExternalType == NailExternalType::Boom) return &n;
    for (auto& b : level.allGameBoard)
        for (auto& n : b.allNailData)
            if (n.nailExternalType == NailExternalType::Boom) return &n;
    return nullptr;
}

// Counts in the simulation's screw order, so the result indexes uncoveredTicks. -1 means there is
// no bomb.
int BombIndex(const GameChildLevelData& level) {
    int i = 0;
    for (const auto& n : level.allUnderNailData) {
        if (n.nailExternalType == NailExternalType::Boom) return i;
        ++i;
    }
    for (const auto& b : level.allGameBoard)
        for (const auto& n : b.allNailData) {
            if (n.nailExternalType == NailExternalType::Boom) return i;
            ++i;
        }
    return -1;
}

// The order lists and box-colour lists of the difficulty files, shared by
// the files and by the check of rewritten levels.
const std::vector<std::vector<int>>& PreLists() {
    // Ten lists, one for each units digit.
    static const std::vector<std::vector<int>> lists = {{1},       {1},       {1, 1, 2}, {1, 1, 2}, {1, 2, 1},
                                                        {1, 2, 1}, {1, 2},    {1, 2},    {2, 1, 2}, {2, 2}};
    return lists;
}

const std::vector<std::vector<int>>& PostLists() {
    static const std::vector<std::vector<int>> lists = [] {
        std::vector<std::vector<int>> all;
        for (int i = 0; i < 35; ++i) {
            std::vector<int> list;
            // Later holes reach further, and all reach further as i grows. List 0 is {1, 1, 1},
            // list 20 is {1, 2, 2} and list 34 is {2, 3, 3}.
            for (int k = 0; k < 3; ++k) list.push_back(1 + std::max(0, i + 8 * k - 10) / 16);
            all.push_back(list);
        }
        return all;
    }();
    return lists;
}

// Colour lists of player group 1..12 by level key 1..kLevelCount: the
// level's number of colours, in an order of the group's own.
const std::vector<int>& BoxColourList(int group, int key) {
    static const std::vector<std::vector<std::vector<int>>> lists = [] {
        std::vector<std::vector<std::vector<int>>> groups;
        for (int g = 1; g <= 12; ++g) {
            // One generator per group runs through all its keys, so a key's list depends on the
            // shuffles before it.
            std::mt19937 rng(static_cast<std::uint32_t>(g * 31337));
            std::vector<std::vector<int>> byKey;
            for (int k = 1; k <= kLevelCount; ++k) {
                int count = std::min(3 + (k - 1) / 5, kNailColorCount);
                std::vector<int> all(kNailColorCount);
                for (int c = 0; c < kNailColorCount; ++c) all[c] = c;
                std::shuffle(all.begin(), all.end(), rng);
                all.resize(count);
                byKey.push_back(all);
            }
            groups.push_back(byKey);
        }
        return groups;
    }();
    // Group and key both count from 1 and are not checked.
    return lists[group - 1][key - 1];
}

// Sums up many simulated games of one level. Validate stops at the first loss, so the figures
// describe the whole set of runs only when allWon is true.
struct Verdict {
    bool allWon = true;
    int worstFree = 0;
    double meanFree = 0;
    int runs = 0;
    int maxBombTicks = 0;
    std::string failure;
};

// Every deterministic policy under both answers to the swinging-plank
// question, and many random players under random answers.
Verdict Validate(const GameChildLevelData& level, std::uint32_t seed, bool ignoreBombs, int randomRuns = 160) {
    Verdict v;
    int bomb = BombIndex(level);
    auto run = [&](SimOptions o) {
        o.ignoreBombs = ignoreBombs;
        LevelGen::SimResult r = LevelGen::Simulate(level, o);
        if (!r.won) {
            v.allWon = false;
            // Keeps the reason of the first loss.
            if (v.failure.empty()) v.failure = r.failReason;
        }
        v.worstFree = std::max(v.worstFree, r.maxFreeHolesUsed);
        // Running mean without a stored sum: peaks of 2 and then 4 give 2, then 2 + (4 - 2) / 2 =
        // 3.
        v.meanFree += (r.maxFreeHolesUsed - v.meanFree) / ++v.runs;
        if (bomb >= 0) v.maxBombTicks = std::max(v.maxBombTicks, r.uncoveredTicks[bomb]);
    };
    // Four policies under two answers make eight fixed games, played first since they are few and
    // can rule a level out early.
    for (Policy p : {Policy::First, Policy::Last, Policy::TopFirst, Policy::BottomFirst})
        for (CoverMode c : {CoverMode::Conservative, CoverMode::Optimistic}) {
            SimOptions o;
            o.policy = p;
            o.cover = c;
            run(o);
            if (!v.allWon) return v;
        }
    for (int i = 0; i < randomRuns; ++i) {
        SimOptions o;
        o.policy = Policy::Random;
        // Half of the random players face the strict answer, the other half a random one.
        o.cover = i % 2 ? CoverMode::Random : CoverMode::Conservative;
        // Unsigned arithmetic wraps, which is fine here: the odd factor still gives each run a
        // seed of its own.
        o.seed = seed + static_cast<std::uint32_t>(i) * 2654435761u;
        run(o);
        if (!v.allWon) return v;
    }
    return v;
}

// How many of the rewrites players meet every model player still wins: the
// starting capability of each difficulty type (0, 110, 280) and a normal
// player's usual capability by this level (about 5 per win on the levels
// that take part from level 11 on), each with every player group's colours.
int WinnableRewrites(const GameChildLevelData& level, int L, std::uint32_t seed) {
    int won = 0;
    // Level 20 gives 5 * 9 = 45. Up to level 11 it is 0, and that starting value is then counted
    // twice.
    const int usual = std::min(5 * std::max(L - 11, 0), 199);
    // Four capabilities with twelve groups make 48 rewrites, the total shown in the summary.
    for (int capability : {0, usual, 110, 280})
        for (int group = 1; group <= 12; ++group) {
            GameChildLevelData copy = level;
            // The units digit picks the first list and the rest the second: 45 uses lists 5 and 4,
            // 280 uses lists 0 and 28. A rewrite that cannot be made counts as not won.
            if (!ChangeLevelData(copy, BoxColourList(group, L), PreLists()[capability % 10], PostLists()[capability / 10]))
                continue;
            // Only 16 random players on top of the fixed ones, as this runs up to 48 times per
            // kept level. Bombs are live here.
            won += Validate(copy, seed + static_cast<std::uint32_t>(group * 977 + capability), false, 16).allWon;
        }
    return won;
}

// Of the seeds whose level every model player wins with a free hole to
// spare, the one that needs the most free holes: later levels get harder as
// their parameters grow.
bool MakeLevel(int L, GameChildLevelData& out, std::string& summary) {
    Params p = ParamsFor(L);
    constexpr int kCandidates = 10;
    // Up to six rounds; a new one starts only if the last kept no level, and with slightly easier
    // parameters.
    for (int relax = 0; relax < 6; ++relax) {
        struct Kept {
            GameChildLevelData level;
            Verdict verdict;
            int rewrites;
        };
        std::vector<Kept> kept;
        for (int attempt = 0; attempt < 200 && static_cast<int>(kept.size()) < kCandidates; ++attempt) {
            // The offset gives each round seeds of its own, as an attempt number stays below 200.
            Generator gen(L, attempt + relax * 1000, p);
            GameChildLevelData level;
            if (!gen.Build(level)) continue;
            if (!CheckLevel(level).empty()) continue;
            std::uint32_t seed = gen.Rng()();
            // The bomb's rounds have to be known before the real test. Games without explosions
            // show how many uncovered moves the slowest player needs, and the bomb gets three
            // more, but at least 5: 6 measured moves give 9, and 1 gives 5.
            if (GameNailData* bomb = FindBomb(level)) {
                Verdict measure = Validate(level, seed, true);
                if (!measure.allWon) continue;
                bomb->boomRound = std::max(measure.maxBombTicks + 3, 5);
            }
            Verdict v = Validate(level, seed + 1, false);
            // A row that fills up loses the game, so with 5 free holes a player may use 4. Asking
            // for at most 3 leaves one hole in reserve.
            if (!v.allWon || v.worstFree > level.freeHoleCount - 2) continue;
            int rewrites = WinnableRewrites(level, L, seed + 2);
            // The level is moved away here, so the bomb pointer from above must not be used after
            // this.
            kept.push_back({std::move(level), v, rewrites});
        }
        if (kept.empty()) {
            // No seed gave a level every player wins: ease it a little, first
            // the reach of the boxes into the collect order, then the free
            // holes.
            bool eased = false;
            // Lowers only the first entry above 1, so {2, 1, 2} becomes {1, 1, 2}. Once all
            // entries are 1, the next round adds a free hole.
            for (int& position : p.order)
                if (position > 1 && !eased) {
                    --position;
                    eased = true;
                }
            if (!eased) ++p.freeHoles;
            continue;
        }
        // Rewrites that stay winnable first, then the hardest as stored.
        auto hardest = std::max_element(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
            // Compares in steps: more rewrites won, then a higher peak of used free holes, then a
            // higher average.
            if (a.rewrites != b.rewrites) return a.rewrites < b.rewrites;
            if (a.verdict.worstFree != b.verdict.worstFree) return a.verdict.worstFree < b.verdict.worstFree;
            return a.verdict.meanFree < b.verdict.meanFree;
        });
        GameChildLevelData level = std::move(hardest->level);
        // Still valid after the move above, which took only the level out of the kept entry.
        const Verdict& v = hardest->verdict;
        int screws = CountScrews(level);
        // Set after the selection, as the simulation counts moves and knows no clock. 25 screws
        // give 115 seconds.
        if (p.timeLimit) {
            level.haveTimeLimit = true;
            level.limitTime = 40 + 3 * screws;
        }
        std::ostringstream s;
        s << "level " << (10000 + L) << ": " << screws << " screws, " << level.allGameBoard.size() << " planks, "
          << p.layers << " layers, " << level.gameNailBoxData.size() << " boxes, " << level.freeHoleCount
          << " free holes (at most " << v.worstFree << " used, " << std::fixed << std::setprecision(1) << v.meanFree
          << " on average)";
        s << ", rewrites won " << hardest->rewrites << "/48";
        if (level.haveTimeLimit) s << ", " << level.limitTime << " s";
        if (p.special != NailExternalType::None) s << ", " << NailExternalTypeName(p.special);
        if (GameNailData* bomb = FindBomb(level)) s << " (" << bomb->boomRound << " rounds)";
        if (relax > 0) s << " [eased " << relax << "]";
        summary = s.str();
        out = std::move(level);
        return true;
    }
    // Six rounds of easing have brought nothing; out and summary are left as they were.
    return false;
}

std::string JsonText(const nlohmann::ordered_json& j) { return j.dump(); }

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Order lists: the units digit of the capability picks "PreDifficulty" 0..9,
// the tens digit "PostDifficulty" 0..34. Larger indices reach further down
// the collect chain.
void WriteDifficultyFiles(const std::filesystem::path& dir) {
    using Json = nlohmann::ordered_json;
    // The ordered type keeps keys in the order they are added, so that "10" follows "9" and
    // repeated runs write the same text.
    Json preDoc = {{"version", "1.0.0"}, {"data", Json::object()}};
    // The double braces matter: the inner pair is one key with its value, the outer one makes an
    // object of it. A single pair would become an array.
    for (std::size_t i = 0; i < PreLists().size(); ++i) preDoc["data"][std::to_string(i)] = {{"diffData", PreLists()[i]}};
    WriteText(dir / "PreDifficulty.json", JsonText(preDoc) + "\n");

    Json postDoc = {{"version", "1.0.0"}, {"data", Json::object()}};
    for (std::size_t i = 0; i < PostLists().size(); ++i) postDoc["data"][std::to_string(i)] = {{"diffData", PostLists()[i]}};
    WriteText(dir / "PostDifficulty.json", JsonText(postDoc) + "\n");

    // Two files for each of the twelve groups, which with the two above makes 26.
    for (int group = 1; group <= 12; ++group) {
        Json colours = {{"version", "1.0.0"}, {"data", Json::object()}};
        for (int key = 1; key <= kLevelCount; ++key) colours["data"][std::to_string(key)] = {{"colorList", BoxColourList(group, key)}};
        WriteText(dir / ("BoxColor" + std::to_string(group) + ".json"), JsonText(colours) + "\n");

        // Hearts lost early in the player's life ease the capability most.
        Json hearts = {{"version", "1.0.0"}, {"data", Json::object()}};
        for (int day = 1; day <= 7; ++day) {
            // Group 3 on day 1 gets 10 + 2 = 12, written as -12, and -17 for the last of the three
            // types.
            int ease = day <= 2 ? 10 : day <= 4 ? 6 : 3;
            if (group % 3 == 0) ease += 2;
            hearts["data"][std::to_string(day)] = {{"todayPassLevelCount", day <= 3 ? 5 : 3},
                                                   {"triggerHeartCountList", std::vector<int>{3, 1}},
                                                   {"triggerCount", 1},
                                                   {"normalMinus", -ease},
                                                   {"hardMinus", -ease},
                                                   {"superHandMinus", -(ease + 5)}};
        }
        WriteText(dir / ("DDHeart" + std::to_string(group) + ".json"), JsonText(hearts) + "\n");
    }
}

}  // namespace

// Builds all levels in memory, checks them as a set, and writes only when that has gone well. Exit
// code 2 stands for wrong usage, 1 for a failed step.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    GameLevelConfig config;
    std::set<std::string> shapesUsed;
    // Gathered over all levels for the coverage test after the loop.
    std::set<int> coloursUsed, headsUsed, freeRows;
    for (int L = 1; L <= kLevelCount; ++L) {
        GameChildLevelData level;
        std::string summary;
        if (!MakeLevel(L, level, summary)) {
            std::fprintf(stderr, "level %d: no seed gave a winnable level\n", 10000 + L);
            return 1;
        }
        std::printf("%s\n", summary.c_str());
        for (const auto& b : level.allGameBoard) shapesUsed.insert(b.boardId);
        for (const auto& box : level.gameNailBoxData) {
            coloursUsed.insert(box.colorIndex);
            for (NailType t : box.allNailHole) headsUsed.insert(static_cast<int>(t));
        }
        freeRows.insert(level.freeHoleCount);
        // Has to stay last in the loop body, since it moves the level away.
        config.Set(std::to_string(10000 + L), std::move(level));
    }
    // Looks at the set as a whole: each plank shape, colour and head shape has to turn up
    // somewhere, and the free row has to come in at least three lengths. A change to the
    // parameters or seeds can fail here though each level is fine by itself.
    if (shapesUsed.size() != kBoardShapes.size() || coloursUsed.size() != kNailColorCount ||
        headsUsed.size() != kNailTypeCount || freeRows.size() < 3) {
        std::fprintf(stderr, "the levels miss a plank shape, colour, head shape or free-hole length\n");
        return 1;
    }

    // One level per line, so that a change to one level is one changed line.
    std::string text = "{\"version\":" + nlohmann::ordered_json(config.version).dump() + ",\"data\":{\n";
    const auto& levels = config.Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        text += nlohmann::ordered_json(levels[i].first).dump() + ":" + LevelDataToJson(levels[i].second).dump();
        // JSON allows no comma after the last entry.
        text += i + 1 < levels.size() ? ",\n" : "\n";
    }
    text += "}}\n";

    // What is written must read back as what was built, and pass the check.
    std::optional<GameLevelConfig> back = ParseLevelConfig(text);
    // Covers both text that does not parse and entries lost on the way.
    if (!back || back->Size() != config.Size()) {
        std::fprintf(stderr, "the written level file does not read back\n");
        return 1;
    }
    for (const auto& [id, level] : back->Levels()) {
        // Compares field by field through the level's own operator, so a value that the text form
        // cannot carry exactly shows up here before anything is written.
        if (!(level == *config.Find(id))) {
            std::fprintf(stderr, "level %s reads back differently\n", id.c_str());
            return 1;
        }
        for (const std::string& problem : CheckLevel(level)) std::fprintf(stderr, "level %s: %s\n", id.c_str(), problem.c_str());
    }
    if (!WriteText(dir / "boardLevelConfig.json", text)) {
        std::fprintf(stderr, "cannot write %s\n", (dir / "boardLevelConfig.json").c_str());
        return 1;
    }
    // Comes after the level file, so a failure there leaves the difficulty files as they were.
    WriteDifficultyFiles(dir);
    std::printf("wrote %zu levels and 26 difficulty files to %s\n", config.Size(), dir.c_str());
    return 0;
}
