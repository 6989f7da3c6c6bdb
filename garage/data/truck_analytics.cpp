/*
 * Each function fills a fresh local event record from its arguments and calls Track on it at once,
 * so no state carries over from one report to the next.
 */
#include "garage/data/truck_analytics.h"

#include "services/ta_events.h"

namespace Tavol::Common {

void TrackTruckModifyEnter(int truckstep, bool isChosen) {
    TruckModifyEnterTAEvent event;
    event.truckstep = truckstep;
    event.isChosen = isChosen;
    event.Track();
}

void TrackTruckDialogueStart(int dialogueID) {
    TruckDialogueStartTAEvent event;
    event.dialogueID = dialogueID;
    event.Track();
}

void TrackTruckDialogueEnd(int dialogueID) {
    TruckDialogueEndTAEvent event;
    event.dialogueID = dialogueID;
    event.Track();
}

}  // namespace Tavol::Common
