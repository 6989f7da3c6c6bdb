// A design table as the table loader reads a downloaded copy: the guarded
// parse, then one table of each of the eight record kinds built from it. A
// table that cannot be built must fail with the table error the loader
// catches (and falls back on); any other escape is a crash of the start-up.
#include <string>

#include "config/table_error.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "fuzz/fuzz_support.h"

namespace {

template <typename Table>
void Build(const nlohmann::json& root) {
    try {
        Table table(root);
        for (const auto& row : table.DataList()) (void)row;
    } catch (const cfg::TableError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json root;
    try {
        root = Tavol::Common::ParseTableText(std::string(FuzzSupport::Text(data, size)));
    } catch (const cfg::TableError&) {
        return 0;
    }
    Build<cfg::TbProp>(root);
    Build<cfg::TbDayReward>(root);
    Build<cfg::TbSpin>(root);
    Build<cfg::TbUnlockA>(root);
    Build<cfg::TbLevelDifficultyA>(root);
    Build<cfg::TbShopPurchasePackage>(root);
    Build<cfg::TbWinStreakPackage>(root);
    Build<cfg::TbNutsPassReward>(root);
    return 0;
}
