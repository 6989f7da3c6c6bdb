#include "hall/can_minus_user_heart.h"

#include "config/global_config_func.h"
#include "puzzle/level_model.h"

namespace Tavol::Common {

bool CanMinusUserHeart::OnDo() {
    const LevelModel* level = GetModel<LevelModel>();
    if (!level) return false;
    const bool acted = level->GetEffectiveStep() > 0 || level->GetPropUseThisLevelCount(1003) > 0 ||
                       level->GetPropUseThisLevelCount(1004) > 0 || level->GetPropUseThisLevelCount(1005) > 0;
    return acted && level->GetLevelNum() > GlobalConfigFunc::instance().GetProtectHeartLevel();
}

}  // namespace Tavol::Common
