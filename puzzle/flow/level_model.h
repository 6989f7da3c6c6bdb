#pragma once
// LevelModel: everything the game knows about levels. It holds the loaded
// level set, the number of the level to play and the id it resolves to, how
// the current level was entered and the last one left, the statistics of the
// level being played (the level reports read them), a few per-day and
// per-week counters and the transient flags of a running level.
//
// The model lives in the game architecture for the whole run; commands,
// queries, panels and scene components borrow it. It decides nothing: the
// level flow and the playing screen say when values change. Its only rules are
// the two read caps (duration 600 s, today's time 86400 s), EffectiveStep
// raising IsUserHasOperation, and the resets.
//
// Stored values write through to the key-value store on every change under
// "LevelModel.<member>" (the entry type under "LevelModel.,mEnterGameType",
// comma included, as saved games have it). The start counts by level number
// and the prop uses of this level are JSON objects under the bare keys
// "EnterLevelDic" and "PropUseThisLevelDic", saved after every change.
// Time stamps are whole seconds of local wall-clock time. Frame loop only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/architecture.h"
#include "framework/bindable_property.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

// How a level was started.
enum class EnterGameType : int {
    Unknown = 0,
    FirstRound = 1,
    HallPlay = 2,
    GameReplay = 3,
    VictoryPlay = 4,
    FailReplay = 5,
    WrenchNotEnough = 6,
};

// How a level was left.
enum class ExitGameType : int { Unknown = 0, Win = 1, GameReplay = 2, FailHole = 3, FailMethod = 4, GoHome = 5 };

// An int-keyed count map that keeps insertion order, as its stored JSON does.
class IntCountMap {
public:
    // 0 when absent.
    int Get(int key) const;
    void Set(int key, int count);
    void Clear() { mEntries.clear(); }
    bool Empty() const { return mEntries.empty(); }
    const std::vector<std::pair<int, int>>& Entries() const { return mEntries; }

    // {"7":2,"3":1}: decimal member names, integer values, insertion order.
    std::string ToJson() const;
    // Members whose name is not a decimal integer or whose value is not an
    // integer are skipped (logged). nullopt when the text is not a JSON object.
    // `source` names the text in the reader's warnings.
    static std::optional<IntCountMap> FromJson(std::string_view text, std::string_view source = {});

private:
    std::vector<std::pair<int, int>> mEntries;
};

class LevelModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view DEFAULT_LEVEL_ID = "10001";
    static constexpr std::string_view kEnterLevelDicKey = "EnterLevelDic";
    static constexpr std::string_view kPropUseThisLevelDicKey = "PropUseThisLevelDic";
    static constexpr int64_t kLevelDurationReadCap = 600;
    static constexpr int64_t kTodayLevelTimeReadCap = 86400;

    // --- Level and entry ---
    GameMode GetGameMode() const { return static_cast<GameMode>(mGameMode.Value()); }
    void SetGameMode(GameMode mode) { mGameMode.Value(static_cast<int>(mode)); }
    EnterGameType GetEnterGameType() const { return static_cast<EnterGameType>(mEnterGameType.Value()); }
    void SetEnterGameType(EnterGameType type) { mEnterGameType.Value(static_cast<int>(type)); }
    ExitGameType GetExitGameType() const { return static_cast<ExitGameType>(mExitGameType.Value()); }
    void SetExitGameType(ExitGameType type) { mExitGameType.Value(static_cast<int>(type)); }
    std::string GetNowLevelId() const { return mNowLevelId.Value(); }
    void SetNowLevelId(const std::string& levelId) { mNowLevelId.Value(levelId); }
    // Number of the level to play, from 1; may stand one past the last level.
    int GetLevelNum() const { return mLevelNum.Value(); }
    void SetLevelNum(int levelNum) { mLevelNum.Value(levelNum); }
    // Told the new level number on every accepted change.
    Tavol::Framework::OnPropertyChangedEvent<int>& OnLevelNumChanged() { return mLevelNum.OnValueChanged; }

    // --- Counts over all time ---
    int GetTotalPlayCount() const { return mTotalPlayCount.Value(); }
    void SetTotalPlayCount(int count) { mTotalPlayCount.Value(count); }
    int GetTotalLevelPassCount() const { return mTotalLevelPassCount.Value(); }
    void SetTotalLevelPassCount(int count) { mTotalLevelPassCount.Value(count); }

    // --- The level being played (seconds) ---
    int64_t GetLevelStartTime() const { return mLevelStartTime.Value(); }
    void SetLevelStartTime(int64_t seconds) { mLevelStartTime.Value(seconds); }
    int64_t GetLevelEndTime() const { return mLevelEndTime.Value(); }
    void SetLevelEndTime(int64_t seconds) { mLevelEndTime.Value(seconds); }
    // Reads at most 600; the stored value may stand higher.
    int64_t GetLevelDuration() const;
    void SetLevelDuration(int64_t seconds) { mLevelDuration.Value(seconds); }
    // Reads at most 86400; the stored value may stand higher.
    int64_t GetTodayLevelTime() const;
    void SetTodayLevelTime(int64_t seconds) { mTodayLevelTime.Value(seconds); }
    // The stored value itself, for watchers (start-up's first-day milestones).
    Tavol::Framework::BindableProperty<int64_t>& TodayLevelTime() { return mTodayLevelTime; }
    // Screw moves started by taps; a value above 0 also sets IsUserHasOperation.
    int GetEffectiveStep() const { return mEffectiveStep.Value(); }
    void SetEffectiveStep(int steps);
    int GetGamePlayFailThisLevelCount() const { return mGamePlayFailThisLevelCount.Value(); }
    void SetGamePlayFailThisLevelCount(int count) { mGamePlayFailThisLevelCount.Value(count); }
    int GetHoleFailThisLevelCount() const { return mHoleFailThisLevelCount.Value(); }
    void SetHoleFailThisLevelCount(int count) { mHoleFailThisLevelCount.Value(count); }

    // --- Last-moment rescues ---
    int GetExtremeHandlingTimesSum() const { return mExtremeHandlingTimesSum.Value(); }
    void SetExtremeHandlingTimesSum(int count) { mExtremeHandlingTimesSum.Value(count); }
    int GetCurLevelExtremeHandlingTimesSum() const { return mCurExtremeHandlingTimesSum.Value(); }
    void SetCurLevelExtremeHandlingTimesSum(int count) { mCurExtremeHandlingTimesSum.Value(count); }
    int GetExtremeHandlingLevelWinSum() const { return mExtremeHandlingLevelWinSum.Value(); }
    void SetExtremeHandlingLevelWinSum(int count) { mExtremeHandlingLevelWinSum.Value(count); }
    int GetExtremeHandlingFailSum() const { return mExtremeHandlingFailSum.Value(); }
    void SetExtremeHandlingFailSum(int count) { mExtremeHandlingFailSum.Value(count); }

    // --- The level set (empty until the start-up loads it) ---
    const std::optional<GameLevelConfig>& GetBoardPuzzleGameLevelConfig() const { return mBoardPuzzleGameLevelConfig; }
    std::optional<GameLevelConfig>& GetBoardPuzzleGameLevelConfig() { return mBoardPuzzleGameLevelConfig; }
    void SetBoardPuzzleGameLevelConfig(GameLevelConfig config) { mBoardPuzzleGameLevelConfig = std::move(config); }

    // --- Start counts and prop uses ---
    int GetLevelEnterCount(int levelNum) const { return mEnterLevelDic.Get(levelNum); }
    void SetLevelEnterCount(int levelNum, int count);
    int GetPropUseThisLevelCount(int propId) const { return mPropUseThisLevelDic.Get(propId); }
    void SetPropUseThisLevelCount(int propId, int count);
    void ResetPropUseThisLevelCount();

    // --- Resets ---
    // The day rollover: today's play time, wins and fails back to 0.
    void ResetDataWhenNewDay();
    // The week rollover: this week's wins back to 0.
    void ResetDataWhenNewWeek();
    // At the start of every level: the per-level statistics and flags.
    void ResetLevelData();

    // --- Stored public counters ---
    Tavol::Framework::StoredIntProperty TodayGameVictoryCount{"LevelModel.TodayGameVictoryCount", 0};
    Tavol::Framework::StoredIntProperty TodayGameFailCount{"LevelModel.TodayGameFailCount", 0};
    // Wins this week (+1 on every win), for the weekly features.
    Tavol::Framework::StoredIntProperty WeekGameVictoryCount{"LevelModel.WeekGameVictoryCount", 0};
    Tavol::Framework::StoredIntProperty GameDDWinStreakCount{"LevelModel.GameDDWinStreakCount", 0};
    Tavol::Framework::StoredIntProperty GameDDFailStreakCount{"LevelModel.GameDDFailStreakCount", 0};

    // --- In memory only ---
    Tavol::Framework::BindableProperty<bool> IsUserHasOperation{false};
    int MaxOccupiedHoleCount = 0;
    int LastTwoFreeHoleGapTimeMin = 60000;  // milliseconds
    int LastTwoFreeHoleGapTimeMax = 0;      // milliseconds, at most 60000
    int64_t LastTwoFreeHoleGapTimeStamp = 0;  // Unix milliseconds
    bool IsGameVictory = false;
    Tavol::Framework::BindableProperty<int> OpenPanelCountInGamingPanel{0};
    bool IsHallNeedShowOpenAnim = false;
    bool IsShowChainToken = false;
    std::vector<std::string> DebugChainTokenUnderHoleList;

