#pragma once
// A small architecture with the puzzle's three models, a fresh in-memory
// key-value store, a stepped clock, a player profile the test sets, a plan
// table the test writes, and a recorder of the events sent on the bus.
//
// Start() registers the utilities and the models and runs their OnInit, as
// the game's first access does; a test seeds the store before it.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/table_mgr.h"
#include "engine/platform/clock.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "tests/support/test_architecture.h"

namespace PuzzleTest {


// One plan row; the fields the tests vary, the rest 0.
struct PlanRowFields {
    int levelNum = 0;
    int levelId = 0;
    int difficulty = 0;
    int isFixLevel = 0;
    int ddType = 1;
    int addDdAfterVic = 0;
    int winStreakCount = 0;
    int addDdAfterWinStreak = 0;
    int failStreakCount = 0;
    int minusDdAfterFailStreak = 0;
};

// Rows 1..count playing ids 10001.., normal type, taking part in nothing.
inline std::vector<PlanRowFields> SimplePlan(int count) {
    std::vector<PlanRowFields> rows;
    for (int n = 1; n <= count; ++n) rows.push_back({n, 10000 + n});
    return rows;
}

// A level set holding exactly the given ids (empty levels, one free hole).
inline Tavol::Common::GameLevelConfig LevelSetWithIds(const std::vector<int>& ids) {
    Tavol::Common::GameLevelConfig config;
    for (int id : ids) {
        Tavol::Common::GameChildLevelData level;
        level.limitTime = id;  // tells the levels apart in the tests
        config.Set(std::to_string(id), level);
    }
    return config;
}

inline std::vector<int> IdRun(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

class PuzzleModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetPrefs(nullptr);
        Engine::SetClock(&mClock);
        mProfile = std::make_shared<Tavol::Common::PuzzlePlayerProfile>();
        mProfile->userGroupIndex = [this] { return group; };
        mProfile->dayCount = [this] { return dayCount; };
        mProfile->launchGameNum = [this] { return launchGameNum; };
        mProfile->boardPuzzleCommonConfig = [this] { return boardSettings; };
        SetPlan(SimplePlan(10));
    }
    void TearDown() override {
        Tavol::Framework::Timer::RemoveAll();
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        Engine::SetClock(nullptr);
        Engine::SetPrefs(nullptr);
    }

    // Group 1's plan table (every other table as built in).
    void SetPlan(const std::vector<PlanRowFields>& rows) {
        nlohmann::json table = nlohmann::json::array();
        for (const PlanRowFields& r : rows) {
            table.push_back({{"level_num", r.levelNum},
                             {"level_id", r.levelId},
                             {"difficulty", r.difficulty},
                             {"is_fix_level", r.isFixLevel},
                             {"dd_type", r.ddType},
                             {"add_dd_after_vic", r.addDdAfterVic},
                             {"win_streak_count", r.winStreakCount},
                             {"add_dd_after_win_streak", r.addDdAfterWinStreak},
                             {"fail_streak_count", r.failStreakCount},
                             {"minus_dd_after_fail_streak", r.minusDdAfterFailStreak}});
        }
        const std::string text = table.dump();
        Tavol::Common::TableTextSource source;
        source.builtin = [text](const std::string& file) {
            return file == "tbleveldifficultya" ? text : Tavol::Common::ReadBuiltinTableText(file);
        };
        Tavol::Common::TableMgr::SetTextSource(std::move(source));
    }

    Tavol::Framework::IArchitecture& Start() {
        // The game data model makes its timers once per run; a new run here
        // starts from an empty timer kit.
        Tavol::Framework::Timer::RemoveAll();
        mArchitecture = std::make_unique<Tavol::Testing::TestArchitecture>(
            [profile = mProfile](Tavol::Testing::TestArchitecture& a) { Tavol::Testing::RegisterPuzzleModels(a, profile); });
        mArchitecture->Start();
        return *mArchitecture;
    }
    Tavol::Framework::IArchitecture& Arch() { return *mArchitecture; }
    Tavol::Common::LevelModel& Level() { return *mArchitecture->GetModel<Tavol::Common::LevelModel>(); }
    Tavol::Common::GameDataModel& Data() { return *mArchitecture->GetModel<Tavol::Common::GameDataModel>(); }
    Tavol::Common::DynamicDiffModel& Diff() { return *mArchitecture->GetModel<Tavol::Common::DynamicDiffModel>(); }

    // Records every event of type T sent from now on.
    template <typename T>
    std::shared_ptr<std::vector<T>> Record() {
        auto events = std::make_shared<std::vector<T>>();
        mHandles.push_back(mArchitecture->RegisterEvent<T>([events](const T& e) { events->push_back(e); }));
        return events;
    }

    int group = 1;
    int dayCount = 1;
    int launchGameNum = 1;
    std::shared_ptr<const Tavol::Common::BoardPuzzleCommonConfig> boardSettings;
    Engine::ManualClock mClock;

private:
    std::shared_ptr<Tavol::Common::PuzzlePlayerProfile> mProfile;
    std::unique_ptr<Tavol::Testing::TestArchitecture> mArchitecture;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
};

}  // namespace PuzzleTest
