#pragma once
// The weekly treasure's item-state command and the panel's refresh notice.
//
// Frame loop only.
#include "framework/architecture.h"
#include "liveops/nuts_treasure_model.h"

namespace Tavol::Common {

// The treasure panel re-applies the stored item states (sent after a
// treasure package was delivered).
struct NutsTreasurePanelRefreshEvent {};

// One item's state, stored at once.
class SetTreasureItemStateCommand : public Tavol::Framework::AbstractCommand {
public:
    SetTreasureItemStateCommand(TreasureIndex treasureIndex, TreasureState treasureState)
        : mTreasureIndex(treasureIndex), mTreasureState(treasureState) {}

protected:
    void HandleModelData() override {
        if (NutsTreasureModel* model = GetModel<NutsTreasureModel>()) model->SetTreasureItemState(mTreasureIndex, mTreasureState);
    }
    void HandleEvent() override {}

private:
    TreasureIndex mTreasureIndex;
    TreasureState mTreasureState;
};

}  // namespace Tavol::Common