protected:
    void OnInit() override;

private:
    StorageUtility& Storage();
    IntCountMap LoadCountMap(std::string_view key);
    void SaveCountMap(std::string_view key, const IntCountMap& map);

    // Declared in the order they are built.
    Tavol::Framework::StoredIntProperty mGameMode{"LevelModel.mGameMode", 0};
    Tavol::Framework::StoredIntProperty mEnterGameType{"LevelModel.,mEnterGameType", 2};
    Tavol::Framework::StoredIntProperty mExitGameType{"LevelModel.mExitGameType", 5};
    Tavol::Framework::StoredStringProperty mNowLevelId{"LevelModel.mNowLevelId", std::string(DEFAULT_LEVEL_ID)};
    Tavol::Framework::StoredIntProperty mLevelNum{"LevelModel.mLevelNum", 1};
    Tavol::Framework::StoredIntProperty mTotalPlayCount{"LevelModel.mTotalPlayCount", 0};
    Tavol::Framework::StoredIntProperty mTotalLevelPassCount{"LevelModel.mTotalLevelPassCount", 0};
    Tavol::Framework::StoredLongProperty mLevelStartTime{"LevelModel.mLevelStartTime", 0};
    Tavol::Framework::StoredLongProperty mLevelEndTime{"LevelModel.mLevelEndTime", 0};
    Tavol::Framework::StoredLongProperty mLevelDuration{"LevelModel.mLevelDuration", 0};
    Tavol::Framework::StoredBindableLongProperty mTodayLevelTime{"LevelModel.mTodayLevelTime", 0};
    Tavol::Framework::StoredIntProperty mEffectiveStep{"LevelModel.mEffectiveStep", 0};
    Tavol::Framework::StoredIntProperty mGamePlayFailThisLevelCount{"LevelModel.mGamePlayFailThisLevelCount", 0};
    Tavol::Framework::StoredIntProperty mHoleFailThisLevelCount{"LevelModel.mHoleFailThisLevelCount", 0};
    Tavol::Framework::StoredBindableIntProperty mExtremeHandlingTimesSum{"LevelModel.mExtremeHandlingTimesSum", 0};
    Tavol::Framework::StoredBindableIntProperty mCurExtremeHandlingTimesSum{"LevelModel.mCurExtremeHandlingTimesSum", 0};
    Tavol::Framework::StoredBindableIntProperty mExtremeHandlingLevelWinSum{"LevelModel.mExtremeHandlingLevelWinSum", 0};
    Tavol::Framework::StoredBindableIntProperty mExtremeHandlingFailSum{"LevelModel.mExtremeHandlingFailSum", 0};

    IntCountMap mEnterLevelDic;
    IntCountMap mPropUseThisLevelDic;
    std::optional<GameLevelConfig> mBoardPuzzleGameLevelConfig;
    StorageUtility mOwnStorage;  // when the architecture has none registered
};

}  // namespace Tavol::Common
