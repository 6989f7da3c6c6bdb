/*
 * Drives all 30 tables from one list of slots, each pairing a file name with the functions that
 * build and resolve one member. Build walks the list, turns to the fallback where a table fails,
 * and resolves after the walk; Reload finds one slot by name and rebuilds just that member. A
 * rebuild puts a new object behind the member's shared pointer, so copies of the old pointer still
 * reach the old rows.
 */
#include "config/tables.h"

#include "framework/log_utils.h"

#include <exception>

using Tavol::Framework::LogUtils;

namespace cfg {

struct Tables::Slot {
    std::string_view file;
    void (*build)(Tables&, const nlohmann::json&);
    void (*resolve)(const Tables&);
};

// Taking the member as a template argument gives each table its own function under one signature,
// so Slot can hold it as a plain function pointer.
template <typename T, std::shared_ptr<const T> Tables::*Member>
void Tables::BuildInto(Tables& tables, const nlohmann::json& root) {
    // Assigned only once the whole table has built, so a failure leaves the
    // table in use untouched.
    tables.*Member = std::make_shared<const T>(root);
}

const std::array<Tables::Slot, 30>& Tables::Slots() {
// The cfg:: prefix is needed because inside Tables the accessor of the same name hides the class.
// For TbProp the slot holds "tbprop", a build into mTbProp and a resolve of it.
#define TAVOL_CFG_SLOT(Name)                                                        \
    Slot {                                                                          \
        cfg::Name::kFileName, &Tables::BuildInto<cfg::Name, &Tables::m##Name>,      \
            [](const Tables& t) { t.m##Name->ResolveRef(t); }                       \
    }
    // The order here is the build order. An entry too many does not compile, but one too few does
    // and leaves the last slot with null functions, so change the count together with the list.
    static const std::array<Slot, 30> slots = {
        TAVOL_CFG_SLOT(TbProp),
        TAVOL_CFG_SLOT(TbDayReward),
        TAVOL_CFG_SLOT(TbSpin),
        TAVOL_CFG_SLOT(TbUnlockA),
        TAVOL_CFG_SLOT(TbUnlockB),
        TAVOL_CFG_SLOT(TbUnlockC),
        TAVOL_CFG_SLOT(TbUnlockD),
        TAVOL_CFG_SLOT(TbUnlock5),
        TAVOL_CFG_SLOT(TbUnlock6),
        TAVOL_CFG_SLOT(TbUnlock7),
        TAVOL_CFG_SLOT(TbUnlock8),
        TAVOL_CFG_SLOT(TbUnlock9),
        TAVOL_CFG_SLOT(TbUnlock10),
        TAVOL_CFG_SLOT(TbUnlock11),
        TAVOL_CFG_SLOT(TbUnlock12),
        TAVOL_CFG_SLOT(TbLevelDifficultyA),
        TAVOL_CFG_SLOT(TbLevelDifficultyB),
        TAVOL_CFG_SLOT(TbLevelDifficultyC),
        TAVOL_CFG_SLOT(TbLevelDifficultyD),
        TAVOL_CFG_SLOT(TbLevelDifficulty5),
        TAVOL_CFG_SLOT(TbLevelDifficulty6),
        TAVOL_CFG_SLOT(TbLevelDifficulty7),
        TAVOL_CFG_SLOT(TbLevelDifficulty8),
        TAVOL_CFG_SLOT(TbLevelDifficulty9),
        TAVOL_CFG_SLOT(TbLevelDifficulty10),
        TAVOL_CFG_SLOT(TbLevelDifficulty11),
        TAVOL_CFG_SLOT(TbLevelDifficulty12),
        TAVOL_CFG_SLOT(TbShopPurchasePackage),
        TAVOL_CFG_SLOT(TbWinStreakPackage),
        TAVOL_CFG_SLOT(TbNutsPassReward),
    };
#undef TAVOL_CFG_SLOT
    return slots;
}

const std::array<std::string_view, 30>& Tables::FileNames() {
    static const std::array<std::string_view, 30> names = [] {
        std::array<std::string_view, 30> result{};
        for (size_t i = 0; i < result.size(); ++i) result[i] = Slots()[i].file;
        return result;
    }();
    return names;
}

Tables::Tables(const TableLoader& loader) { Build(loader, nullptr); }

Tables::Tables(const TableLoader& loader, const TableLoader& fallback) { Build(loader, &fallback); }

void Tables::Build(const TableLoader& loader, const TableLoader* fallback) {
    for (const Slot& slot : Slots()) {
        std::string file(slot.file);
        try {
            // Loading and building share the try, so a TableError from either leads to the
            // fallback; other exceptions pass through.
            slot.build(*this, loader(file));
        } catch (const TableError& e) {
            if (!fallback) throw;
            // When the first text was already the fallback's, this fails the
            // same way and that error goes to the caller.
            std::string cause = e.what();
            slot.build(*this, (*fallback)(file));
            // Reached only once the fallback copy has built.
            LogUtils::LogError("[cfg.Tables] the preferred copy of " + file + " is not a valid table (" + cause +
                               "); built it from its built-in copy instead");
        }
    }
    // Resolving dereferences every member, and each is null until its slot is built, so this waits
    // for the whole walk.
    ResolveRef();
}

void Tables::ResolveRef() const {
    for (const Slot& slot : Slots()) slot.resolve(*this);
}

void Tables::Reload(const TableLoader& loader, const std::string& tableName, const std::string& jsonStr) {
    for (const Slot& slot : Slots()) {
        // The match is exact: "tbprop" is found, "TbProp" is not, and without a match the loader
        // is never called.
        if (slot.file != tableName) continue;
        try {
            slot.build(*this, loader(jsonStr));
        } catch (const TableError&) {
            // Has to run inside the handler, where the current exception can be captured as the
            // cause; std::rethrow_if_nested brings it back.
            std::throw_with_nested(TableError(
                TableError::Kind::Argument,
                "[cfg.Tables] Reload Fail tableName : " + tableName + " jsonStr : " + jsonStr));
        }
        return;
    }
}

// Groups 1 to 4 are the tables A to D, 5 to 12 those of the same number; 0 or 13 gives a null the
// caller must check. The pointer is returned by value, so it keeps its table alive across a
// Reload.
std::shared_ptr<const UnlockTable> Tables::UnlockTableOfGroup(int group) const {
    switch (group) {
        case 1: return mTbUnlockA;
        case 2: return mTbUnlockB;
        case 3: return mTbUnlockC;
        case 4: return mTbUnlockD;
        case 5: return mTbUnlock5;
        case 6: return mTbUnlock6;
        case 7: return mTbUnlock7;
        case 8: return mTbUnlock8;
        case 9: return mTbUnlock9;
        case 10: return mTbUnlock10;
        case 11: return mTbUnlock11;
        case 12: return mTbUnlock12;
        default: return nullptr;
    }
}

// Uses the same group numbering as UnlockTableOfGroup, so a new group needs a case in both.
std::shared_ptr<const LevelDifficultyTable> Tables::LevelDifficultyTableOfGroup(int group) const {
    switch (group) {
        case 1: return mTbLevelDifficultyA;
        case 2: return mTbLevelDifficultyB;
        case 3: return mTbLevelDifficultyC;
        case 4: return mTbLevelDifficultyD;
        case 5: return mTbLevelDifficulty5;
        case 6: return mTbLevelDifficulty6;
        case 7: return mTbLevelDifficulty7;
        case 8: return mTbLevelDifficulty8;
        case 9: return mTbLevelDifficulty9;
        case 10: return mTbLevelDifficulty10;
        case 11: return mTbLevelDifficulty11;
        case 12: return mTbLevelDifficulty12;
        default: return nullptr;
    }
}

}  // namespace cfg
