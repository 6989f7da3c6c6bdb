/*
 * Decides whether a level is lost and lifts the special nail rules after a revive. JudgeFail takes
 * a snapshot of the uncollected nails, answers first from the free holes and the active box, then
 * lets the rules for special nails replace that answer. GameFailJudge adds the rescue counters and
 * the sending of the fail. Through mWaiting it holds a judgement back while the revive panel is
 * open, so Update has to run every frame. Its constructor also subscribes the clean-up functions
 * to their revive events.
 */
#include "puzzle/flow/game_fail_judge.h"

#include <algorithm>
#include <utility>

#include "config/global_config_func.h"
#include "framework/log_utils.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/thinking_analytics_sdk.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

bool NamedByAnyOf(const std::string& id, const std::vector<const FailNailState*>& nails) {
    return std::any_of(nails.begin(), nails.end(), [&](const FailNailState* n) {
        return std::find(n->bindNails.begin(), n->bindNails.end(), id) != n->bindNails.end();
    });
}

}  // namespace

FailJudgement JudgeFail(const IFailBoardState& board) {
    FailJudgement result;
    // The snapshot has to live as long as the function, because covered and uncovered hold
    // pointers into it.
    const std::vector<FailNailState> all = board.UncollectedNails();
    std::vector<const FailNailState*> uncovered;
    std::vector<const FailNailState*> covered;
    for (const FailNailState& n : all) (n.covered ? covered : uncovered).push_back(&n);
    const size_t u = uncovered.size();

    // No free hole left that the boxes could still use.
    if (!board.IsAllFreeHoleFullFill() || board.CurActiveBoxIsFull()) {
        // An empty free hole can still take a screw, and a full active box is no reason to lose
        // either, so both end the hole check here.
        result.type = GameFailType::None;
    } else if (board.AnyBoardNailFitsActiveBox()) {
        // A tap is still open to the player: losing now would take a move away.
        result.type = GameFailType::None;
    } else if (board.CurActiveBoxIsEmpty() && board.CheckFreeHoleNailHaveSameColorInCurBox()) {
        result.type = GameFailType::None;
        result.lastMomentRescue = true;
    } else {
        result.type = GameFailType::NoFreeHoleFail;
    }

    const auto countIf = [&](auto pred) {
        return static_cast<size_t>(std::count_if(uncovered.begin(), uncovered.end(), pred));
    };
    // The kind rules below can overturn a None from the hole check. This one needs its count to
    // reach all u uncovered nails: with u = 3, two chained nails with links and one whose
    // bindNails is empty give 2, so it does not fire.
    const size_t chained = countIf([](const FailNailState* n) {
        return n->kind == NailExternalType::Chained && !n->bindNails.empty();
    });
    // The test for at least one keeps 0 == 0 from reading as a fail when no nail is uncovered.
    if (chained >= 1 && chained == u) result.type = GameFailType::ChainedNailFail;

    // A nail has a single kind, so at most one of the chained, shift, connected and frozen rules
    // can match in one judgement.
    const size_t shift = countIf([](const FailNailState* n) {
        return n->kind == NailExternalType::Shift && !n->shiftOpen && n->abnormalStateEnable;
    });
    if (shift >= 1 && shift == u) result.type = GameFailType::ShiftNailFail;

    // With A and B uncovered and a covered C whose bindNails holds both, connected and u are both
    // 2 and each id is found, so the level is lost. Had C named only A, B would break the rule.
    const size_t connected = countIf([](const FailNailState* n) { return n->kind == NailExternalType::Connected; });
    if (connected >= 1 && connected == u &&
        std::all_of(uncovered.begin(), uncovered.end(),
                    [&](const FailNailState* n) { return NamedByAnyOf(n->nailId, covered); })) {
        result.type = GameFailType::ConnectedNailFail;
    }

    // Frozen counts over every uncollected screw, covered or not.
    const size_t frozen = static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const FailNailState& n) {
        return n.kind == NailExternalType::Frozen && n.frozenLevel > 0;
    }));
    if (!all.empty() && frozen == all.size()) result.type = GameFailType::FrozenNailFail;

    // Runs last so that it refines only a no-free-hole fail that no kind rule has replaced.
    if (result.type == GameFailType::NoFreeHoleFail && board.FreeHoleCount() >= kNoReviveFreeHoleRowCount)
        result.type = GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount;
    return result;
}

// --- Revive clean-up

namespace {

template <typename F>
void ForEachOfKind(IReviveBoard& board, NailExternalType kind, F&& action) {
    // A copy of the list: the actions may change what the board lists.
    const std::vector<IReviveNail*> nails = board.UncollectedReviveNails();
    for (IReviveNail* nail : nails)
        if (nail && nail->Kind() == kind) action(*nail);
}

}  // namespace

void ClearAllFrozenNailState(IReviveBoard& board) {
    ForEachOfKind(board, NailExternalType::Frozen, [](IReviveNail& n) {
        // The frozen rule in JudgeFail counts only levels above 0, so level 0 is the value that
        // ends it.
        n.SetFrozenLevel(0);
        n.HideExternalMark(kFrozenMark);
        n.SetAbnormalStateEnable(false);
    });
}

void ClearAllConnectedNailState(IReviveBoard& board) {
    ForEachOfKind(board, NailExternalType::Connected, [](IReviveNail& n) {
        n.ClearBindNails();
        n.HideExternalMark(kConnectedMark);
    });
    board.ClearAllCord();
}

