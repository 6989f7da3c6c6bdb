/*
 * Loads, rebuilds, stores and resets the season pass's claim records and gathered rewards, each
 * kept as JSON text in the preferences store. OnInit fills the in-memory records and the panel's
 * copy, then restores rewards gathered earlier but not yet granted. Unreadable entries are logged
 * and skipped one by one, while a text that cannot be parsed at all makes the records start again
 * from the reward table. When a phase runs out, ResetDataWhenTimeIsUp only switches flags so the
 * end check can still gather; NextPhaseRefresh wipes the progress afterwards.
 */
#include "liveops/nuts_pass_model.h"

#include <nlohmann/json.hpp>

#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/platform/json_parse.h"
#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

RewardItemStateLocalRecord RecordOf(int id, RewardItemState normal, RewardItemState romantic) {
    RewardItemStateLocalRecord record;
    record.Id = id;
    record.StateDic[NutsPassRewardType::Normal] = normal;
    record.StateDic[NutsPassRewardType::Romantic] = romantic;
    return record;
}

// A stored state number, or nothing when it is not 0, 1 or 2.
std::optional<RewardItemState> StateOf(const nlohmann::json& node) {
    // Checked before the cast, so no number outside RewardItemState gets into the records. A text
    // "1" or a 1.0 is refused as well.
    if (!node.is_number_integer()) return std::nullopt;
    const auto value = node.get<int64_t>();
    if (value < 0 || value > 2) return std::nullopt;
    return static_cast<RewardItemState>(value);
}

std::optional<int> LevelOf(const std::string& key) {
    // Nine digits at most keep the value at or below 999,999,999, which fits an int, so the sum
    // below cannot overflow. "12" becomes 1 * 10 + 2 = 12; signs and spaces are refused.
    if (key.empty() || key.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// Searches the list for each entry instead of using a map, to keep the order in which ids were
// first added. Merging {1002: 1, 1001: 20} into {1001: 50} gives {1001: 70, 1002: 1}.
void MergeRewards(NutsPassRewardList& into, const NutsPassRewardList& from) {
    for (const auto& [id, count] : from) {
        bool found = false;
        for (auto& entry : into) {
            if (entry.first == id) {
                entry.second += count;
                found = true;
                break;
            }
        }
        if (!found) into.emplace_back(id, count);
    }
}

void NutsPassModel::OnInit() {
    // The panel's copy starts equal to the stored progress, so a restart shows no change by
    // itself.
    ScrewNutCountCache = ScrewNutCount.Value();
    NutsPassLevelCache = NutsPassLevel.Value();
    LoadStorageConfig();
    // Rewards gathered at a phase's end and not yet granted.
    const std::string stored = Engine::Prefs().GetString(UN_CLAIMED_REWARDS, {});
    if (stored.empty()) return;
    std::string why;
    auto root =
        Engine::ParseJson<nlohmann::ordered_json>(stored, &why, "the stored value " + std::string(UN_CLAIMED_REWARDS));
    if (!root || !root->is_array()) {
        LogUtils::LogError("NutsPassModel: stored unclaimed rewards do not read (" + why + "): " + stored);
        return;
    }
    // Expects what SaveUnClaimedRewards writes, such as [[1001,50],[1002,1]]. One bad pair costs
    // only itself. MergeRewards also folds a repeated id into a single entry.
    for (const auto& pair : *root) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer()) {
            LogUtils::LogError("NutsPassModel: stored unclaimed reward skipped: " + pair.dump());
            continue;
        }
        MergeRewards(UnClaimedRewards, {{pair[0].get<int>(), pair[1].get<int>()}});
    }
}

void NutsPassModel::LoadStorageConfig() {
    const std::string text = Engine::Prefs().GetString(REWARD_ITEM_STATE_LOCAL_RECORDS, {});
    if (text.empty()) {
        ResetStorageConfig();
        return;
    }
    std::string why;
    auto root = Engine::ParseJson<nlohmann::ordered_json>(
        text, &why, "the stored value " + std::string(REWARD_ITEM_STATE_LOCAL_RECORDS));
    if (!root || !root->is_object()) {
        // Nothing can be read back: the records start again from the table,
        // and the unreadable text is kept beside them for a look.
        LogUtils::LogError("NutsPassModel: stored claim records do not read (" + why + "); rebuilt from the table");
        // Must come before the reset, which stores fresh records under the original key and would
        // overwrite this text.
        Engine::Prefs().SetString(std::string(REWARD_ITEM_STATE_LOCAL_RECORDS) + ".corrupt", text);
        ResetStorageConfig();
        return;
    }
    RewardItemStateLocalRecords.clear();
    RewardItemStateLocalRecordsCache.clear();
    for (const auto& [key, member] : root->items()) {
        const std::optional<int> level = LevelOf(key);
        // The tests run before the lookup because [] is not meant for a non-object or an absent
        // key. The pointer refers into `root`, so it is used only while that lives.
        const nlohmann::ordered_json* states = member.is_object() && member.contains("StateDic") ? &member["StateDic"] : nullptr;
        std::optional<RewardItemState> normal, romantic;
        if (states && states->is_object()) {
            if (states->contains("Normal")) normal = StateOf((*states)["Normal"]);
            if (states->contains("Romantic")) romantic = StateOf((*states)["Romantic"]);
        }
        if (!level || !normal || !romantic) {
            // A record without a readable level or both tracks is left out;
            // its level reads as locked until it is reached again.
            LogUtils::LogError("NutsPassModel: stored claim record \"" + key + "\" skipped: " + member.dump());
            continue;
        }
        // The level comes from the key, and the stored "Id" member is not read. A key "3" with
        // Normal 2 and Romantic 1 gives level 3 with the basic reward claimed and the premium one
        // open.
        RewardItemStateLocalRecords[*level] = RecordOf(*level, *normal, *romantic);
        RewardItemStateLocalRecordsCache[*level] = RecordOf(*level, *normal, *romantic);
    }
    // Written back at once, so skipped records leave the stored text and are not reported again at
    // the next start.
    SaveStorageConfig();
}

