#pragma once
// The win-streak tower: from the win-streak package table, each box by the
// number of wins in a row that reaches it. Built on first use, kept for the
// run, published only once complete.
#include "config/ordered_map.h"
#include "config/shop_config.h"
#include "config/table.h"

#include <vector>

namespace Tavol::Common {

struct WinStreakCfg {
    int StreakNumber = 0;      // wins in a row that reach the box
    int TreasureBoxStyle = 0;  // box picture, from 1
    std::vector<AwardPropInfo> AwardProps;
};

using WinStreakCfgMap = cfg::OrderedMap<int, WinStreakCfg>;

class WinStreakConfig {
public:
    // Streak number to box, from packages 1 to 9. Throws cfg::TableError when a
    // package row is missing or two rows share a streak number.
    static const WinStreakCfgMap& GetWinStreakConfig();

    static WinStreakCfgMap InitWinStreakConfigs(const cfg::Table<cfg::WinStreakPackage>& table);
};

}  // namespace Tavol::Common
