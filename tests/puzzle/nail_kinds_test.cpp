// The screw kinds, the hammer and the key on a real board, tapped
// through the pointer path on a stepped clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/architecture.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/game_board.h"
#include "puzzle/board/game_chain_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_refuse.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/level_data.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;
using Tavol::Testing::Harness;

using Tavol::Testing::BareArchitecture;

using Tavol::Testing::Screw;

// A bar of 340 x 64 held at both ends by screws of its layer.
GameBoardData Bar(int layer, float x, float y, GameNailData left, GameNailData right) {
    // Both screws have their position and layer overwritten here, so the coordinates and layer a
    // test passes for them do not matter. They end up 130 to either side of the bar's centre,
    // which leaves the middle free to cover another screw.
    GameBoardData b;
    b.boardId = "3";
    b.belongLayer = layer;
    b.pos = BoardVector(x, y, 0, 1);
    left.localPos = BoardVector(-130, 0, 1, 1);
    right.localPos = BoardVector(130, 0, 1, 1);
    left.layerIndex = right.layerIndex = layer;
    b.allNailData = {left, right};
    return b;
}

// Every screw of colour 0, Cross; one box too large ever to fill and seven
// free holes, so nothing but the rule under test ends a move.
GameChildLevelData Level(std::vector<GameNailData> loose, std::vector<GameBoardData> planks = {}) {
    GameChildLevelData level;
    level.freeHoleCount = 7;
    level.allUnderNailData = std::move(loose);
    level.allGameBoard = std::move(planks);
    level.gameNailBoxData.push_back({0, std::vector<NailType>(40, NailType::Cross)});
    return level;
}

template <typename T>
void Count(Tavol::Framework::IArchitecture& arch, int& counter) {
    // The handler holds the counter by reference and stays registered, so the counter has to live
    // as long as events may be sent.
    arch.RegisterEvent<T>(Tavol::Framework::TypeEventSystem::Handler<T>(
        std::function<void(const T&)>([&counter](const T&) { ++counter; }))).KeepForever();
}

// A complete board for one test: a canvas, the play controller wired to recording hooks, and a
// clock that moves only when it is stepped. Tests call Start once, tap by screw id, then read the
// rule state, the view and what the hooks collected.
struct Board {
    Board() {
        Engine::Canvas* canvas = h.MakeCanvas();
        root = Tavol::Testing::MakePuzzleRoot(*canvas);
        play = root->AddComponent<GamePlayController>();
        GamePlayController::Hooks hooks;
        // Failures and sounds are recorded in order of arrival. Victory is ignored and the revive
        // panel always counts as closed, so neither interferes with a test.
        hooks.sendFail = [this](GameFailType type) { fails.push_back(type); };
        hooks.sendVictory = [] {};
        hooks.isRevivePanelOpen = [] { return false; };
        hooks.playSound = [this](std::string_view path) { sounds.emplace_back(path); };
        play->SetHooks(hooks);
        play->Init(arch);
        Count<GameClickDestroyBoardEvent>(arch, boardsSmashed);
        Count<GameNoneBoardEvent>(arch, noneBoard);
    }

    void Start(const GameChildLevelData& data) {
        // The level is copied into a member and StartLevel receives that copy. The argument is
        // mostly a temporary that is gone when the calling statement ends, while the play goes on.
        level = data;
        play->StartLevel(level);
        h.StepFrames(2);
    }