void ClearAllShiftNailState(IReviveBoard& board) {
    ForEachOfKind(board, NailExternalType::Shift, [](IReviveNail& n) {
        n.HideExternalMark(kShiftMark);
        n.SetAbnormalStateEnable(false);
    });
}

void ClearAllChainedNailState(IReviveBoard& board) {
    ForEachOfKind(board, NailExternalType::Chained, [](IReviveNail& n) {
        n.ClearBindNails();
        n.HideExternalMark(kChainedMark);
    });
    board.ClearAllChain();
}

void ClearAllBoomNailState(IReviveBoard& board) {
    ForEachOfKind(board, NailExternalType::Boom, [&board](IReviveNail& n) {
        n.HideExternalMark(kBoomMark);
        n.SetAbnormalStateEnable(false);
        board.RemoveBoomNailTimer(n);
    });
}

// --- GameFailJudge

GameFailJudge::GameFailJudge(Tavol::Framework::IArchitecture& architecture, IFailBoardState& state,
                             IReviveBoard& board, Hooks hooks)
    : mArchitecture(architecture), mState(state), mBoard(board), mHooks(std::move(hooks)) {
    // Only empty hooks are filled, so these three can later be called without a test; sendFail
    // gets no default and is tested at its call.
    if (!mHooks.isRevivePanelOpen)
        mHooks.isRevivePanelOpen = [] {
            return Tavol::Framework::UIKit::GetPanel(TemplateRes::GAME_REVIVE_PANEL) != nullptr;
        };
    if (!mHooks.extremeHandlingStartUserSetOnce)
        mHooks.extremeHandlingStartUserSetOnce = [] {
            if (auto* sdk = ThinkingAnalyticsSdk::Instance()) sdk->ExtremeHandlingStartUserSetOnce();
        };
    if (!mHooks.refillAddHole) mHooks.refillAddHole = [] { return GlobalConfigFunc::instance().GetRefillAddHole(); };

    auto& a = mArchitecture;
    mHandles.push_back(a.RegisterEvent<CheckGameFailEvent>([this](const CheckGameFailEvent&) { OnCheckGameFailEvent(); }));
    mHandles.push_back(a.RegisterEvent<ReviveNoFreeNailFailEvent>(
        [this](const ReviveNoFreeNailFailEvent&) { OnReviveNoFreeNailFailEvent(); }));
    mHandles.push_back(a.RegisterEvent<ReviveFrozenNailFailEvent>(
        [this](const ReviveFrozenNailFailEvent&) { ClearAllFrozenNailState(mBoard); }));
    mHandles.push_back(a.RegisterEvent<ReviveConnectedNailFailEvent>(
        [this](const ReviveConnectedNailFailEvent&) { ClearAllConnectedNailState(mBoard); }));
    mHandles.push_back(a.RegisterEvent<ReviveShiftNailFailEvent>(
        [this](const ReviveShiftNailFailEvent&) { ClearAllShiftNailState(mBoard); }));
    mHandles.push_back(a.RegisterEvent<ReviveChainedNailFailEvent>(
        [this](const ReviveChainedNailFailEvent&) { ClearAllChainedNailState(mBoard); }));
    mHandles.push_back(a.RegisterEvent<ReviveNailBoomFailEvent>(
        [this](const ReviveNailBoomFailEvent&) { ClearAllBoomNailState(mBoard); }));
}

GameFailJudge::~GameFailJudge() = default;

GameFailType GameFailJudge::JudgeGameIsOrNotFail() {
    const FailJudgement judgement = JudgeFail(mState);
    if (judgement.lastMomentRescue) {
        mHooks.extremeHandlingStartUserSetOnce();
        if (auto* level = mArchitecture.GetModel<LevelModel>()) {
            level->SetExtremeHandlingTimesSum(level->GetExtremeHandlingTimesSum() + 1);
            level->SetCurLevelExtremeHandlingTimesSum(level->GetCurLevelExtremeHandlingTimesSum() + 1);
        }
    }
    if (judgement.type != GameFailType::None) {
        if (mHooks.sendFail)
            mHooks.sendFail(judgement.type);
        else
            LogUtils::LogError("fail judgement: nothing takes the fail type " +
                               std::to_string(static_cast<int>(judgement.type)));
    }
    return judgement.type;
}

void GameFailJudge::OnBoardAtRest() {
    auto* level = mArchitecture.GetModel<LevelModel>();
    // Without a level model there is no victory to respect, so the judgement still runs.
    if (level && level->IsGameVictory) return;
    JudgeGameIsOrNotFail();
}

void GameFailJudge::JudgeGameIsOrNotFailWithTask() {
    mWaiting = true;
    // The immediate step judges within this same call when no panel is open.
    Update();
}

void GameFailJudge::Update() {
    if (!mWaiting || mHooks.isRevivePanelOpen()) return;
    // Cleared before judging, so that a new wait asked for while the fail is being sent is not
    // wiped out.
    mWaiting = false;
    JudgeGameIsOrNotFail();
}

// Opens no hole itself: the event it sends carries the count, and GamePlayController answers it by
// starting the hole opening.
void GameFailJudge::OnReviveNoFreeNailFailEvent() {
    mArchitecture.SendEvent(UseAddHolePropEvent{mHooks.refillAddHole()});
}

}  // namespace Tavol::Common
