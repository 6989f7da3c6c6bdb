/*
 * Maps each architecture's address to one shared player profile, with the map built on first use.
 * Install and UninstallFor change it and PlayerProfileOf reads it, answering a reference into the
 * stored profile. Callers should look the profile up again rather than keep that reference, since
 * replacing or erasing the entry may free it.
 */
#include "puzzle/flow/puzzle_player_profile.h"

#include <map>

#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

std::map<const Tavol::Framework::IArchitecture*, std::shared_ptr<const PuzzlePlayerProfile>>& Installed() {
    static std::map<const Tavol::Framework::IArchitecture*, std::shared_ptr<const PuzzlePlayerProfile>> installed;
    return installed;
}

}  // namespace

void PuzzlePlayerProfile::Install(const Tavol::Framework::IArchitecture* architecture,
                                  std::shared_ptr<const PuzzlePlayerProfile> profile) {
    if (architecture == nullptr) return;
    // A null profile erases the entry, so the map holds no empty pointer and PlayerProfileOf can
    // dereference whatever it finds.
    if (profile) Installed()[architecture] = std::move(profile);
    else Installed().erase(architecture);
}

void PuzzlePlayerProfile::UninstallFor(const Tavol::Framework::IArchitecture* architecture) {
    Installed().erase(architecture);
}

const PuzzlePlayerProfile& PlayerProfileOf(const Tavol::Framework::IArchitecture* architecture) {
    if (auto found = Installed().find(architecture); found != Installed().end()) return *found->second;
    static const PuzzlePlayerProfile fresh;
    static bool logged = false;
    if (!logged) {
        logged = true;
        LogUtils::PlatformLogWarning("no player profile is installed for this architecture; the puzzle answers as "
                                     "for a fresh profile");
    }
    return fresh;
}

}  // namespace Tavol::Common
