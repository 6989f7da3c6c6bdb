#pragma once
// GameDataModel: the player's inventory (coins, hearts, the three in-level
// props, unlimited-heart time, wrench tokens), the stored clocks of the heart
// and free-reward timers, and a few in-level flags.
//
// Every prop count has a stored part and a pending part. Counter widgets show
// the stored part; a reward that flies to its counter is added to the pending
// part first and moved into the stored part when its icons arrive, so the
// counter does not jump early. Game logic always reads the total. Neither part
// ever goes below 0.
//
// Each part is kept under its own key ("GameDataModel.1001",
// "GameDataModel.1001_catch") and, as the durable record read first at start,
// as a whole map under "GameDataModel.propDic" / "GameDataModel.propCatchDic":
// {"1001":{"Value":200},...}. Grants and spends go through the inventory
// commands (inventory_commands.h), which also report every change.
//
// The model lives in the game architecture for the whole run and is
// initialised after the design tables can be read. Frame loop only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/architecture.h"
#include "framework/bindable_property.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"
#include "framework/timer.h"

namespace Tavol::Common {

// Prop ids; the prop table has one row per id.
struct PropID {
    static constexpr int CoinId = 1001;
    static constexpr int HeartId = 1002;
    static constexpr int HoleId = 1003;
    static constexpr int HammerId = 1004;
    static constexpr int ToolboxId = 1005;
    static constexpr int NoLimitHeart = 1006;  // units of unlimited-heart time
    static constexpr int WrenchToken = 1007;
};

// Why a prop was granted.
enum class PropProduceType : int {
    Unknown = 0,
    GameVictoryNormal = 1,
    GameVictoryMulti = 2,
    ShopBuy = 3,
    ShopRewardAd = 4,
    DayRewardNormal = 5,
    DayRewardMulti = 6,
    Spin = 7,
    GamingCoinBuy = 8,
    GamingVideoBuy = 9,
    GamingPropUnlock = 10,
    NewbiePackBuy = 11,
    NutsTreasureFree = 12,
    NutsTreasureBuy = 13,
    WinStreak = 14,
    NutsPass = 15,
    FreePack = 16,
};

// Why a prop was spent.
enum class PropConsumeType : int {
    Unknown = 0,
    GamingUseHole = 1,
    GamingUseHammer = 2,
    GamingUseToolbox = 3,
    GamingHoleLack = 4,
    GamingFail = 5,
    HeartLack = 6,
    Replay = 7,
    GiveUp = 8,
    RefitTruck = 9,
};

// The five recovery timers.
enum class TimerType : int {
    HeartRecovery = 1,
    FreeCoinRecovery = 2,
    FreeHeartRecovery = 3,
    NoLimitHeart = 4,
    FreeSpinRecovery = 5,
};

class GameDataModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view kPropDicKey = "GameDataModel.propDic";
    static constexpr std::string_view kPropCatchDicKey = "GameDataModel.propCatchDic";
    static constexpr std::string_view NailMovingTimer = "NailMovingTimer";

    GameDataModel();

    // --- Counts ---
    // Stored plus pending. An id without a stored part logs
    // "propDic !containsKey: <id>" and answers 0.
    int GetPropCount(int propId) const;
    // The stored part, for widgets that follow a count; nullptr (logged) for an unknown id.
    Tavol::Framework::StoredIntProperty* GetPropIntProperty(int propId);
    // The stored part alone; 0 for an unknown id.
    int GetStoredPropCount(int propId) const;
    // The pending part alone; 0 when the id has none.
    int GetPropCatchCount(int propId) const;
    // Sets the stored part (a negative count is stored as 0, logged) and saves the map.
    void SavePropCount(int propId, int count);
    // Adds to the pending part (never below 0, logged) and saves the map.
    void SavePropCatchCount(int propId, int changeCount);
    // Moves the pending part into the stored part.
    void FlushPropCatchData(int propId);
    // FlushPropCatchData of every prop, in map order.
    void FlushAllPropCatchData();
    // Prop id -> total, every prop in map order.
    std::vector<std::pair<int, int>> GetAllPropCountDic() const;
    // Prop ids in map order.
    std::vector<int> PropIds() const;

