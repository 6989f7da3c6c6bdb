#pragma once
// FreePackModel: the free pack, five rewards a day (a timed free one that
// returns every hour, then four behind a rewarded ad, in order). It keeps
// whether the event is on, the timed reward's countdown and times, the badge
// count, the next ad reward, whether the timed reward is available, and the
// day's rewards as one JSON blob:
//
//   {"First":{"RewardDataDic":{"1001":20}},"Second":{...},...}
//
// Frame loop only.
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"
#include "framework/time_utility.h"
#include "framework/timer.h"

namespace Tavol::Common {

enum class FreePackIndex : int { First = 0, Second = 1, Third = 2, Fourth = 3, Fifth = 4 };
inline constexpr std::array<std::string_view, 5> kFreePackIndexNames = {"First", "Second", "Third", "Fourth",
                                                                         "Fifth"};

struct FreePackRewardItem {
    std::map<int, int> RewardDataDic;  // item id -> count
};

class FreePackModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr int64_t FirstRewardCD = 3600;
    static constexpr std::string_view FREE_PACK_ACTIVITY_ENABLE = "FreePackModel.FreePackActivityEnable";
    static constexpr std::string_view START_TIME = "FreePackModel.StartTime";
    static constexpr std::string_view END_TIME = "FreePackModel.EndTime";
    static constexpr std::string_view CUR_REMAINING_TIME = "FreePackModel.CurRemainingTime";
    static constexpr std::string_view CAN_CLAIM_REWARD_COUNT = "FreePackModel.CanClaimRewardCount";
    static constexpr std::string_view CAN_CLAIM_FREE_REWARD_INDEX = "FreePackModel.CanClaimFreeRewardIndex";
    static constexpr std::string_view IS_FIRST_REWARD_CAN_CLAIM = "FreePackModel.IsFirstRewardCanClaim";
    static constexpr std::string_view FREE_PACK_REWARD_CONFIG = "FreePackModel.FreePackRewardConfig";

    // The day's default rewards, saved.
    void ResetStorageConfig() {
        FreePackRewardConfig.clear();
        FreePackRewardConfig[FreePackIndex::First].RewardDataDic[1001] = 20;
        FreePackRewardConfig[FreePackIndex::Second].RewardDataDic[1001] = 30;
        FreePackRewardConfig[FreePackIndex::Third].RewardDataDic[1001] = 50;
        FreePackRewardConfig[FreePackIndex::Fourth].RewardDataDic[1006] = 3;
        FreePackRewardConfig[FreePackIndex::Fifth].RewardDataDic[1001] = 100;
        SaveStorageConfig();
    }
    void SaveStorageConfig() { Storage().SaveString(FREE_PACK_REWARD_CONFIG, RewardConfigToJson(FreePackRewardConfig)); }

    // The day rollover: the countdown's times to now, the day's rewards back
    // to the defaults and the first ad reward next.
    void ResetDataWhenNewDay() {
        const int64_t now = Now();
        StartTime.Value(now);
        EndTime.Value(now);
        ResetStorageConfig();
        CanClaimFreeRewardIndex.Value(1);
        // The badge follows the fresh day at once, not at the next countdown end.
        RefreshCanClaimRewardCount();
    }

    // The timed reward is back: the countdown starts over when it is claimed.
    void ResetDataWhenTimeIsUp() {
        CurRemainingTime.Value(FirstRewardCD);
        IsFirstRewardCanClaim.Value(true);
        const int next = CanClaimFreeRewardIndex.Value();
        const int entries = static_cast<int>(FreePackRewardConfig.size());
        if (next > 0 && entries >= next) CanClaimRewardCount.Value(entries - next);
        CanClaimRewardCount.Value(CanClaimRewardCount.Value() + 1);
    }

    // The unclaimed ad rewards (from the next one to the last) plus the timed
    // reward when it is available.
    void RefreshCanClaimRewardCount() {
        const int next = CanClaimFreeRewardIndex.Value();
        const int entries = static_cast<int>(FreePackRewardConfig.size());
        const int ads = next > 0 && entries >= next ? entries - next : 0;
        CanClaimRewardCount.Value(ads + (IsFirstRewardCanClaim.Value() ? 1 : 0));
    }

