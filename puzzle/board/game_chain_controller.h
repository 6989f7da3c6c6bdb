#pragma once
// GameChainController: the chains and ropes of a running level. A Chained
// screw is tied by one chain (GameChain) to each of its bound screws; a
// Connected screw by a rope (GameCord) to its bound screw. Both are strings
// of links: dynamic bodies on hinges, link to link, between two anchor
// bodies that stand on the two screws. The controller builds them when a level
// starts (after screws, planks, free holes and boxes), owns them and breaks
// them:
//   - a chain breaks when its bound screw is collected: its anchors turn
//     dynamic and every hinge lets go, so the links scatter and fall;
//   - a rope follows both screws (its kinematic anchors are moved to them
//     every refresh, also while a screw flies or shakes) and breaks once both
//     screws have reached their holes: its anchors turn dynamic and the rope
//     falls whole.
// Fallen strings reach the off-screen wall; a trigger contact of one link
// there removes its whole chain or rope (AttachWall). The level clear and the
// revive clean-ups remove them at once.
//
// The controller is a plain object owned by whoever runs the board; it reads
// the screws, the rope-and-chain containers and the sound hook of its
// GameLogicalController. Ids are screw ids (GameNailData::nailId); a screw is
// the bound end of at most one chain and at most one rope, and a Connected
// screw has at most one rope: a second one in the data is logged and left out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"

namespace Tavol::Framework {
class TimerManagerDriver;
}

namespace Tavol::Common {

class GameChain;
class GameChainController;
class GameCord;
class GameLogicalController;
class GameNail;

class GameChainController {
public:
    static constexpr const char* kChainBreakSound = "common/sound/chain_break.mp3";
    // The seed of the break pushes at each level start: the same taps give
    // the same fall.
    static constexpr uint32_t kRandomSeed = 1129u;

    explicit GameChainController(GameLogicalController* controller);
    ~GameChainController();
    GameChainController(const GameChainController&) = delete;
    GameChainController& operator=(const GameChainController&) = delete;

    // --- Level
    // Builds every chain and rope of the level from the controller's screws.
    void CreateAllChain();
    // A screw was collected (booked into a hole): its chain breaks.
    void OnCollectNail(GameNail& collected);
    // Breaks the chain whose bound screw this is; nothing when there is none.
    void ClearSingleChain(GameNail& nail);
    // Level clear: forgets the screws and destroys every chain and rope.
    void ClearAll();
    // Revive clean-ups: every chain, or every rope, goes at once.
    void ClearAllChain();
    void ClearAllCord();

    // --- The wall
    // Puts a catcher on the wall's object; a link touching it removes its string.
    void AttachWall(Engine::GameObject* wallView);
    // A trigger collider whose parent object is `parent` touched the wall.
    void OnWallTrigger(Engine::GameObject* parent);

    // --- Rope ends
    // A rope end given a screw view follows that view's head ("ctn_view"),
    // so it shakes and leans with a refused tap by itself. This sets the end
    // object of the screw's rope (as its first or its second screw) to the
    // head (head true) or back to the view.
    void FollowNailHead(GameNail& nail, bool head);

    // --- Queries
    GameLogicalController* Controller() const { return gameLogicalController; }
    GameNail* GetNail(std::string_view nailId) const;
    GameChain* ChainByNailId(std::string_view boundNailId) const;       // by its bound screw
    GameCord* CordByNailId(std::string_view boundNailId) const;         // by its second screw
    GameCord* CordByParentNailId(std::string_view parentNailId) const;  // by its Connected screw
    size_t ChainCount() const { return gameNailIdToGameChainMap.size(); }
    size_t CordCount() const { return gameNailIdToGameCordMap.size(); }
    size_t ParentCordCount() const { return gameParentNailIdToGameCordMap.size(); }
    // In the order they were built.
    std::vector<GameChain*> AllChain() const;
    std::vector<GameCord*> AllCord() const;

    // --- Used by the strings
    // A push of the break: x and y each an integer from -10 to 9.
    std::pair<int, int> RandomPush();
    void PlaySound(std::string_view path) const;
    // The screws of a rope, or nullptr while either key has left its map.
    std::pair<GameNail*, GameNail*> CordNails(const GameCord& cord) const;

private:
    template <typename T>
    using IdMap = std::vector<std::pair<std::string, T>>;  // keeps insertion order; levels are small

    template <typename T>
    static T* FindIn(const IdMap<std::unique_ptr<T>>& map, std::string_view id);

    GameLogicalController* gameLogicalController = nullptr;
    IdMap<GameNail*> gameNailIdToGameNailMap;
    IdMap<std::unique_ptr<GameChain>> gameNailIdToGameChainMap;
    // Owns the ropes; the parent map points into it.
    IdMap<std::unique_ptr<GameCord>> gameNailIdToGameCordMap;
    IdMap<GameCord*> gameParentNailIdToGameCordMap;
    std::mt19937 mRandom{kRandomSeed};
    Engine::Handle<Engine::Component> mWallCatcher;
    // Before each physics step the whole ropes' anchors are sent onto their
    // screws, so the links follow a flight without a frame's lag.
    Engine::Subscription mStepHook;
};

// One chain, from the Chained screw (start) to one of its bound screws (end).
// Its view "nail_chain" stands under the rope-and-chain container of the
// Chained screw's layer and holds the anchors "ctn_chain_start" and
// "ctn_chain_end" (kinematic bodies) and the links "ctn_chain_<i>" (dynamic
// trigger boxes, each on a hinge to the one before; link 0 hangs on the
// start anchor and the end anchor on the last link). The chain is laid out
// once, straight from screw to screw; it does not follow them afterwards.
class GameChain {
public:
    static constexpr int kMinCircleCount = 3;
    static constexpr float kSingleCircleLength = 16;

