#pragma once
// NutsTreasureModel: the weekly treasure, a chain of five offers (gifts and
// paid packages in turn). It keeps the five item states as one JSON blob,
// whether the weekly window is open, today's automatic pop-ups and whether
// the panel popped up by itself in this phase.
//
// The blob reads {"TreasureNumber":5,"TreasureStatesDic":{"Free_1":1,...}}:
// the item names as keys and the states Lock 0, Unlock 1, Purchased 2. A new
// phase opens the first gift and locks the other four.
//
// Frame loop only.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "framework/architecture.h"
#include "framework/bindable_property.h"
#include "framework/log_utils.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"
#include "framework/timer.h"

namespace Tavol::Common {

enum class TreasureIndex : int { Free_1 = 0, Cost_1 = 1, Free_2 = 2, Cost_2 = 3, Free_3 = 4 };
// A claimed free item is Purchased too.
enum class TreasureState : int { Lock = 0, Unlock = 1, Purchased = 2 };

inline constexpr std::array<std::string_view, 5> kTreasureIndexNames = {"Free_1", "Cost_1", "Free_2", "Cost_2",
                                                                         "Free_3"};

struct NutsTreasureStorageConfig {
    int TreasureNumber = 0;
    std::map<TreasureIndex, TreasureState> TreasureStatesDic;

    std::string ToJson() const {
        nlohmann::ordered_json states = nlohmann::ordered_json::object();
        for (const auto& [index, state] : TreasureStatesDic) {
            states[std::string(kTreasureIndexNames[static_cast<size_t>(index)])] = static_cast<int>(state);
        }
        nlohmann::ordered_json root = nlohmann::ordered_json::object();
        root["TreasureNumber"] = TreasureNumber;
        root["TreasureStatesDic"] = std::move(states);
        return root.dump();
    }
    // Nothing for text that is not such an object; item names that are no
    // item and states outside 0..2 are left out.
    static std::optional<NutsTreasureStorageConfig> FromJson(std::string_view text, std::string_view source = {}) {
        const std::optional<nlohmann::json> parsed = Engine::ParseJson<nlohmann::json>(text, nullptr, source);
        if (!parsed || !parsed->is_object()) return std::nullopt;
        const nlohmann::json& root = *parsed;
        NutsTreasureStorageConfig config;
        if (auto number = root.find("TreasureNumber"); number != root.end() && number->is_number_integer()) {
            config.TreasureNumber = number->get<int>();
        }
        if (auto states = root.find("TreasureStatesDic"); states != root.end() && states->is_object()) {
            for (size_t i = 0; i < kTreasureIndexNames.size(); ++i) {
                auto state = states->find(std::string(kTreasureIndexNames[i]));
                if (state == states->end() || !state->is_number_integer()) continue;
                const int value = state->get<int>();
                if (value < 0 || value > 2) continue;
                config.TreasureStatesDic[static_cast<TreasureIndex>(i)] = static_cast<TreasureState>(value);
            }
        }
        return config;
    }
};

class NutsTreasureModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view NUTS_TREASURE_STORAGE_CONFIG = "NutsTreasureModel.NutsTreasureStorageConfig";
    static constexpr std::string_view NUTS_TREASURE_ACTIVITY_ENABLE = "NutsTreasureModel.NutsTreasureActivityEnable";
    static constexpr std::string_view NUTS_TREASURE_POP_COUNT_PER_DAY = "NutsTreasureModel.NutsTreasurePopCountPerDay";
    static constexpr std::string_view IS_CUR_PHASE_POPPED = "NutsTreasureModel.IsCurPhasePopped";
    static constexpr int kTreasureCount = static_cast<int>(kTreasureIndexNames.size());

    const NutsTreasureStorageConfig& NutsTreasureStateConfig() const { return mNutsTreasureStorageConfig; }
    void SetTreasureItemState(TreasureIndex index, TreasureState state) {
        mNutsTreasureStorageConfig.TreasureStatesDic[index] = state;
        Save();
    }
    // A new phase: the first gift open, the other four locked, saved; the
    // phase's pop-up flag cleared.
    void NextPhaseRefreshStorageConfig() {
        NutsTreasureStorageConfig config;
        config.TreasureNumber = kTreasureCount;
        for (int i = 0; i < kTreasureCount; ++i) {
            config.TreasureStatesDic[static_cast<TreasureIndex>(i)] = i == 0 ? TreasureState::Unlock : TreasureState::Lock;
        }
        mNutsTreasureStorageConfig = std::move(config);
        Save();
        IsCurPhasePopped.Value(false);
    }
    // The day rollover: today's automatic pop-ups back to 0.
    void ResetDataWhenNewDay() { NutsTreasurePopCountPerDay.Value(0); }
    // The week rollover: the window closed and a new phase.
    void ResetDataWhenNewWeek() {
        NutsTreasureActivityEnable.Value(false);
        NextPhaseRefreshStorageConfig();
    }

    int LimitPopCountPerDay = 1;
    Tavol::Framework::StoredBindableBooleanProperty NutsTreasureActivityEnable{
        std::string(NUTS_TREASURE_ACTIVITY_ENABLE), false};
    Tavol::Framework::StoredIntProperty NutsTreasurePopCountPerDay{std::string(NUTS_TREASURE_POP_COUNT_PER_DAY), 0};
    Tavol::Framework::StoredBindableBooleanProperty IsCurPhasePopped{std::string(IS_CUR_PHASE_POPPED), false};

    // Seconds to the coming Monday 00:00, refreshed by the phase timer.
    Tavol::Framework::BindableProperty<int64_t> CurPhaseRemainingTime{0};
    // The phase's one-second timer, made by InitNutsTreasureTimerCommand.
    std::shared_ptr<Tavol::Framework::Timer> NutsTreasureTimer;
protected:
    void OnInit() override {
        const std::string text = Storage().LoadString(NUTS_TREASURE_STORAGE_CONFIG, "");
        std::optional<NutsTreasureStorageConfig> stored;
        if (!text.empty()) {
            stored = NutsTreasureStorageConfig::FromJson(text, "the stored value " + std::string(NUTS_TREASURE_STORAGE_CONFIG));
            if (!stored) Tavol::Framework::KeepCorruptStoredText(NUTS_TREASURE_STORAGE_CONFIG, text, "not a treasure state");
        }
        if (!stored) {
            NextPhaseRefreshStorageConfig();
            return;
        }
        if (stored->TreasureNumber != kTreasureCount) {
            // Written by a build with another number of items: keep the states
            // of the items that still exist, lock the rest.
            NutsTreasureStorageConfig config;
            config.TreasureNumber = kTreasureCount;
            for (int i = 0; i < kTreasureCount; ++i) {
                const auto index = static_cast<TreasureIndex>(i);
                auto found = stored->TreasureStatesDic.find(index);
                config.TreasureStatesDic[index] =
                    found == stored->TreasureStatesDic.end() ? TreasureState::Lock : found->second;
            }
            mNutsTreasureStorageConfig = std::move(config);
            Save();
            return;
        }
        mNutsTreasureStorageConfig = std::move(*stored);
    }

private:
    void Save() { Storage().SaveString(NUTS_TREASURE_STORAGE_CONFIG, mNutsTreasureStorageConfig.ToJson()); }
    StorageUtility& Storage() {
        StorageUtility* registered = GetArchitecture() ? GetUtility<StorageUtility>() : nullptr;
        return registered ? *registered : mOwnStorage;
    }

    NutsTreasureStorageConfig mNutsTreasureStorageConfig;
    StorageUtility mOwnStorage;  // when the architecture has none registered
};

}  // namespace Tavol::Common
