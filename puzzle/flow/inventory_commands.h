#pragma once
// The only ways a prop count changes. Each command changes the game data
// model in HandleModelData and reports in HandleEvent: one WebPropChangeEvent
// per changed prop, then one analytics record. Hearts are the exception on
// the spending side: a spent heart is never reported, it moves the difficulty
// capability instead, and nothing is taken while unlimited hearts run.
//
// A spend never takes a count below 0: it takes from the stored part first
// and the rest from the pending part, and a spend larger than the total takes
// what there is (logged); the reports carry the amount actually taken.
#include <utility>
#include <vector>

#include "framework/architecture.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_events.h"
#include "services/web_events.h"

namespace Tavol::Common {

// Prop id -> amount, in the order given.
using PropAmountList = std::vector<std::pair<int, int>>;

// Adds to the stored part.
class IncreasePropCountCommand : public Tavol::Framework::AbstractCommand {
public:
    IncreasePropCountCommand(int propId, int incCount, PropProduceType type)
        : mAmounts{{propId, incCount}}, mType(type) {}
    IncreasePropCountCommand(PropAmountList amounts, PropProduceType type)
        : mAmounts(std::move(amounts)), mType(type) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;
    // Where the amount goes; the pending variant overrides it.
    virtual void Apply(GameDataModel& model, int propId, int amount);

private:
    PropAmountList mAmounts;
    PropProduceType mType;
    std::vector<WebPropChangeEvent> mReports;
    PropAddTAEvent mAnalytics;
};

// Adds to the pending part; the counter moves when the fly-in flushes it.
class IncreaseCachePropCountCommand : public IncreasePropCountCommand {
public:
    using IncreasePropCountCommand::IncreasePropCountCommand;

protected:
    void Apply(GameDataModel& model, int propId, int amount) override;
};

// Takes from the stored part (then the pending part), never below 0.
class DecreasePropCountCommand : public Tavol::Framework::AbstractCommand {
public:
    DecreasePropCountCommand(int propId, int decCount, PropConsumeType type)
        : mPropId(propId), mDecCount(decCount), mType(type) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mPropId;
    int mDecCount;
    PropConsumeType mType;
    bool mReport = false;
    int mTaken = 0;
    int mNewTotal = 0;
};

// Ends a reward's fly-in: flushes the prop and sends the counter roll from
// the old stored part to the total, over 0.8 s.
class SendPropCountTextChangeEventCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SendPropCountTextChangeEventCommand(int gamePropId) : mPropId(gamePropId) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mPropId;
    int mBeginCount = 0;
    int mEndCount = 0;
};

}  // namespace Tavol::Common
