#pragma once
// The root of the 30 design tables. Built once, in the fixed order below, from
// a loader that turns a table's file name into its parsed JSON; afterwards one
// table at a time can be replaced by Reload. The accessors hand out shared
// pointers, so a caller that keeps a table (or a list taken from it) keeps
// reading the rows it started with even after that table is replaced. Code
// that walks a table and might trigger a reload on the way keeps its own copy
// of the shared pointer for the walk.
#include "config/table.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cfg {

// From a file name (first build) or a JSON text (reload) to the parsed root.
// Throws TableError when the text is not JSON.
using TableLoader = std::function<nlohmann::json(const std::string&)>;

class Tables {
public:
    // Builds every table from loader(file name), in list order, then ResolveRef.
    explicit Tables(const TableLoader& loader);
    // As above; a table whose text from `loader` does not build is logged and
    // built from `fallback` instead. A failure of the fallback propagates.
    Tables(const TableLoader& loader, const TableLoader& fallback);

    // The 30 file names in build order (also the names Reload accepts).
    static const std::array<std::string_view, 30>& FileNames();

    // Replaces the table whose file name is exactly tableName by one built from
    // loader(jsonStr). On failure the table in use stays and TableError
    // (Argument) is thrown, nested over the cause. An unknown name does nothing.
    void Reload(const TableLoader& loader, const std::string& tableName, const std::string& jsonStr);

    // No record refers to another table; kept so the build order stays the
    // generated one: build everything, then resolve.
    void ResolveRef() const;

    // The family member of a player group (1 to 12); nullptr for any other group.
    std::shared_ptr<const UnlockTable> UnlockTableOfGroup(int group) const;
    std::shared_ptr<const LevelDifficultyTable> LevelDifficultyTableOfGroup(int group) const;

    const std::shared_ptr<const cfg::TbProp>& TbProp() const { return mTbProp; }
    const std::shared_ptr<const cfg::TbDayReward>& TbDayReward() const { return mTbDayReward; }
    const std::shared_ptr<const cfg::TbSpin>& TbSpin() const { return mTbSpin; }
    const std::shared_ptr<const cfg::TbUnlockA>& TbUnlockA() const { return mTbUnlockA; }
    const std::shared_ptr<const cfg::TbUnlockB>& TbUnlockB() const { return mTbUnlockB; }
    const std::shared_ptr<const cfg::TbUnlockC>& TbUnlockC() const { return mTbUnlockC; }
    const std::shared_ptr<const cfg::TbUnlockD>& TbUnlockD() const { return mTbUnlockD; }
    const std::shared_ptr<const cfg::TbUnlock5>& TbUnlock5() const { return mTbUnlock5; }
    const std::shared_ptr<const cfg::TbUnlock6>& TbUnlock6() const { return mTbUnlock6; }
    const std::shared_ptr<const cfg::TbUnlock7>& TbUnlock7() const { return mTbUnlock7; }
    const std::shared_ptr<const cfg::TbUnlock8>& TbUnlock8() const { return mTbUnlock8; }
    const std::shared_ptr<const cfg::TbUnlock9>& TbUnlock9() const { return mTbUnlock9; }
    const std::shared_ptr<const cfg::TbUnlock10>& TbUnlock10() const { return mTbUnlock10; }
    const std::shared_ptr<const cfg::TbUnlock11>& TbUnlock11() const { return mTbUnlock11; }
    const std::shared_ptr<const cfg::TbUnlock12>& TbUnlock12() const { return mTbUnlock12; }
    const std::shared_ptr<const cfg::TbLevelDifficultyA>& TbLevelDifficultyA() const { return mTbLevelDifficultyA; }
    const std::shared_ptr<const cfg::TbLevelDifficultyB>& TbLevelDifficultyB() const { return mTbLevelDifficultyB; }
    const std::shared_ptr<const cfg::TbLevelDifficultyC>& TbLevelDifficultyC() const { return mTbLevelDifficultyC; }
    const std::shared_ptr<const cfg::TbLevelDifficultyD>& TbLevelDifficultyD() const { return mTbLevelDifficultyD; }
    const std::shared_ptr<const cfg::TbLevelDifficulty5>& TbLevelDifficulty5() const { return mTbLevelDifficulty5; }
    const std::shared_ptr<const cfg::TbLevelDifficulty6>& TbLevelDifficulty6() const { return mTbLevelDifficulty6; }
    const std::shared_ptr<const cfg::TbLevelDifficulty7>& TbLevelDifficulty7() const { return mTbLevelDifficulty7; }
    const std::shared_ptr<const cfg::TbLevelDifficulty8>& TbLevelDifficulty8() const { return mTbLevelDifficulty8; }
    const std::shared_ptr<const cfg::TbLevelDifficulty9>& TbLevelDifficulty9() const { return mTbLevelDifficulty9; }
    const std::shared_ptr<const cfg::TbLevelDifficulty10>& TbLevelDifficulty10() const { return mTbLevelDifficulty10; }
    const std::shared_ptr<const cfg::TbLevelDifficulty11>& TbLevelDifficulty11() const { return mTbLevelDifficulty11; }
    const std::shared_ptr<const cfg::TbLevelDifficulty12>& TbLevelDifficulty12() const { return mTbLevelDifficulty12; }
    const std::shared_ptr<const cfg::TbShopPurchasePackage>& TbShopPurchasePackage() const {
        return mTbShopPurchasePackage;
    }
    const std::shared_ptr<const cfg::TbWinStreakPackage>& TbWinStreakPackage() const { return mTbWinStreakPackage; }
    const std::shared_ptr<const cfg::TbNutsPassReward>& TbNutsPassReward() const { return mTbNutsPassReward; }

private:
    struct Slot;
    static const std::array<Slot, 30>& Slots();
    template <typename T, std::shared_ptr<const T> Tables::*Member>
    static void BuildInto(Tables& tables, const nlohmann::json& root);
    void Build(const TableLoader& loader, const TableLoader* fallback);