    static std::string RewardConfigToJson(const std::map<FreePackIndex, FreePackRewardItem>& config) {
        nlohmann::ordered_json root = nlohmann::ordered_json::object();
        for (const auto& [index, item] : config) {
            nlohmann::ordered_json rewards = nlohmann::ordered_json::object();
            for (const auto& [id, count] : item.RewardDataDic) rewards[std::to_string(id)] = count;
            root[std::string(kFreePackIndexNames[static_cast<size_t>(index)])] = {{"RewardDataDic", rewards}};
        }
        return root.dump();
    }
    // Nothing for text that is not such an object; unknown names and
    // malformed entries are left out.
    static std::optional<std::map<FreePackIndex, FreePackRewardItem>> RewardConfigFromJson(std::string_view text) {
        const std::optional<nlohmann::json> parsed =
            Engine::ParseJson<nlohmann::json>(text, nullptr, "the stored value " + std::string(FREE_PACK_REWARD_CONFIG));
        if (!parsed || !parsed->is_object()) return std::nullopt;
        const nlohmann::json& root = *parsed;
        std::map<FreePackIndex, FreePackRewardItem> config;
        for (size_t i = 0; i < kFreePackIndexNames.size(); ++i) {
            auto entry = root.find(std::string(kFreePackIndexNames[i]));
            if (entry == root.end() || !entry->is_object()) continue;
            FreePackRewardItem item;
            if (auto rewards = entry->find("RewardDataDic"); rewards != entry->end() && rewards->is_object()) {
                for (auto reward = rewards->begin(); reward != rewards->end(); ++reward) {
                    int id = 0;
                    const std::string& key = reward.key();
                    if (!reward->is_number_integer() ||
                        std::from_chars(key.data(), key.data() + key.size(), id).ptr != key.data() + key.size()) {
                        continue;
                    }
                    item.RewardDataDic[id] = reward->get<int>();
                }
            }
            config[static_cast<FreePackIndex>(i)] = std::move(item);
        }
        return config;
    }

    Tavol::Framework::StoredBindableBooleanProperty FreePackActivityEnable{std::string(FREE_PACK_ACTIVITY_ENABLE),
                                                                           false};
    Tavol::Framework::StoredLongProperty StartTime{std::string(START_TIME), 0};
    Tavol::Framework::StoredLongProperty EndTime{std::string(END_TIME), 0};
    Tavol::Framework::StoredBindableLongProperty CurRemainingTime{std::string(CUR_REMAINING_TIME), FirstRewardCD};
    Tavol::Framework::StoredBindableIntProperty CanClaimRewardCount{std::string(CAN_CLAIM_REWARD_COUNT), 0};
    Tavol::Framework::StoredBindableIntProperty CanClaimFreeRewardIndex{std::string(CAN_CLAIM_FREE_REWARD_INDEX), 0};
    Tavol::Framework::StoredBindableBooleanProperty IsFirstRewardCanClaim{std::string(IS_FIRST_REWARD_CAN_CLAIM),
                                                                          false};
    std::map<FreePackIndex, FreePackRewardItem> FreePackRewardConfig;
    int PopCountPerLoginGame = 0;  // pop-ups shown this run, not stored

    // The hour countdown of the timed reward, made by InitFreePackTimerCommand.
    std::shared_ptr<Tavol::Framework::Timer> FirstRewardTimer;
protected:
    void OnInit() override {
        const std::string text = Storage().LoadString(FREE_PACK_REWARD_CONFIG, "");
        std::optional<std::map<FreePackIndex, FreePackRewardItem>> stored;
        if (!text.empty()) {
            stored = RewardConfigFromJson(text);
            if (!stored) Tavol::Framework::KeepCorruptStoredText(FREE_PACK_REWARD_CONFIG, text, "not a reward map");
        }
        if (!stored) {
            ResetStorageConfig();
            return;
        }
        FreePackRewardConfig = std::move(*stored);
        const int next = CanClaimFreeRewardIndex.Value();
        const int entries = static_cast<int>(FreePackRewardConfig.size());
        if (next > 0 && entries >= next) CanClaimRewardCount.Value(entries - next);
        SaveStorageConfig();
    }

private:
    int64_t Now() {
        auto* time = GetArchitecture() ? GetUtility<Tavol::Framework::TimeUtility>() : nullptr;
        return time ? time->GetCurTimeNum() : Tavol::Framework::TimeUtility().GetCurTimeNum();
    }
    StorageUtility& Storage() {
        StorageUtility* registered = GetArchitecture() ? GetUtility<StorageUtility>() : nullptr;
        return registered ? *registered : mOwnStorage;
    }

    StorageUtility mOwnStorage;  // when the architecture has none registered
};

}  // namespace Tavol::Common
