/*
 * Plays one level to its end without any graphics, as a loop of choosing a screw, tapping it,
 * judging the board and sending off full boxes. The constructor flattens the level into one list
 * of screws, loose ones first and then plank by plank, and that index is the common key of the
 * state vectors, the boxes, the free row and the result. What covers what is worked out from plank
 * geometry and the number of screws each plank still has. A departure can set off others, because
 * collecting a screw opens chains and pulls roped partners along.
 */
#include "tools/levelgen/level_sim.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

#include "puzzle/board/board_shape.h"

namespace LevelGen {

using namespace Tavol::Common;

namespace {

constexpr float kPi = 3.14159265358979f;

// A turned rectangle: centre, half width and half height, then cosine and sine of its rotation.
// The nails list keeps the screws the plank started with and does not shrink; mPlankCount holds
// how many are left.
struct Plank {
    float cx, cy, hw, hh, c, s;
    int layer;
    std::vector<int> nails;
};

struct Nail {
    float x, y;
    int layer;
    int plank;  // -1 for an under-board screw
    // Points into the caller's level, which therefore has to outlive the Sim.
    const GameNailData* data;
    std::vector<int> bind;  // indices of bound screws
};

struct Box {
    int colour;
    std::vector<NailType> holes;
    std::vector<int> filled;  // screw index or -1
    // A box without holes counts as full, so Depart passes over it.
    bool Full() const {
        for (int f : filled)
            if (f < 0) return false;
        return true;
    }
};

// Turns the point into the plank's own frame and measures to the rectangle there: negative inside,
// zero on the edge. With hw 100 and hh 30 at the origin, unrotated, the point (103, 34) gives
// hypot(3, 4) = 5 and the point (90, 0) gives -10.
float SignedDistance(const Plank& p, float x, float y) {
    float dx0 = x - p.cx, dy0 = y - p.cy;
    float lx = p.c * dx0 + p.s * dy0;
    float ly = -p.s * dx0 + p.c * dy0;
    float dx = std::fabs(lx) - p.hw, dy = std::fabs(ly) - p.hh;
    float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    float inside = std::min(std::max(dx, dy), 0.0f);
    return outside + inside;
}

class Sim {
public:
    Sim(const GameChildLevelData& level, const SimOptions& o) : mLevel(level), mOpt(o), mRng(o.seed) {
        std::unordered_map<std::string, int> byId;
        auto addNail = [&](const GameNailData& d, float x, float y, int plank) {
            mNails.push_back({x, y, d.layerIndex, plank, &d, {}});
            // On a duplicate id the first screw keeps it, as emplace does not overwrite. A screw
            // without an id cannot be bound to.
            if (!d.nailId.empty()) byId.emplace(d.nailId, static_cast<int>(mNails.size()) - 1);
        };
        for (const auto& d : level.allUnderNailData) addNail(d, d.localPos.x, d.localPos.y, -1);
        for (std::size_t b = 0; b < level.allGameBoard.size(); ++b) {
            const GameBoardData& bd = level.allGameBoard[b];
            const BoardShape* shape = FindBoardShape(bd.boardId);
            // An unknown board id falls back to a 100 by 100 plank.
            float w = shape ? shape->width : 100, h = shape ? shape->height : 100;
            float a = bd.rotation * kPi / 180.0f;
            Plank p{bd.pos.x, bd.pos.y, w * bd.scale.x / 2, h * bd.scale.y / 2, std::cos(a), std::sin(a), bd.belongLayer, {}};
            for (const auto& d : bd.allNailData) {
                // From plank frame to board, the reverse of the turn in SignedDistance. At 90
                // degrees a local (10, 0) lands 10 above the plank's position in y.
                float x = bd.pos.x + p.c * d.localPos.x - p.s * d.localPos.y;
                float y = bd.pos.y + p.s * d.localPos.x + p.c * d.localPos.y;
                // Taken before addNail appends, so this is the index the new screw is about to
                // get.
                p.nails.push_back(static_cast<int>(mNails.size()));
                addNail(d, x, y, static_cast<int>(b));
            }
            mPlanks.push_back(p);
        }
        // Binding ids are resolved only now, since a screw may name one on a later plank. Ids that
        // match no screw are dropped.
        for (Nail& n : mNails)
            for (const std::string& id : n.data->bindNailId) {
                auto it = byId.find(id);
                if (it != byId.end()) n.bind.push_back(it->second);
            }
        std::size_t count = mNails.size();
        mOnBoard.assign(count, 1);
        mForced.assign(count, 0);
        // Each move during which the screw was uncovered takes one off, and MayLeave wants a value
        // below 1, so the ice lasts three such moves.
        mFrozen.assign(count, 3);
        mShiftOpen.resize(count);
        mBoom.resize(count);
        mChainLeft.resize(count);
        // Set for every screw, but read only for those of kind Lock.
        mLocked.assign(count, 1);
        mLockChoosable.assign(count, 1);
        mTicks.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            mShiftOpen[i] = mNails[i].data->shiftOpenState;
            mBoom[i] = mNails[i].data->boomRound;
            if (Kind(i) == NailExternalType::Chained) mChainLeft[i] = mNails[i].bind;
        }
        mPlankCount.assign(mPlanks.size(), 0);
        // Two or more screws hold a plank in place, one lets it swing, none means it has fallen.
        for (std::size_t p = 0; p < mPlanks.size(); ++p) mPlankCount[p] = static_cast<int>(mPlanks[p].nails.size());
        for (const auto& b : level.gameNailBoxData)
            mBoxes.push_back({b.colorIndex, b.allNailHole, std::vector<int>(b.allNailHole.size(), -1)});
        mFree.assign(static_cast<std::size_t>(std::max(level.freeHoleCount, 0)), -1);
    }