    GameChain(Engine::GameObject* start, Engine::GameObject* end, Engine::GameObject* parent,
              GameChainController* controller);
    ~GameChain();
    GameChain(const GameChain&) = delete;
    GameChain& operator=(const GameChain&) = delete;

    // Anchors dynamic, every hinge off, each link pushed at random.
    void Break();
    // Destroys the view with its links; the chain is then empty.
    void Destroy();

    Engine::GameObject* CurView() const { return mView.Get(); }
    Engine::GameObject* Ctn_chain_start() const { return mCtn_chain_start.Get(); }
    Engine::GameObject* Ctn_chain_end() const { return mCtn_chain_end.Get(); }
    // The links in order from the start (dead handles once destroyed).
    const std::vector<Engine::Handle<Engine::GameObject>>& AllCircle() const { return mAllCircle; }
    int CircleCount() const { return circleCount; }
    bool IsBroken() const { return mBroken; }

private:
    Engine::Handle<Engine::GameObject> mCtn_endObj;
    Engine::Handle<Engine::GameObject> mCtn_startObj;
    Engine::Handle<Engine::GameObject> mCtn_chainParent;
    Engine::Handle<Engine::GameObject> mCtn_chain_start;
    Engine::Handle<Engine::GameObject> mCtn_chain_end;
    Engine::Handle<Engine::GameObject> mView;
    std::vector<Engine::Handle<Engine::GameObject>> mAllCircle;
    int circleCount = 0;
    GameChainController* mGameChainController = nullptr;
    bool mBroken = false;
};

// One rope, from a Connected screw (start) to its bound screw (end). Its
// view "nail_cord" holds the anchors "ctn_cord_start" and "ctn_cord_end"
// (kinematic bodies), the links "ctn_cord_<i>" on hinges and the line
// "line_renderer" drawn through the links. A repeating 10 ms timer of the
// framework (RefreshCordPos) moves the anchors onto the two screws while the
// rope is whole and redraws the line (its last point follows the end screw
// up to the drawing); once both screws have reached their
// holes the anchors turn dynamic and the rope falls.
class GameCord {
public:
    static constexpr int kMinCircleCount = 3;
    static constexpr float kSingleCircleLength = 12;
    static constexpr int kRefreshMilliseconds = 10;

    GameCord(Engine::GameObject* start, Engine::GameObject* end, Engine::GameObject* parent, int belongLayer,
             GameChainController* controller);
    ~GameCord();
    GameCord(const GameCord&) = delete;
    GameCord& operator=(const GameCord&) = delete;

    // Removes the refresh timer and destroys the view with its links.
    void Destroy();
    void SetStarObj(Engine::GameObject* start) { mCtn_startObj = start; }
    void SetEndObj(Engine::GameObject* end) { mCtn_endObj = end; }
    // One refresh (the timer runs it; tests may call it).
    void RefreshCordPos();
    // While whole: the kinematic anchors move onto both screws during the
    // coming physics step (the controller calls it before every step).
    void FollowScrews();

    Engine::GameObject* CurView() const { return mView.Get(); }
    Engine::GameObject* StartObj() const { return mCtn_startObj.Get(); }
    Engine::GameObject* EndObj() const { return mCtn_endObj.Get(); }
    Engine::GameObject* Ctn_cord_start() const { return mCtn_cord_start.Get(); }
    Engine::GameObject* Ctn_cord_end() const { return mCtn_cord_end.Get(); }
    const std::vector<Engine::Handle<Engine::GameObject>>& AllCircle() const { return mAllCircle; }
    int CircleCount() const { return circleCount; }
    int BelongLayer() const { return mBelongLayer; }
    bool IsBroken() const { return mBroken; }
    bool IsDestroyed() const { return mDestroyed; }
    int RefreshTimerId() const { return mLoopRefreshCordTimerId; }

private:
    Engine::Handle<Engine::GameObject> mCtn_endObj;
    Engine::Handle<Engine::GameObject> mCtn_startObj;
    Engine::Handle<Engine::GameObject> mCtn_cordParent;
    Engine::Handle<Engine::GameObject> mCtn_cord_start;
    Engine::Handle<Engine::GameObject> mCtn_cord_end;
    Engine::Handle<Engine::GameObject> mView;
    Engine::Handle<Engine::GameObject> mLine_renderer;
    std::vector<Engine::Handle<Engine::GameObject>> mAllCircle;
    int circleCount = 0;
    glm::vec2 tempPos_1{0.0f};  // end object, in the view's local space
    glm::vec2 tempPos_2{0.0f};  // start object
    int mLoopRefreshCordTimerId = -1;
    // The timer service the refresh runs on; not looked up again at teardown.
    Engine::Handle<Tavol::Framework::TimerManagerDriver> mTimerDriver;
    int mBelongLayer = 0;
    GameChainController* mGameChainController = nullptr;
    bool mBroken = false;
    bool mDestroyed = false;
};

}  // namespace Tavol::Common
