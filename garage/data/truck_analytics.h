#pragma once
// The garage's product-analytics events ("Truck_Modify_Enter",
// "TruckDialogueStart", "TruckDialogueEnd"), tracked through the shared event
// records of services/ta_events.h. Kept in a file of their own so that the
// garage's commands need not see those records beside the puzzle's.
namespace Tavol::Common {

void TrackTruckModifyEnter(int truckstep, bool isChosen);
void TrackTruckDialogueStart(int dialogueID);
void TrackTruckDialogueEnd(int dialogueID);

}  // namespace Tavol::Common