    SimResult Run() {
        SimResult result;
        // An upper bound that guarantees the loop ends: 10 screws give 60.
        const int maxMoves = static_cast<int>(mNails.size()) * 4 + 20;
        while (true) {
            // With boxes the game is won once the last one has departed, even if screws are still
            // on the board. Without boxes the board has to be empty.
            if (mOpt.noBoxes ? Remaining() == 0 : mBox >= mBoxes.size()) {
                result.won = true;
                break;
            }
            if (result.moves > maxMoves) {
                result.failReason = "no progress";
                break;
            }
            // One snapshot serves both the choice and the tap. Under random cover a second call
            // could draw other answers, and the tap would then disagree with the choice.
            std::vector<char> coveredBefore = CoverSnapshot();
            int pick = Choose(coveredBefore);
            if (pick < 0) {
                result.failReason = "no screw can be tapped";
                break;
            }
            ++result.moves;
            Tap(pick, coveredBefore);
            if (!mFail.empty()) {
                result.failReason = mFail;
                break;
            }
            // Read before Depart, which can move screws from the free row into the next box and
            // hide the peak.
            result.maxFreeHolesUsed = std::max(result.maxFreeHolesUsed, FreeUsed());
            // Judge has to run while a full box is still in place, because a full active box is
            // what excuses a full free row.
            Judge();
            if (!mFail.empty()) {
                result.failReason = mFail;
                break;
            }
            if (!mOpt.noBoxes) Depart();
        }
        result.leaveOrder = mLeaveOrder;
        result.uncoveredTicks = mTicks;
        return result;
    }

private:
    NailExternalType Kind(std::size_t i) const { return mNails[i].data->nailExternalType; }

    int Remaining() const {
        int n = 0;
        for (char b : mOnBoard) n += b;
        return n;
    }

    int FreeUsed() const {
        int n = 0;
        for (int f : mFree) n += f >= 0;
        return n;
    }

    // Definite cover returns at once, while a swinging plank only raises a doubt that the cover
    // mode settles at the end. That makes at most one random draw per screw, however many planks
    // swing near it.
    bool Covered(std::size_t i) {
        if (mForced[i] || !mOnBoard[i]) return false;
        const Nail& n = mNails[i];
        bool maybe = false;
        for (std::size_t p = 0; p < mPlanks.size(); ++p) {
            const Plank& pl = mPlanks[p];
            // Only strictly higher layers cover, and a plank without screws is gone.
            if (pl.layer <= n.layer || mPlankCount[p] == 0) continue;
            if (mPlankCount[p] >= 2) {
                if (SignedDistance(pl, n.x, n.y) < kNailHeadRadius) return true;
                continue;
            }
            // Swinging on its one screw: it may lie anywhere within its reach.
            int pivot = -1;
            // The plank's list still names screws that have left, so look for the one on the
            // board.
            for (int k : pl.nails)
                if (mOnBoard[k]) pivot = k;
            if (pivot < 0) continue;
            float px = mNails[pivot].x, py = mNails[pivot].y, reach = 0;
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sy = -1; sy <= 1; sy += 2) {
                    // The reach is the distance from the pivot to the farthest corner. For a 200
                    // by 60 plank held 66 left of its centre that is hypot(166, 30), about 169.
                    float cx = pl.cx + pl.c * sx * pl.hw - pl.s * sy * pl.hh;
                    float cy = pl.cy + pl.s * sx * pl.hw + pl.c * sy * pl.hh;
                    reach = std::max(reach, std::hypot(cx - px, cy - py));
                }
            if (std::hypot(n.x - px, n.y - py) < reach + kNailHeadRadius) maybe = true;
        }
        if (!maybe) return false;
        switch (mOpt.cover) {
            case CoverMode::Conservative: return true;
            case CoverMode::Optimistic: return false;
            case CoverMode::Random: return std::uniform_int_distribution<int>(0, 1)(mRng) == 1;
        }
        return true;
    }

