#include "hall/can_minus_user_heart.h"

#include "config/global_config_func.h"
#include "puzzle/flow/level_model.h"

namespace Tavol::Common {

bool CanMinusUserHeart::OnDo() {
    const LevelModel* level = GetModel<LevelModel>();
    if (!level) return false;
    const bool acted = level->GetEffectiveStep() > 0 || level->GetPropUseThisLevelCount(1003) > 0 ||
                       level->GetPropUseThisLevelCount(1004) > 0 || level->GetPropUseThisLevelCount(1005) > 0;
    // The playing screen stamps its opening and its closing; opened after it
    // last closed, the level is still on (or was when the game was killed).
    const bool playing = level->GetLevelStartTime() > level->GetLevelEndTime();
    return acted && playing && level->GetLevelNum() > GlobalConfigFunc::instance().GetProtectHeartLevel();
}

}  // namespace Tavol::Common