    // Also finds screws that have already left the board, which tests rely on when they read
    // timers or BeenCollected afterwards.
    GameNail& Nail(std::string_view id) {
        GameNail* nail = play->Logical().GetNailByNailId(id);
        EXPECT_NE(nail, nullptr) << id;
        return *nail;
    }
    // Being found by id does not mean being in play, so the screw is looked for in the list of
    // those still on the board.
    bool OnBoard(std::string_view id) {
        const auto& list = play->Logical().AllGameNail();
        return std::find(list.begin(), list.end(), &Nail(id)) != list.end();
    }
    glm::vec2 ScreenPos(const glm::vec3& world) const {
        return Tavol::Testing::ScreenPosUnderRoot(*root, world);
    }
    void Tap(std::string_view id) {
        // The position is read from the view at the moment of the tap. The six frames that follow
        // let the move take effect, and they count towards the waiting times in the tests.
        h.Tap(ScreenPos(Nail(id).CurView()->GetTransform().Position()));
        h.StepFrames(6);
    }
    int Played(std::string_view path) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string(path)));
    }
    int FailsOf(GameFailType type) const { return static_cast<int>(std::count(fails.begin(), fails.end(), type)); }
    // Null when the screw has no view or the view has no such child, so callers that cannot be
    // sure check the result first.
    Engine::GameObject* ViewChild(std::string_view id, const std::string& path) {
        Engine::GameObject* view = Nail(id).CurView();
        return view ? view->Find(path) : nullptr;
    }

    Harness h;
    BareArchitecture arch;
    Engine::GameObject* root = nullptr;
    GamePlayController* play = nullptr;
    GameChildLevelData level;
    std::vector<std::string> sounds;
    std::vector<GameFailType> fails;
    int boardsSmashed = 0;
    int noneBoard = 0;
};

constexpr const char* kIce = "common/sound/ice_break.mp3";

// --- Frozen