    // Screws that have left read as uncovered.
    std::vector<char> CoverSnapshot() {
        std::vector<char> c(mNails.size(), 0);
        for (std::size_t i = 0; i < mNails.size(); ++i)
            if (mOnBoard[i]) c[i] = Covered(i);
        return c;
    }

    // May the screw leave now (the kind rules of the tap).
    bool MayLeave(std::size_t i, const std::vector<char>& covered) const {
        if (covered[i]) return false;
        // A partner that has already left no longer holds anything back.
        auto partnerFree = [&](int b) { return !mOnBoard[b] || !covered[b]; };
        const Nail& n = mNails[i];
        switch (Kind(i)) {
            case NailExternalType::None:
                // A rope is marked as Connected on one end only, so a plain screw bound to such a
                // screw obeys the same partner rule.
                if (!n.bind.empty() && Kind(n.bind.front()) == NailExternalType::Connected) return partnerFree(n.bind.front());
                return true;
            case NailExternalType::Frozen: return mFrozen[i] < 1;
            case NailExternalType::Connected:
                if (n.data->bindNailId.empty()) return true;
                // Ids were given but none matched a screw, so this one stays put.
                if (n.bind.empty()) return false;
                return partnerFree(n.bind.front());
            case NailExternalType::Shift: return mShiftOpen[i];
            case NailExternalType::Chained: return mChainLeft[i].empty();
            // Lock screws pass here too; their lock is tested in Tappable.
            default: return true;
        }
    }

    // Colour and head shape both have to match; the first empty match wins. The hole output is
    // left untouched when the answer is false.
    bool BoxHoleFor(std::size_t i, int* hole = nullptr) const {
        if (mOpt.noBoxes || mBox >= mBoxes.size()) return false;
        const Box& box = mBoxes[mBox];
        const GameNailData& d = *mNails[i].data;
        if (box.colour != d.colorIndex) return false;
        for (std::size_t h = 0; h < box.holes.size(); ++h)
            if (box.filled[h] < 0 && box.holes[h] == d.nailType) {
                if (hole) *hole = static_cast<int>(h);
                return true;
            }
        return false;
    }

    int EmptyBoxHoles() const {
        if (mOpt.noBoxes || mBox >= mBoxes.size()) return 0;
        int n = 0;
        for (int f : mBoxes[mBox].filled) n += f < 0;
        return n;
    }

    int EmptyFree() const { return static_cast<int>(mFree.size()) - FreeUsed(); }

    bool HasRoom(std::size_t i) const { return mOpt.noBoxes || BoxHoleFor(i) || EmptyFree() > 0; }

    // The rope test of a tap: every follower must be able to come along and
    // the group must find room.
    bool FollowersAllow(std::size_t i, const std::vector<char>& covered) const {
        const Nail& n = mNails[i];
        bool connected = Kind(i) == NailExternalType::Connected;
        // The rope may be marked on either end.
        for (int f : n.bind) connected = connected || Kind(f) == NailExternalType::Connected;
        if (!connected || mOpt.noBoxes) return true;
        // a counts the screws that would leave together, b those of them that match a hole in the
        // active box.
        int a = 0, b = 0;
        for (int f : n.bind) {
            if (!mOnBoard[f]) continue;
            if (!MayLeave(f, covered)) return false;
            ++a;
            b += BoxHoleFor(f);
        }
        if (MayLeave(i, covered)) {
            ++a;
            b += BoxHoleFor(i);
        }
        // Several screws may match the same hole, so b is capped by the empty holes. Two matching
        // screws and one empty hole need 2 - min(2, 1) = 1 free hole.
        return EmptyFree() >= a - std::min(b, EmptyBoxHoles());
    }

