/*
 * Starts a new day by writing 0 through the four per-day stored counters.
 */
#include "services/report_model.h"

namespace Tavol::Common {

void ReportModel::ResetDataWhenNewDay() {
    watchAdToday.Value(0);
    watchRewardAdToday.Value(0);
    watchInterstitialAdToday.Value(0);
    removeAdPanelPopCountToday.Value(0);
}

}  // namespace Tavol::Common
