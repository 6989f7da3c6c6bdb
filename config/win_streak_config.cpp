#include "config/win_streak_config.h"

#include "config/table_mgr.h"

#include <optional>

namespace Tavol::Common {

WinStreakCfgMap WinStreakConfig::InitWinStreakConfigs(const cfg::Table<cfg::WinStreakPackage>& table) {
    WinStreakCfgMap map;
    for (int key = 1; key <= 9; ++key) {
        const auto& row = table.Get(key);
        WinStreakCfg box{row.StreakNumber, row.TreasureBoxStyle, ToAwardPropList(row.Reward)};
        if (!map.Insert(row.StreakNumber, std::move(box)))
            throw cfg::TableError(cfg::TableError::Kind::Argument,
                                  "win-streak catalogue: streak number " + std::to_string(row.StreakNumber) +
                                      " is used by two boxes");
    }
    return map;
}

const WinStreakCfgMap& WinStreakConfig::GetWinStreakConfig() {
    static std::optional<WinStreakCfgMap> published;
    if (!published) published = InitWinStreakConfigs(*TableMgr::Tables().TbWinStreakPackage());
    return *published;
}

}  // namespace Tavol::Common
