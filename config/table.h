#pragma once
// The design tables: each holds the rows of one record kind in file order and
// by key. A table is built whole from a JSON array or not at all (TableError),
// never changes afterwards, and owns its rows; the rows are shared, so a list
// or map handed out keeps its rows alive for as long as the caller holds the
// table (a reload replaces the table object, it never edits one).
#include "config/ordered_map.h"
#include "config/records.h"
#include "config/table_error.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace cfg {

class Tables;

template <typename Record>
class Table {
public:
    using RecordPtr = std::shared_ptr<const Record>;
    using List = std::vector<RecordPtr>;
    using Map = OrderedMap<int32_t, RecordPtr>;  // walks in file order

    // Builds from the root of a table file: an array of row objects with unique keys.
    Table(const nlohmann::json& root, std::string_view fileName) : mFileName(fileName) {
        if (!root.is_array()) Fail(TableError::Kind::Serialization, "the file is not a JSON array");
        mDataList.reserve(root.size());
        mDataMap.Reserve(root.size());
        int row = 0;
        for (const nlohmann::json& node : root) {
            if (!node.is_object()) Fail(TableError::Kind::Serialization, RowText(row) + " is not a JSON object");
            RecordPtr record;
            try {
                record = std::make_shared<const Record>(node);
            } catch (const TableError& e) {
                Fail(e.GetKind(), RowText(row) + ": " + e.what());
            }
            int32_t key = KeyOf(*record);
            if (!mDataMap.Insert(key, record))
                Fail(TableError::Kind::Argument, RowText(row) + ": key " + std::to_string(key) + " is already in the table");
            mDataList.push_back(std::move(record));
            ++row;
        }
    }
    virtual ~Table() = default;

    const std::string& FileName() const { return mFileName; }
    // The live list and map; both hold the same rows, in file order.
    const List& DataList() const { return mDataList; }
    const Map& DataMap() const { return mDataMap; }

    // The row under key; an absent key throws TableError (KeyNotFound).
    const Record& Get(int32_t key) const {
        if (const RecordPtr* found = mDataMap.Find(key)) return **found;
        Fail(TableError::Kind::KeyNotFound, "no row with key " + std::to_string(key));
    }
    const Record& operator[](int32_t key) const { return Get(key); }
    // The row under key, or nullptr.
    const Record* GetOrDefault(int32_t key) const {
        const RecordPtr* found = mDataMap.Find(key);
        return found ? found->get() : nullptr;
    }

    void ResolveRef(const Tables& tables) const {
        for (const RecordPtr& record : mDataList) record->ResolveRef(tables);
    }

private:
    static int32_t KeyOf(const Record& r) {
        if constexpr (requires { r.Id; }) return r.Id;
        else if constexpr (requires { r.LevelNum; }) return r.LevelNum;
        else if constexpr (requires { r.PassLevel; }) return r.PassLevel;
        else return r.Key;
    }
    static std::string RowText(int row) { return "row " + std::to_string(row); }
    [[noreturn]] void Fail(TableError::Kind kind, const std::string& message) const {
        throw TableError(kind, mFileName + ": " + message);
    }

    std::string mFileName;
    List mDataList;
    Map mDataMap;
};

// One class per table; the members of a family behave alike but are distinct
// types, as each is a separate property of the root.
#define TAVOL_CFG_TABLE(ClassName, RecordKind, File)                                   \
    class ClassName final : public Table<RecordKind> {                               \
    public:                                                                          \
        static constexpr std::string_view kFileName = File;                          \
        explicit ClassName(const nlohmann::json& root) : Table(root, kFileName) {}   \
    };

TAVOL_CFG_TABLE(TbProp, Prop, "tbprop")
TAVOL_CFG_TABLE(TbDayReward, DayReward, "tbdayreward")
TAVOL_CFG_TABLE(TbSpin, Spin, "tbspin")
TAVOL_CFG_TABLE(TbUnlockA, TbUnlock, "tbunlocka")
TAVOL_CFG_TABLE(TbUnlockB, TbUnlock, "tbunlockb")
TAVOL_CFG_TABLE(TbUnlockC, TbUnlock, "tbunlockc")
TAVOL_CFG_TABLE(TbUnlockD, TbUnlock, "tbunlockd")
TAVOL_CFG_TABLE(TbUnlock5, TbUnlock, "tbunlock5")
TAVOL_CFG_TABLE(TbUnlock6, TbUnlock, "tbunlock6")
TAVOL_CFG_TABLE(TbUnlock7, TbUnlock, "tbunlock7")
TAVOL_CFG_TABLE(TbUnlock8, TbUnlock, "tbunlock8")
TAVOL_CFG_TABLE(TbUnlock9, TbUnlock, "tbunlock9")
TAVOL_CFG_TABLE(TbUnlock10, TbUnlock, "tbunlock10")
TAVOL_CFG_TABLE(TbUnlock11, TbUnlock, "tbunlock11")
TAVOL_CFG_TABLE(TbUnlock12, TbUnlock, "tbunlock12")
TAVOL_CFG_TABLE(TbLevelDifficultyA, LevelDifficulty, "tbleveldifficultya")
TAVOL_CFG_TABLE(TbLevelDifficultyB, LevelDifficulty, "tbleveldifficultyb")
TAVOL_CFG_TABLE(TbLevelDifficultyC, LevelDifficulty, "tbleveldifficultyc")
TAVOL_CFG_TABLE(TbLevelDifficultyD, LevelDifficulty, "tbleveldifficultyd")
TAVOL_CFG_TABLE(TbLevelDifficulty5, LevelDifficulty, "tbleveldifficulty5")
TAVOL_CFG_TABLE(TbLevelDifficulty6, LevelDifficulty, "tbleveldifficulty6")
TAVOL_CFG_TABLE(TbLevelDifficulty7, LevelDifficulty, "tbleveldifficulty7")
TAVOL_CFG_TABLE(TbLevelDifficulty8, LevelDifficulty, "tbleveldifficulty8")
TAVOL_CFG_TABLE(TbLevelDifficulty9, LevelDifficulty, "tbleveldifficulty9")
TAVOL_CFG_TABLE(TbLevelDifficulty10, LevelDifficulty, "tbleveldifficulty10")
TAVOL_CFG_TABLE(TbLevelDifficulty11, LevelDifficulty, "tbleveldifficulty11")
TAVOL_CFG_TABLE(TbLevelDifficulty12, LevelDifficulty, "tbleveldifficulty12")
TAVOL_CFG_TABLE(TbShopPurchasePackage, ShopPurchasePackage, "tbshoppurchasepackage")
TAVOL_CFG_TABLE(TbWinStreakPackage, WinStreakPackage, "tbwinstreakpackage")
TAVOL_CFG_TABLE(TbNutsPassReward, NutsPassReward, "tbnutspassreward")

#undef TAVOL_CFG_TABLE

// The family member of a player group: the base type all twelve share.
using UnlockTable = Table<TbUnlock>;
using LevelDifficultyTable = Table<LevelDifficulty>;

}  // namespace cfg
