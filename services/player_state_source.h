#pragma once
// What the ad gates, the push-message hand-over and the product-analytics
// properties need of models that live in higher layers (the user profile, the
// level progress, the prop counts, the settings, the debug panel, the tip
// panel). The application installs one source that reads and writes the real
// models; until then a small in-memory source answers (no level, ads on, not
// logged in) so the services still run on their own, as in tests.
//
// Frame-loop only.
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/records.h"

namespace Tavol::Common {

// The model values the product-analytics properties carry, read at once.
struct PlayerAnalyticsSnapshot {
    std::string deviceId;
    int reportPlan = 0;
    int playerGroup = 0;
    int dayCount = 0;
    int launchGameNum = 0;
    int userId = 0;
    int loginNaturalDay = 0;
    int todayLoginCount = 0;
    bool isReturnUser = false;
    int freeCoinTodayReceiveCount = 0;
    int levelNum = 0;
    int totalPlayCount = 0;
    int todayGameVictoryCount = 0;
    int extremeHandlingTimesSum = 0;
    int extremeHandlingLevelWinSum = 0;
    int extremeHandlingFailSum = 0;
    int coins = 0;         // prop 1001
    int hearts = 0;        // prop 1002
    int holes = 0;         // prop 1003
    int hammers = 0;       // prop 1004
    int toolboxes = 0;     // prop 1005
    int wrenchTokens = 0;  // prop 1007
    bool noLimitHeart = false;
    int truckCompleteSteps = 0;
    int truckStepMax = 0;
};

class IPlayerStateSource {
public:
    virtual ~IPlayerStateSource() = default;

    // --- Profile and login
    virtual std::string DeviceId() const = 0;
    virtual bool IsUserLogin() const = 0;
    virtual std::string FirebaseMessiagingToken() const = 0;
    virtual void SetFirebaseMessiagingToken(const std::string& token) = 0;
    virtual std::string FirebaseNotifyData() const = 0;
    virtual void SetFirebaseNotifyData(const std::string& json) = 0;

    // --- Feature gates
    // The player's stored unlock level of the type; below 0 when none (the
    // lookup may record -1 for a type it has never seen).
    virtual int GetFunUnlockLevel(cfg::UnlockType type) = 0;
    virtual void SetFunUnlock(cfg::UnlockType type, int level) = 0;
    // UnlockLevel of the type's row in the unlock table of the player's plan;
    // a very large level when the table or the row is missing (the feature
    // stays shut).
    virtual int TableUnlockLevel(cfg::UnlockType type) const = 0;
    virtual int LevelNum() const = 0;
    // Ads are shown (false once ad removal was bought).
    virtual bool AdState() const = 0;
    // The debug panel is open with its "grant rewards without an ad" switch on.
    virtual bool CanIgnoreRewardAd() const = 0;
    // The always-on-top tip panel with this text.
    virtual void ShowTip(std::string_view text) = 0;

    virtual PlayerAnalyticsSnapshot AnalyticsSnapshot() const = 0;

    // --- Login data
    // Every tracked item id with its count, pending counts included.
    virtual std::vector<std::pair<int, int>> AllPropCounts() const = 0;
    // UserModel.FirstLaunchTime: the time number of the first start, a stored
    // float of whole seconds.
    virtual float FirstLaunchTime() const = 0;
};

// The in-memory stand-in: every field is a plain member a test may set.
class MemoryPlayerStateSource : public IPlayerStateSource {
public:
    std::string deviceId;
    bool userLogin = false;
    std::string token;
    std::string notifyData;
    std::map<cfg::UnlockType, int> unlockLevels;       // the profile's
    std::map<cfg::UnlockType, int> tableUnlockLevels;  // the table's
    int levelNum = 0;
    bool adState = true;
    bool canIgnoreRewardAd = false;
    std::vector<std::string> tips;
    PlayerAnalyticsSnapshot snapshot;
    std::vector<std::pair<int, int>> propCounts;
    float firstLaunchTime = 0.0f;

    std::string DeviceId() const override { return deviceId; }
    bool IsUserLogin() const override { return userLogin; }
    std::string FirebaseMessiagingToken() const override { return token; }
    void SetFirebaseMessiagingToken(const std::string& value) override { token = value; }
    std::string FirebaseNotifyData() const override { return notifyData; }
    void SetFirebaseNotifyData(const std::string& json) override { notifyData = json; }
    int GetFunUnlockLevel(cfg::UnlockType type) override;
    void SetFunUnlock(cfg::UnlockType type, int level) override { unlockLevels[type] = level; }
    int TableUnlockLevel(cfg::UnlockType type) const override;
    int LevelNum() const override { return levelNum; }
    bool AdState() const override { return adState; }
    bool CanIgnoreRewardAd() const override { return canIgnoreRewardAd; }
    void ShowTip(std::string_view text) override { tips.emplace_back(text); }
    PlayerAnalyticsSnapshot AnalyticsSnapshot() const override;
    std::vector<std::pair<int, int>> AllPropCounts() const override { return propCounts; }
    float FirstLaunchTime() const override { return firstLaunchTime; }
};

class PlayerState {
public:
    // The installed source (the in-memory one until something is installed).
    static IPlayerStateSource& Get();
    // An empty pointer puts a fresh in-memory source back.
    static void Install(std::shared_ptr<IPlayerStateSource> source);
};

}  // namespace Tavol::Common
