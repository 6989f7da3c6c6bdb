/*
 * Holds the one process-wide player state source, starting with an in-memory one and swapped by
 * Install, which lets go of the old source, so a reference taken from Get should not be kept
 * across it.
 */
#include "services/player_state_source.h"

namespace Tavol::Common {

namespace {
std::shared_ptr<IPlayerStateSource>& Installed() {
    static std::shared_ptr<IPlayerStateSource> source = std::make_shared<MemoryPlayerStateSource>();
    return source;
}
}  // namespace

int MemoryPlayerStateSource::GetFunUnlockLevel(cfg::UnlockType type) {
    // An unknown type is recorded as -1 here; a level already stored is left alone.
    auto [it, inserted] = unlockLevels.try_emplace(type, -1);
    return it->second;
}

int MemoryPlayerStateSource::TableUnlockLevel(cfg::UnlockType type) const {
    auto it = tableUnlockLevels.find(type);
    return it == tableUnlockLevels.end() ? INT_MAX : it->second;
}

PlayerAnalyticsSnapshot MemoryPlayerStateSource::AnalyticsSnapshot() const {
    PlayerAnalyticsSnapshot copy = snapshot;
    if (copy.deviceId.empty()) copy.deviceId = deviceId;
    // 0 counts as unset: with 0 in the snapshot and levelNum 7, the copy reports 7.
    if (copy.levelNum == 0) copy.levelNum = levelNum;
    return copy;
}

IPlayerStateSource& PlayerState::Get() { return *Installed(); }

void PlayerState::Install(std::shared_ptr<IPlayerStateSource> source) {
    Installed() = source ? std::move(source) : std::make_shared<MemoryPlayerStateSource>();
}

}  // namespace Tavol::Common