void NutsPassModel::ResetStorageConfig() {
    RewardItemStateLocalRecords.clear();
    RewardItemStateLocalRecordsCache.clear();
    const auto& table = TableMgr::Tables().TbNutsPassReward();
    if (table) {
        for (const auto& row : table->DataList()) {
            // A phase starts at level 0, so that level's rewards are open from the beginning on
            // both tracks. The premium one still needs the pass before it can be claimed.
            const RewardItemState state = row->PassLevel == 0 ? RewardItemState::Unlock : RewardItemState::Lock;
            RewardItemStateLocalRecords[row->PassLevel] = RecordOf(row->PassLevel, state, state);
            RewardItemStateLocalRecordsCache[row->PassLevel] = RecordOf(row->PassLevel, state, state);
        }
    } else {
        LogUtils::LogError("NutsPassModel: no pass reward table; no claim records");
    }
    SaveStorageConfig();
}

std::string NutsPassModel::RecordsToJson(const RewardItemStateRecordMap& records) {
    // The ordered type keeps members as inserted, which is the map's numeric order. Plain json
    // would sort the keys as text and put "10" before "2".
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& [level, record] : records) {
        nlohmann::ordered_json states = nlohmann::ordered_json::object();
        // States are stored as their enum numbers, so renumbering RewardItemState would change the
        // meaning of texts already saved. The track names must match those LoadStorageConfig looks
        // for.
        for (const auto& [type, state] : record.StateDic)
            states[type == NutsPassRewardType::Normal ? "Normal" : "Romantic"] = static_cast<int>(state);
        nlohmann::ordered_json member = nlohmann::ordered_json::object();
        member["Id"] = record.Id;
        member["StateDic"] = std::move(states);
        root[std::to_string(level)] = std::move(member);
    }
    return root.dump();
}

void NutsPassModel::SaveStorageConfig() {
    Engine::Prefs().SetString(REWARD_ITEM_STATE_LOCAL_RECORDS, RecordsToJson(RewardItemStateLocalRecords));
}

void NutsPassModel::SaveUnClaimedRewards() {
    // Rewrites the whole list as [id, count] pairs. An array keeps the order of the ids, which an
    // object keyed by id would lose.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, count] : UnClaimedRewards) list.push_back({id, count});
    Engine::Prefs().SetString(UN_CLAIMED_REWARDS, list.dump());
}

void NutsPassModel::ClearUnClaimedRewardsStorage() { Engine::Prefs().DeleteKey(UN_CLAIMED_REWARDS); }

// Call this only after the gathered rewards were granted, because both the list and its stored
// copy are dropped here. NutsPassActivityEnable is left alone; BeginNutsPassActivityCommand turns
// the new phase on.
void NutsPassModel::NextPhaseRefresh() {
    IsCurPhasePopped.Value(false);
    IsNeedOpenNutsPassStartPanel.Value(true);
    CurActivityRemainingTime.Value(DurationTimeNutsPassActivity);
    ScrewNutCount.Value(0);
    NutsPassLevel.Value(0);
    NutsPassLevelCache = 0;
    ScrewNutCountCache = 0;
    IsActivatedNutsPass.Value(false);
    IsNutsPassHaveNewReward.Value(false);
    UnClaimedRewards.clear();
    ClearUnClaimedRewardsStorage();
    ResetStorageConfig();
}

// Records, level and IsActivatedNutsPass stay as they are, since the end check still needs them to
// find the claimable rewards, premium ones included. Dropping the tip flag keeps the last-day tip
// from opening once the phase is over.
void NutsPassModel::ResetDataWhenTimeIsUp() {
    NutsPassActivityEnable.Value(false);
    IsNeedEndNutsPassLastPhase.Value(true);
    IsNeedTipEndNutsPassCurPhase.Value(false);
}

}  // namespace Tavol::Common
