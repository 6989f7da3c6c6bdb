#pragma once
// Every change of the player's garage progress: buying a refit step, marking
// its refit-panel animation as played, the hand-over of a finished vehicle to
// the next one, the drive-in flag, plus the delayed opening of the refit panel
// and the dialogue reports. Each takes its arguments in its constructor; the
// work is in HandleModelData unless said otherwise. Every command that
// changes a vehicle record, the current vehicle or the step records saves the
// model before it returns.
#include <string_view>

#include "framework/architecture.h"
#include "garage/data/truck_config.h"

namespace Tavol::Common {

// Buys a step of the current vehicle, in this order: records it, saves,
// sends TruckStepCompleteEvent (the view starts the step while the tokens are
// still unspent), logs, spends its tokenCount of wrench tokens (reason
// RefitTruck), reports "Truck_Modify_Enter", raises the highest refit step
// value (and the user property "truckStepMax"), and, when nothing in the
// current group is affordable any more, lets a later victory send the player
// back to the hall. A step already bought, unknown to the table, or priced
// above the tokens held is refused (the last logged): nothing is recorded,
// spent, sent or reported.
class CompleteCurTruckStepCommand : public Tavol::Framework::AbstractCommand {
public:
    CompleteCurTruckStepCommand(int stepIndex, int selectIndex, int customValue)
        : stepIndex(stepIndex), selectIndex(selectIndex), customValue(customValue) {}
    int stepIndex;
    int selectIndex;
    int customValue;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The current vehicle's step record gets isUiAnimFinished; a step not
// recorded is left alone.
class SetStepIsUiAnimFinishedCommand : public Tavol::Framework::AbstractCommand {
public:
    SetStepIsUiAnimFinishedCommand(int stepIndex, bool isFinished) : stepIndex(stepIndex), isFinished(isFinished) {}
    int stepIndex;
    bool isFinished;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// After a delivery: on the last vehicle the camera returns to its default
// view and the refit panel opens; otherwise the hand-over starts (transiting
// set, TruckConvertOldToNewEvent sent).
class StartConvertTruckOldToNewCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Writes only the transiting key.
class SetIsTruckTransitingCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsTruckTransitingCommand(bool isTransiting) : isTransiting(isTransiting) {}
    bool isTransiting;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The player accepted the next vehicle: sends TruckNewVehicleDoItEvent.
class TruckNewVehicleDoItCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

// The next vehicle becomes current (its record made when missing, an
// existing one kept as it is), the garage follows, and the model is saved.
class AddTruckIndexCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The vehicle's drive-in has been shown; a vehicle without a record is left alone.
class ClearTruckNeedEnterCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit ClearTruckNeedEnterCommand(int truckId) : truckId(truckId) {}
    int truckId;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Opens the refit panel delayTime ms from now, clicks blocked meanwhile;
// nothing at all when the garage main panel is not open, and when the timer
// fires the panel opens only if the main panel is still there.
class OpenRefitPanelCommand : public Tavol::Framework::AbstractCommand {
public:
    OpenRefitPanelCommand(TruckRefitPanelOpenType openType, int delayTime) : openType(openType), delayTime(delayTime) {}
    TruckRefitPanelOpenType openType;
    int delayTime;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class TruckDialogueStartTAReportCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit TruckDialogueStartTAReportCommand(int dialogueID) : dialogueID(dialogueID) {}
    int dialogueID;

protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

class TruckDialogueEndTAReportCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit TruckDialogueEndTAReportCommand(int dialogueID) : dialogueID(dialogueID) {}
    int dialogueID;

protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

}  // namespace Tavol::Common