TEST(FrozenScrew, NeedsThreeUncoveredMovesAndCracksWithOneSoundASecond) {
    Board b;
    using K = NailExternalType;
    // Frozen screws start at level 3. Three of them lie free, and the fourth is under the middle
    // of the bar, where it serves as the control that must not thaw.
    b.Start(Level({Screw("f1", -200, -300, 0, K::Frozen), Screw("f2", 0, -300, 0, K::Frozen),
                   Screw("f3", 200, -300, 0, K::Frozen), Screw("p1", -250, 0), Screw("p2", -80, 0), Screw("p3", 90, 0),
                   Screw("under", 0, 300, 0, K::Frozen)},
                  {Bar(1, 0, 300, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
    ASSERT_TRUE(b.Nail("under").IsNailCovered());

    b.Tap("p1");  // three screws crack in one move: one sound
    for (const char* id : {"f1", "f2", "f3"}) EXPECT_EQ(b.Nail(id).FrozenLevel(), 2) << id;
    EXPECT_EQ(b.Played(kIce), 1);

    // Half a second after the first crack the ice still loses a level, 2 to 1, but the sound is
    // held back. The gate limits the sound and not the thawing.
    b.h.StepSeconds(0.5);
    b.Tap("p2");  // within the second: silent
    EXPECT_EQ(b.Nail("f1").FrozenLevel(), 1);
    EXPECT_EQ(b.Played(kIce), 1);

    b.h.StepSeconds(1.0);
    b.Tap("f1");  // still iced: refused, and a refusal is no move
    EXPECT_TRUE(b.OnBoard("f1"));
    // Had the refused tap counted as a move, f2 would have dropped from 1 to 0.
    EXPECT_EQ(b.Nail("f2").FrozenLevel(), 1);

    b.Tap("p3");
    EXPECT_EQ(b.Nail("f1").FrozenLevel(), 0);
    EXPECT_EQ(b.Played(kIce), 2);
    ASSERT_NE(b.ViewChild("f1", "ctn_view/ctn_externalFrozen/prefab_bing_0"), nullptr);
    // At level 0 the shatter effect is switched on and the ice image is faded by its alpha, not
    // deactivated.
    EXPECT_TRUE(b.ViewChild("f1", "ctn_view/ctn_externalFrozen/prefab_bing_0")->ActiveSelf());
    auto* ice = b.ViewChild("f1", "ctn_view/ctn_externalFrozen/img_ice")->GetComponent<Engine::Image>();
    EXPECT_EQ(ice->GetColor().a, 0.0f);
    EXPECT_EQ(b.Nail("under").FrozenLevel(), 3);  // covered: untouched by every move

    b.h.StepSeconds(0.3);  // the refusal shake has ended
    b.Tap("f1");
    EXPECT_FALSE(b.OnBoard("f1"));
}

// --- Shift

TEST(ShiftScrew, TurnsOverOnEachMoveAndRefusesWhileClosed) {
    Board b;
    GameNailData shift = Screw("s", 0, -300, 0, NailExternalType::Shift);
    // Starts open, so the first move closes it and the second opens it again.
    shift.shiftOpenState = true;
    b.Start(Level({shift, Screw("p1", -250, 0), Screw("p2", 0, 0), Screw("p3", 250, 0)}));

    b.Tap("p1");
    EXPECT_FALSE(b.Nail("s").ShiftOpenState());
    EXPECT_EQ(b.Played("common/sound/door_close.mp3"), 1);
    EXPECT_TRUE(b.ViewChild("s", "ctn_view/ctn_externalShift/img_shift_closed")->ActiveSelf());

    // Refused, and not counted as a move. If it turned the screw over, the move after it would
    // close the screw instead of opening it.
    b.Tap("s");
    EXPECT_TRUE(b.OnBoard("s"));

    b.Tap("p2");  // the open sound has its own gate
    EXPECT_TRUE(b.Nail("s").ShiftOpenState());
    EXPECT_EQ(b.Played("common/sound/door_open.mp3"), 1);

    b.h.StepSeconds(0.3);  // the refusal shake has ended
    b.Tap("s");
    EXPECT_FALSE(b.OnBoard("s"));
}

// --- Bomb

TEST(BombScrew, ThreeRoundsExplodeAndFailHalfASecondAfterTheLastWhileACoveredOneWaits) {
    Board b;
    GameNailData bomb = Screw("bomb", 0, -300, 0, NailExternalType::Boom);
    bomb.boomRound = 3;
    GameNailData hidden = Screw("hidden", 0, 300, 0, NailExternalType::Boom);
    hidden.boomRound = 3;
    b.Start(Level({bomb, hidden, Screw("p1", -250, 0), Screw("p2", 0, 0), Screw("p3", 250, 0)},
                  {Bar(1, 0, 300, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
    // Looks the text up anew at each call, so it shows what the view displays at that moment.
    auto roundText = [&b] {
        return b.ViewChild("bomb", "ctn_view/ctn_externalBoom/text_round")->GetComponent<Engine::Text>()->GetText();
    };
    EXPECT_EQ(roundText(), "3");

    b.Tap("p1");
    EXPECT_EQ(b.Nail("bomb").CurBoomRound(), 2);
    EXPECT_EQ(roundText(), "2");
    // A timer value of -1 means that none is running. With two rounds left there is no alarm yet;
    // flash and shake start at one.
    EXPECT_EQ(b.Nail("bomb").BoomRedFlashTimer(), -1);

    b.Tap("p2");
    EXPECT_EQ(roundText(), "1");
    EXPECT_GT(b.Nail("bomb").BoomRedFlashTimer(), 0);
    EXPECT_GT(b.Nail("bomb").BoomShakeTimer(), 0);
    EXPECT_TRUE(b.ViewChild("bomb", "ctn_view/ctn_externalBoom/ani_boom/ani_redFlash")->ActiveSelf());

    b.Tap("p3");
    EXPECT_TRUE(b.Nail("bomb").BoomExploded());
    EXPECT_EQ(b.Played("common/sound/bomb_boom.mp3"), 1);
    EXPECT_EQ(b.Nail("bomb").BoomRedFlashTimer(), -1);
    // The frames stepped inside Tap count too. After another 0.3 seconds the half second is not
    // over, and after 0.2 more it is, so the two checks enclose the delay from both sides.
    b.h.StepSeconds(0.3);
    EXPECT_EQ(b.FailsOf(GameFailType::NailBoomFail), 0);
    b.h.StepSeconds(0.2);
    EXPECT_EQ(b.FailsOf(GameFailType::NailBoomFail), 1);
    // Three moves have passed and the covered bomb still has its full three rounds, because it
    // does not count while a plank lies on it.
    EXPECT_EQ(b.Nail("hidden").CurBoomRound(), 3);
    EXPECT_FALSE(b.Nail("hidden").BoomExploded());
}

TEST(BombScrew, LeavingInItsLastMoveStopsItsTimersAndNothingExplodes) {
    Board b;
    GameNailData bomb = Screw("bomb", 0, -300, 0, NailExternalType::Boom);
    bomb.boomRound = 2;
    b.Start(Level({bomb, Screw("p1", -250, 0)}));
    b.Tap("p1");
    ASSERT_GT(b.Nail("bomb").BoomShakeTimer(), 0);
    // The bomb is at one round when it is tapped itself. Leaving has to win over the countdown:
    // its own move must not set it off.
    b.Tap("bomb");
    EXPECT_FALSE(b.OnBoard("bomb"));
    EXPECT_EQ(b.Nail("bomb").BoomShakeTimer(), -1);
    EXPECT_EQ(b.Nail("bomb").BoomRedFlashTimer(), -1);
    // Much longer than the half second between explosion and failure, so a late failure would show
    // up here.
    b.h.StepSeconds(2.0);
    EXPECT_TRUE(b.fails.empty());
}

// --- Connected

TEST(ConnectedScrews, APairGoesTogetherOnlyWhenBothMayLeave) {
    struct Case {
        const char* name;
        bool partnerCovered;
    };
    // The bar is there in both cases and only moves: at y 300 it lies on b, at y 0 it lies on
    // neither screw. The outcome therefore depends on the cover and not on the number of planks.
    for (const Case& c : {Case{"partner under a plank", true}, Case{"partner free", false}}) {
        SCOPED_TRACE(c.name);
        Board b;
        // Just one of the two screws has the Connected kind, but both name each other. The tap
        // goes to that one and must still take its partner into account.
        b.Start(Level({Screw("a", -200, -300, 0, NailExternalType::Connected, {"b"}), Screw("b", 0, 300, 0, NailExternalType::None, {"a"})},
                      {Bar(1, 0, c.partnerCovered ? 300 : 0, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
        ASSERT_EQ(b.Nail("b").IsNailCovered(), c.partnerCovered);
        b.Tap("a");
        if (c.partnerCovered) {
            EXPECT_TRUE(b.OnBoard("a"));
            EXPECT_TRUE(b.OnBoard("b"));
            // The rope sound marks a refusal, and one tap plays it once although two screws are
            // tied.
            EXPECT_EQ(b.Played("common/sound/rope_spring.mp3"), 1);
        } else {
            EXPECT_FALSE(b.OnBoard("a"));
            EXPECT_FALSE(b.OnBoard("b"));
            // Both screws leave the board's list right after the tap, but count as collected once
            // their flight is over.
            b.h.StepSeconds(1.0);
            EXPECT_TRUE(b.Nail("a").BeenCollected());
            EXPECT_TRUE(b.Nail("b").BeenCollected());
        }
    }
}

TEST(ConnectedScrews, ARefusedTapLeansTheHeadTowardItsHoleAndPutsItBack) {
    Board b;
    b.Start(Level({Screw("a", -200, -300, 0, NailExternalType::Connected, {"b"}), Screw("b", 0, 300, 0, NailExternalType::None, {"a"})},
                  {Bar(1, 0, 300, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
    Engine::GameObject* head = b.Nail("a").CurView()->Find("ctn_view");
    ASSERT_NE(head, nullptr);
    // Taken before the tap as the reference for the lean and for the return.
    const glm::vec3 rest = head->GetTransform().Position();

    b.Tap("a");
    auto* refuse = b.Nail("a").CurView()->GetComponent<GameNailRefuse>();
    ASSERT_NE(refuse, nullptr);
    EXPECT_TRUE(refuse->Running());
    // Halfway through it leans toward the box hole above, by no more than the lean.
    b.h.StepSeconds(0.3);
    // The lean is measured against the rest position: more than 1 unit, at most kLeanDistance with
    // a small tolerance for rounding, and with a positive dot product, so it points towards the
    // hole and not away from it.
    const glm::vec3 leaned = head->GetTransform().Position() - rest;
    EXPECT_GT(glm::length(leaned), 1.0f);
    EXPECT_LE(glm::length(leaned), GameNailRefuse::kLeanDistance + 1e-3f);
    EXPECT_GT(glm::dot(leaned, refuse->Direction()), 0.0f);
    // A tap while it plays is not taken.
    b.Tap("a");
    // Still one sound: the second tap neither restarts the refusal nor plays after it.
    EXPECT_EQ(b.Played("common/sound/rope_spring.mp3"), 1);

    b.h.StepSeconds(0.4);
    EXPECT_FALSE(refuse->Running());
    EXPECT_NEAR(glm::length(head->GetTransform().Position() - rest), 0.0f, 1e-3f);
    EXPECT_TRUE(b.OnBoard("a"));
    // Once the head is back in place the screw takes taps again, so the same refusal plays a
    // second time.
    b.Tap("a");
    EXPECT_EQ(b.Played("common/sound/rope_spring.mp3"), 2);
}

TEST(ConnectedScrews, ARefusedTapLastsUntilItsRefusalHasPlayedOut) {
    // "a" is roped to "b" under a plank; "c" is a plain screw and "lock" a
    // Lock screw roped to "b" as well.
    Board b;
    // Refused for two reasons at once: it is locked, and its rope partner is under the plank.
    GameNailData lock = Screw("lock", 200, -300, 0, NailExternalType::Lock, {"b"});
    b.Start(Level({Screw("a", -200, -300, 0, NailExternalType::Connected, {"b"}),
                   Screw("b", 0, 300, 0, NailExternalType::Connected, {"a"}), Screw("c", 0, -450), lock},
                  {Bar(1, 0, 300, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
    b.Tap("a");
    // The flag stays set for the whole refusal and blocks the other screws as well. That is why a
    // plain screw like c cannot leave until the flag is cleared, and a flag left standing would
    // freeze the board.
    EXPECT_TRUE(b.Nail("a").BePlayerClicked);
    b.h.StepSeconds(0.3);
    b.Tap("c");  // during the refusal no screw takes a tap
    EXPECT_TRUE(b.OnBoard("c"));
    EXPECT_TRUE(b.Nail("a").BePlayerClicked);
    b.h.StepSeconds(0.3);
    EXPECT_FALSE(b.Nail("a").BePlayerClicked);
    b.Tap("c");
    EXPECT_FALSE(b.OnBoard("c"));

    // A locked Lock screw whose rope partner cannot go: the shake follows the refusal.
    b.Tap("lock");
    // The tap's own frames have passed and the shake has not begun, because the rope refusal plays
    // first. After 0.55 seconds it is shaking, with the click flag already released.
    EXPECT_FALSE(b.Nail("lock").IsShaking());
    b.h.StepSeconds(0.55);
    EXPECT_TRUE(b.Nail("lock").IsShaking());
    EXPECT_FALSE(b.Nail("lock").BePlayerClicked);
}

// --- Hammer

TEST(Hammer, ArmedItBreaksTheTappedPlankAndItsScrewsStandWithoutIt) {
    Board b;
    b.Start(Level({Screw("under", 0, 300)}, {Bar(1, 0, 300, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
    ASSERT_EQ(b.play->Logical().AllGameBoard().size(), 1u);
    GameBoard* plank = b.play->Logical().AllGameBoard().front();
    // A handle answers null once its object is destroyed. A plain pointer could not show that and
    // would be left dangling.
    Engine::Handle<Engine::GameObject> plankView(plank->View());
    // 60 to the side of the centre, so the tap lands on bare plank between the covered screw in
    // the middle and the holding screw at 130.
    const glm::vec2 tap = b.ScreenPos(plank->View()->GetTransform().Position() + glm::vec3(60, 0, 0));

    b.arch.SendEvent<UseHammerPropEvent>();
    EXPECT_TRUE(b.play->Logical().IsHammerArmed());
    // Goes straight to the harness without the extra frames of Board::Tap, so the checks below see
    // the state right after the tap.
    b.h.Tap(tap);
    EXPECT_FALSE(b.play->Logical().IsHammerArmed());
    EXPECT_EQ(b.boardsSmashed, 1);
    EXPECT_EQ(b.noneBoard, 1);  // it was the last plank
    EXPECT_TRUE(b.play->Logical().AllGameBoard().empty());

    // The rules drop the plank at once, but its view waits for the blow: it is still there after
    // 0.5 seconds and gone, with the sound, after 0.75.
    b.h.StepSeconds(0.5);
    EXPECT_EQ(b.Played("common/sound/glass_break.mp3"), 0);
    EXPECT_NE(plankView.Get(), nullptr);
    b.h.StepSeconds(0.25);
    EXPECT_EQ(b.Played("common/sound/glass_break.mp3"), 1);
    EXPECT_EQ(plankView.Get(), nullptr);
    for (const char* id : {"h1", "h2"}) {
        EXPECT_EQ(b.Nail(id).CurView()->Layer(), BoardPuzzleConst::GameLayer(1)) << id;
        EXPECT_TRUE(b.OnBoard(id)) << id;  // no screw moves
    }
    EXPECT_FALSE(b.Nail("under").IsNailCovered());
}

TEST(Hammer, LeftBeforeTheTapBreaksNothing) {
    Board b;
    b.Start(Level({Screw("under", 0, 300)}, {Bar(1, 0, 300, Screw("h1", 0, 0), Screw("h2", 0, 0))}));
    GameBoard* plank = b.play->Logical().AllGameBoard().front();
    const glm::vec2 tap = b.ScreenPos(plank->View()->GetTransform().Position() + glm::vec3(60, 0, 0));
    b.arch.SendEvent<UseHammerPropEvent>();
    b.arch.SendEvent<ExitUseHammerPropEvent>();
    b.h.Tap(tap);
    // Longer than the 0.75 seconds a real blow needs, so a delayed break would be noticed.
    b.h.StepSeconds(1.0);
    EXPECT_EQ(b.boardsSmashed, 0);
    EXPECT_EQ(b.play->Logical().AllGameBoard().size(), 1u);
    EXPECT_TRUE(b.Nail("under").IsNailCovered());
}

// --- Key and lock

TEST(KeyAndLock, TheKeyOpensTheHighestChoosableLockAndItsHalvesDrop) {
    struct Case {
        const char* name;
        bool coverLayer5;
        const char* opened;
        const char* shut;
    };
    for (const Case& c : {Case{"both uncovered: the higher layer", false, "lock5", "lock2"},
                          Case{"the higher one covered: the uncovered one", true, "lock2", "lock5"}}) {
        SCOPED_TRACE(c.name);
        Board b;
        std::vector<GameBoardData> planks;
        // On layer 6, and reaching from x 30 to x 370, it covers lock5 at 200 and leaves lock2 at
        // -200 free.
        if (c.coverLayer5) planks.push_back(Bar(6, 200, 300, Screw("h1", 0, 0), Screw("h2", 0, 0)));
        b.Start(Level({Screw("key", -200, -300, 9, NailExternalType::Key), Screw("lock2", -200, 300, 2, NailExternalType::Lock),
                       Screw("lock5", 200, 300, 5, NailExternalType::Lock)},
                      planks));
        ASSERT_EQ(b.Nail("lock5").IsNailCovered(), c.coverLayer5);
        b.Tap("lock2");  // locked: refused
        EXPECT_TRUE(b.OnBoard("lock2"));

        // Fetched before the key is used and held as a handle, so the test can follow the piece
        // until it is destroyed.
        Engine::Handle<Engine::GameObject> half(b.ViewChild(c.opened, "ctn_view/ctn_externalLock/ani_unlock/img_lock_up"));
        b.Tap("key");
        // The chosen lock is reserved as soon as the key is tapped, while IsNailLocked stays true
        // until the key has arrived, between 0.7 and 1 second later.
        EXPECT_FALSE(b.Nail(c.opened).IsLockNailCanBeToDic);
        EXPECT_TRUE(b.Nail(c.shut).IsLockNailCanBeToDic);
        b.h.StepSeconds(0.7);
        EXPECT_TRUE(b.Nail(c.opened).IsNailLocked);
        b.h.StepSeconds(0.3);
        EXPECT_FALSE(b.Nail(c.opened).IsNailLocked);
        EXPECT_TRUE(b.Nail(c.shut).IsNailLocked);
        EXPECT_EQ(b.Played("common/sound/key_lock.mp3"), 1);
        ASSERT_NE(half.Get(), nullptr);
        EXPECT_TRUE(half.Get()->ActiveInHierarchy());
        // The fallen half stays active for a while after the unlocking and is destroyed within
        // these 5.2 seconds.
        b.h.StepSeconds(5.2);
        EXPECT_EQ(half.Get(), nullptr);
        if (!c.coverLayer5) {
            b.Tap(c.opened);
            EXPECT_FALSE(b.OnBoard(c.opened));
        }
    }
}

TEST(KeyAndLock, TwoKeysOpenTwoDifferentLocks) {
    Board b;
    b.Start(Level({Screw("k1", -200, -300, 9, NailExternalType::Key), Screw("k2", 200, -300, 9, NailExternalType::Key),
                   Screw("lock2", -200, 300, 2, NailExternalType::Lock), Screw("lock5", 200, 300, 5, NailExternalType::Lock)}));
    b.Tap("k1");
    // Tapped while the first key is still on its way and its lock still counts as locked. The
    // reservation is what sends this key to the other lock; choosing by IsNailLocked would pick
    // lock5 twice.
    b.Tap("k2");
    b.h.StepSeconds(1.2);
    EXPECT_FALSE(b.Nail("lock2").IsNailLocked);
    EXPECT_FALSE(b.Nail("lock5").IsNailLocked);
}

// --- Revive clean-up

TEST(ReviveCleanUp, EachKindIsClearedAndTheBoardNoLongerFails) {
    using K = NailExternalType;
    // Each level is stuck from the start, with no plain screw that could make a move. In the
    // chained and connected levels the screws holding the plank are tied to screws under it, so
    // neither side can go first.
    struct Case {
        const char* name;
        GameChildLevelData level;
        GameFailType before;
        std::function<void(Tavol::Framework::IArchitecture&)> revive;
        std::vector<const char*> freed;  // may leave after the revive
        const char* mark;
    };
    // Shift screws are closed unless their data says otherwise, so this builds a blocked one.
    auto closed = [](std::string id, float x) { return Screw(std::move(id), x, -300, 0, K::Shift); };
    const std::vector<Case> cases = {
        {"frozen", Level({Screw("a", -200, -300, 0, K::Frozen), Screw("b", 200, -300, 0, K::Frozen)}),
         GameFailType::FrozenNailFail, [](auto& a) { a.template SendEvent<ReviveFrozenNailFailEvent>(); }, {"a", "b"},
         "ctn_externalFrozen"},
        {"shift", Level({closed("a", -200), closed("b", 200)}), GameFailType::ShiftNailFail,
         [](auto& a) { a.template SendEvent<ReviveShiftNailFailEvent>(); }, {"a", "b"}, "ctn_externalShift"},
        {"chained",
         Level({Screw("x", -60, 300), Screw("y", 60, 300)},
               {Bar(1, 0, 300, Screw("a", 0, 0, 1, K::Chained, {"x"}), Screw("b", 0, 0, 1, K::Chained, {"y"}))}),
         GameFailType::ChainedNailFail, [](auto& a) { a.template SendEvent<ReviveChainedNailFailEvent>(); }, {"a", "b"},
         "ctn_externalChained"},
        {"connected",
         Level({Screw("x", -60, 300, 0, K::None, {"a"}), Screw("y", 60, 300, 0, K::None, {"b"})},
               {Bar(1, 0, 300, Screw("a", 0, 0, 1, K::Connected, {"x"}), Screw("b", 0, 0, 1, K::Connected, {"y"}))}),
         GameFailType::ConnectedNailFail, [](auto& a) { a.template SendEvent<ReviveConnectedNailFailEvent>(); },
         {"a", "b"}, "ctn_externalConnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.Start(c.level);
        EXPECT_EQ(b.play->FailJudge().JudgeGameIsOrNotFail(), c.before);
        // Starting a stuck board may already have reported failures. The check is therefore that
        // none are added, not that there are none.
        const size_t failsBefore = b.fails.size();
        c.revive(b.arch);
        // Asks for a new judgement explicitly. Without it the unchanged count would merely show
        // that nobody had looked again.
        b.arch.SendEvent<CheckGameFailEvent>();
        b.h.StepFrames(2);
        EXPECT_EQ(b.fails.size(), failsBefore) << "judged again and failed again";
        for (const char* id : c.freed) {
            // Both sides are checked: the rule lets the screw go, and the mark on its view is
            // hidden.
            EXPECT_TRUE(b.Nail(id).CnaBeCollect(true)) << id;
            EXPECT_FALSE(b.ViewChild(id, std::string("ctn_view/") + c.mark)->ActiveSelf()) << id;
        }
        // Holds for all four cases, so clearing the screws must also remove the chains and cords
        // drawn between them.
        EXPECT_EQ(b.play->Chains().ChainCount(), 0u);
        EXPECT_EQ(b.play->Chains().CordCount(), 0u);
        // A roped screw freed by the revive leaves alone: its covered partner no longer holds it.
        b.Tap(c.freed.front());
        EXPECT_FALSE(b.OnBoard(c.freed.front()));
    }
}

TEST(ReviveCleanUp, ADefusedBombNeverCountsDown) {
    Board b;
    GameNailData bomb = Screw("bomb", 0, -300, 0, NailExternalType::Boom);
    bomb.boomRound = 2;
    b.Start(Level({bomb, Screw("p1", -250, 0), Screw("p2", 250, 0)}));
    b.Tap("p1");
    ASSERT_GT(b.Nail("bomb").BoomShakeTimer(), 0);
    // Sent with one round left, so the next move would set the bomb off if it were still live. The
    // counter then stays at 1, and a full second leaves time for a late failure.
    b.arch.SendEvent<ReviveNailBoomFailEvent>();
    EXPECT_EQ(b.Nail("bomb").BoomShakeTimer(), -1);
    EXPECT_FALSE(b.ViewChild("bomb", "ctn_view/ctn_externalBoom")->ActiveSelf());
    b.Tap("p2");
    b.h.StepSeconds(1.0);
    EXPECT_EQ(b.Nail("bomb").CurBoomRound(), 1);
    EXPECT_FALSE(b.Nail("bomb").BoomExploded());
    EXPECT_TRUE(b.fails.empty());
}

// --- The rule state: the view follows it, so hiding a kind mark decides
// nothing, while switching the kind off (as a revive does) does.

TEST(NailRuleState, HidingAKindMarkDecidesNothingSwitchingTheKindOffDoes) {
    using K = NailExternalType;
    struct Case {
        const char* name;
        bool hideMarks;
        bool kindOff;
        bool closedShiftMayLeave;
        int bombAfterOneMove;
    } cases[] = {
        {"as built", false, false, false, 2},
        {"marks hidden on the view only", true, false, false, 2},
        {"kinds switched off", false, true, true, 3},
    };
    // One closed Shift screw and one bomb of three rounds are tested together. Hiding the marks
    // must give the same answers as the untouched board: the screw stays and the bomb goes to 2.
    // Switching the kinds off frees the screw and keeps the bomb at 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        GameNailData bomb = Screw("bomb", 200, -300, 0, K::Boom);
        bomb.boomRound = 3;
        b.Start(Level({Screw("s", -200, -300, 0, K::Shift), bomb, Screw("p", 0, 0)}));
        for (auto [id, mark] : {std::pair{"s", "ctn_view/ctn_externalShift"}, std::pair{"bomb", "ctn_view/ctn_externalBoom"}}) {
            ASSERT_NE(b.ViewChild(id, mark), nullptr) << id;
            // Done after Start, because the views have to exist first. This changes the picture
            // alone, while the next line changes the state the rules read.
            if (c.hideMarks) b.ViewChild(id, mark)->SetActive(false);
            if (c.kindOff) b.Nail(id).IsAbnormalStateEnable = false;
        }
        // The screw still reports itself closed in all three cases, including the one with its
        // kind off, so what frees it there is the switch and not an opened shutter.
        ASSERT_FALSE(b.Nail("s").ShiftOpenState());
        EXPECT_EQ(b.Nail("s").CnaBeCollect(true), c.closedShiftMayLeave);
        b.Tap("p");
        EXPECT_EQ(b.Nail("bomb").CurBoomRound(), c.bombAfterOneMove);
        // The same number is read from the rule state directly, so the accessor and the state
        // behind it cannot drift apart unnoticed.
        EXPECT_EQ(b.Nail("bomb").Rule().boomRound, c.bombAfterOneMove);
    }
}

}  // namespace