    std::shared_ptr<const cfg::TbProp> mTbProp;
    std::shared_ptr<const cfg::TbDayReward> mTbDayReward;
    std::shared_ptr<const cfg::TbSpin> mTbSpin;
    std::shared_ptr<const cfg::TbUnlockA> mTbUnlockA;
    std::shared_ptr<const cfg::TbUnlockB> mTbUnlockB;
    std::shared_ptr<const cfg::TbUnlockC> mTbUnlockC;
    std::shared_ptr<const cfg::TbUnlockD> mTbUnlockD;
    std::shared_ptr<const cfg::TbUnlock5> mTbUnlock5;
    std::shared_ptr<const cfg::TbUnlock6> mTbUnlock6;
    std::shared_ptr<const cfg::TbUnlock7> mTbUnlock7;
    std::shared_ptr<const cfg::TbUnlock8> mTbUnlock8;
    std::shared_ptr<const cfg::TbUnlock9> mTbUnlock9;
    std::shared_ptr<const cfg::TbUnlock10> mTbUnlock10;
    std::shared_ptr<const cfg::TbUnlock11> mTbUnlock11;
    std::shared_ptr<const cfg::TbUnlock12> mTbUnlock12;
    std::shared_ptr<const cfg::TbLevelDifficultyA> mTbLevelDifficultyA;
    std::shared_ptr<const cfg::TbLevelDifficultyB> mTbLevelDifficultyB;
    std::shared_ptr<const cfg::TbLevelDifficultyC> mTbLevelDifficultyC;
    std::shared_ptr<const cfg::TbLevelDifficultyD> mTbLevelDifficultyD;
    std::shared_ptr<const cfg::TbLevelDifficulty5> mTbLevelDifficulty5;
    std::shared_ptr<const cfg::TbLevelDifficulty6> mTbLevelDifficulty6;
    std::shared_ptr<const cfg::TbLevelDifficulty7> mTbLevelDifficulty7;
    std::shared_ptr<const cfg::TbLevelDifficulty8> mTbLevelDifficulty8;
    std::shared_ptr<const cfg::TbLevelDifficulty9> mTbLevelDifficulty9;
    std::shared_ptr<const cfg::TbLevelDifficulty10> mTbLevelDifficulty10;
    std::shared_ptr<const cfg::TbLevelDifficulty11> mTbLevelDifficulty11;
    std::shared_ptr<const cfg::TbLevelDifficulty12> mTbLevelDifficulty12;
    std::shared_ptr<const cfg::TbShopPurchasePackage> mTbShopPurchasePackage;
    std::shared_ptr<const cfg::TbWinStreakPackage> mTbWinStreakPackage;
    std::shared_ptr<const cfg::TbNutsPassReward> mTbNutsPassReward;
};

}  // namespace cfg