    // --- Recovery clocks (seconds of local wall-clock time) ---
    Tavol::Framework::StoredLongProperty heartRecoveryStartTime;
    Tavol::Framework::StoredLongProperty heartNextTime{"GameDataModel.heartNextTime", -1};
    Tavol::Framework::StoredLongProperty noLimitHeartStartTime;
    Tavol::Framework::StoredLongProperty noLimitHeartNextTime{"GameDataModel.noLimitHeartNextTime", 0};
    Tavol::Framework::StoredLongProperty noLimitHeartEndTime{"GameDataModel.noLimitHeartEndTime", 0};
    Tavol::Framework::StoredLongProperty freeCoinCountRecoveryStartTime;
    Tavol::Framework::StoredLongProperty freeCoinCountNextTime{"GameDataModel.freeCoinCountNextTime", -1};
    Tavol::Framework::StoredLongProperty freeSpinCountRecoveryStartTime;
    Tavol::Framework::StoredLongProperty freeSpinCountNextTime{"GameDataModel.freeSpinCountNextTime", -1};
    Tavol::Framework::StoredLongProperty freeHeartCountRecoveryStartTime;
    Tavol::Framework::StoredLongProperty freeHeartCountNextTime{"GameDataModel.freeHeartCountNextTime", -1};

    // Mirrors of the next-time values for the UI, following every change.
    Tavol::Framework::BindableProperty<int64_t> displayNoLimitHeartNextTime;
    Tavol::Framework::BindableProperty<int64_t> displayFreeCoinCountNextTime;
    Tavol::Framework::BindableProperty<int64_t> displayFreeSpinCountNextTime;
    Tavol::Framework::BindableProperty<int64_t> displayFreeHeartCountNextTime;
    // Whether unlimited hearts run: noLimitHeartNextTime > 0 as of its last change.
    bool IsNoLimitHeartState = false;

    // One-second repeating unscaled timers the hearts and free-reward features drive.
    std::shared_ptr<Tavol::Framework::Timer> HeartRecoveryTimer;
    std::shared_ptr<Tavol::Framework::Timer> NoLimitHeartTimer;
    std::shared_ptr<Tavol::Framework::Timer> GainFreeCoinTimer;
    std::shared_ptr<Tavol::Framework::Timer> GainFreeSpinTimer;
    std::shared_ptr<Tavol::Framework::Timer> GainFreeHeartTimer;

    // --- Flags ---
    // The victory panel may send the player back to the hall to spend tokens.
    Tavol::Framework::StoredBooleanProperty IsHelpPlayerReturnHall{"GameDataModel.IsHelpPlayerReturnHall", true};
    Tavol::Framework::BindableProperty<bool> IsGaming{false};
    bool IceBreakSoundCoolDown = true;
    bool ShiftOpenSoundCoolDown = true;
    bool ShiftCloseSoundCoolDown = true;
    bool IsNeedDefaultPanelPop = false;

protected:
    void OnInit() override;

private:
    using PropMap = std::vector<std::pair<int, std::unique_ptr<Tavol::Framework::StoredIntProperty>>>;

    static std::string PropKey(int propId);       // "GameDataModel.<id>"
    static std::string PropCatchKey(int propId);  // "GameDataModel.<id>_catch"
    static Tavol::Framework::StoredIntProperty* Find(const PropMap& map, int propId);
    // The map stored under key; each entry gets a property on its own key
    // holding the count read from the map.
    PropMap LoadPropMap(std::string_view key, bool pending);
    void SavePropMap(std::string_view key, const PropMap& map);
    StorageUtility& Storage();

    PropMap mPropDic;
    PropMap mPropCatchDic;
    std::vector<Tavol::Framework::CustomDisposable> mMirrorBindings;
    StorageUtility mOwnStorage;  // when the architecture has none registered
};

}  // namespace Tavol::Common