    bool Tappable(std::size_t i, const std::vector<char>& covered) const {
        if (!mOnBoard[i] || !MayLeave(i, covered)) return false;
        if (Kind(i) == NailExternalType::Lock && mLocked[i]) return false;
        if (!HasRoom(i)) return false;
        return FollowersAllow(i, covered);
    }

    // Screws that fit the active box are preferred, and the policy only decides within the
    // preferred group. Indices are gathered in rising order, so layer ties go to the lowest index.
    // Returns -1 when nothing can be tapped.
    int Choose(const std::vector<char>& covered) {
        std::vector<int> fits, others;
        for (std::size_t i = 0; i < mNails.size(); ++i) {
            if (!Tappable(i, covered)) continue;
            (BoxHoleFor(i) ? fits : others).push_back(static_cast<int>(i));
        }
        std::vector<int>& from = fits.empty() ? others : fits;
        if (from.empty()) return -1;
        switch (mOpt.policy) {
            case Policy::First: return from.front();
            case Policy::Last: return from.back();
            case Policy::TopFirst:
                return *std::max_element(from.begin(), from.end(),
                                         [&](int a, int b) { return mNails[a].layer < mNails[b].layer; });
            case Policy::BottomFirst:
                return *std::min_element(from.begin(), from.end(),
                                         [&](int a, int b) { return mNails[a].layer < mNails[b].layer; });
            case Policy::Random:
                return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(mRng)];
        }
        return from.front();
    }

    void Book(std::size_t i) {
        if (!mOnBoard[i]) return;
        if (!mOpt.noBoxes) {
            int hole = -1;
            if (BoxHoleFor(i, &hole)) {
                mBoxes[mBox].filled[hole] = static_cast<int>(i);
            } else {
                auto it = std::find(mFree.begin(), mFree.end(), -1);
                if (it == mFree.end()) return;  // nowhere to go: the screw stays
                *it = static_cast<int>(i);
            }
        }
        // Has to be cleared before OnCollected. Two roped screws name each other, so collecting A
        // books B, and B's own OnCollected must find A gone or the calls would not end.
        mOnBoard[i] = 0;
        mLeaveOrder.push_back(static_cast<int>(i));
        if (mNails[i].plank >= 0) --mPlankCount[mNails[i].plank];
        OnCollected(i);
    }

    // Passes the news of a collected screw to those still on the board: chains lose a link, bound
    // partners leave if they may. It calls Book, which calls back here, hence the on-board test at
    // each step.
    void OnCollected(std::size_t c) {
        // A fresh snapshot, since the departure may have loosened or dropped a plank.
        std::vector<char> covered = CoverSnapshot();
        for (std::size_t s = 0; s < mNails.size(); ++s) {
            if (!mOnBoard[s]) continue;
            const Nail& n = mNails[s];
            bool bound = std::find(n.bind.begin(), n.bind.end(), static_cast<int>(c)) != n.bind.end();
            NailExternalType k = Kind(s);
            if (k == NailExternalType::Chained) {
                auto& left = mChainLeft[s];
                left.erase(std::remove(left.begin(), left.end(), static_cast<int>(c)), left.end());
            } else if (bound && (k == NailExternalType::None || k == NailExternalType::Connected)) {
                if (MayLeave(s, covered)) Book(s);
            }
        }
    }

    void Tap(std::size_t i, const std::vector<char>& coveredBefore) {
        const Nail& n = mNails[i];
        bool connected = Kind(i) == NailExternalType::Connected;
        for (int f : n.bind) connected = connected || Kind(f) == NailExternalType::Connected;
        // Followers count as uncovered from here on, so that the snapshot in OnCollected lets them
        // leave with the tapped screw. The flag is not cleared later.
        if (connected)
            for (int f : n.bind)
                if (mOnBoard[f]) mForced[f] = 1;
        Book(i);
        // The step of every special screw on the board that was uncovered
        // before the move (the freed planks have not moved yet).
        for (std::size_t s = 0; s < mNails.size(); ++s) {
            if (!mOnBoard[s] || coveredBefore[s]) continue;
            ++mTicks[s];
            switch (Kind(s)) {
                // May fall below zero; readers only compare it with 1 or 0.
                case NailExternalType::Frozen: --mFrozen[s]; break;
                case NailExternalType::Shift: mShiftOpen[s] = !mShiftOpen[s]; break;
                case NailExternalType::Boom:
                    // A bomb set to 5 goes off on its fifth uncovered move if it is still on the
                    // board. With ignoreBombs the counter is not touched at all.
                    if (!mOpt.ignoreBombs && --mBoom[s] <= 0) mFail = "a bomb exploded";
                    break;
                default: break;
            }
        }
        // A key opens one lock: the first pass looks at locks uncovered before the move, the
        // second at covered ones, each taking the highest layer. Without a lock left the key has
        // no effect.
        if (Kind(i) == NailExternalType::Key) {
            int target = -1;
            for (int pass = 0; pass < 2 && target < 0; ++pass)
                for (std::size_t s = 0; s < mNails.size(); ++s) {
                    if (!mOnBoard[s] || Kind(s) != NailExternalType::Lock || !mLockChoosable[s]) continue;
                    if ((pass == 0) == static_cast<bool>(coveredBefore[s])) continue;
                    if (target < 0 || mNails[s].layer > mNails[target].layer) target = static_cast<int>(s);
                }
            if (target >= 0) {
                // Keeps the next key from picking the same lock again.
                mLockChoosable[target] = 0;
                mLocked[target] = 0;
            }
        }
    }

    void Judge() {
        std::vector<char> covered = CoverSnapshot();
        std::vector<int> s, u, c;
        for (std::size_t i = 0; i < mNails.size(); ++i) {
            if (!mOnBoard[i]) continue;
            s.push_back(static_cast<int>(i));
            (covered[i] ? c : u).push_back(static_cast<int>(i));
        }
        // The game is lost when the row fills up, not when it overflows, so 5 free holes allow 4
        // waiting screws between moves. A full active box lifts this, as the next box may take
        // some of them.
        if (!mOpt.noBoxes && EmptyFree() == 0 && !(mBox < mBoxes.size() && mBoxes[mBox].Full())) {
            mFail = "every free hole is taken";
            return;
        }
        auto all = [&](const std::vector<int>& set, auto pred) {
            // An empty set must not match, or a board with no uncovered screws would fail every
            // test below. If several tests match, the last one sets the message.
            if (set.empty()) return false;
            for (int i : set)
                if (!pred(i)) return false;
            return true;
        };
        if (all(u, [&](int i) { return Kind(i) == NailExternalType::Chained && !mChainLeft[i].empty(); }))
            mFail = "only chained screws are free";
        if (all(u, [&](int i) { return Kind(i) == NailExternalType::Shift && !mShiftOpen[i]; }))
            mFail = "only closed shift screws are free";
        if (all(u, [&](int i) {
                if (Kind(i) != NailExternalType::Connected) return false;
                for (int k : c)
                    for (int b : mNails[k].bind)
                        if (b == i) return true;
                return false;
            }))
            mFail = "only roped screws tied to covered ones are free";
        if (all(s, [&](int i) { return Kind(i) == NailExternalType::Frozen && mFrozen[i] > 0; }))
            mFail = "only frozen screws are left";
    }

    void Depart() {
        // Loops because the screws pulled from the free row can fill the next box straight away.
        while (mBox < mBoxes.size() && mBoxes[mBox].Full()) {
            ++mBox;
            if (mBox >= mBoxes.size()) return;
            for (int& f : mFree) {
                if (f < 0) continue;
                int hole = -1;
                if (BoxHoleFor(static_cast<std::size_t>(f), &hole)) {
                    mBoxes[mBox].filled[hole] = f;
                    int moved = f;
                    // The slot is emptied before OnCollected so that a follower booked there can
                    // use it.
                    f = -1;
                    OnCollected(static_cast<std::size_t>(moved));
                }
            }
        }
    }

    const GameChildLevelData& mLevel;
    SimOptions mOpt;
    std::mt19937 mRng;
    std::vector<Nail> mNails;
    std::vector<Plank> mPlanks;
    std::vector<char> mOnBoard, mForced, mShiftOpen, mLocked, mLockChoosable;
    // Indexed by screw, except mPlankCount, which is indexed by plank.
    std::vector<int> mFrozen, mBoom, mPlankCount, mTicks;
    std::vector<std::vector<int>> mChainLeft;
    std::vector<Box> mBoxes;
    // The active box; equal to the number of boxes once all have departed.
    std::size_t mBox = 0;
    std::vector<int> mFree;
    std::vector<int> mLeaveOrder;
    // Empty as long as the game goes on.
    std::string mFail;
};

}  // namespace

// Each call starts from a new Sim with its own generator, so the same level and options replay the
// same game.
SimResult Simulate(const GameChildLevelData& level, const SimOptions& options) { return Sim(level, options).Run(); }

}  // namespace LevelGen
