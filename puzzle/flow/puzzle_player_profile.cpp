#include "puzzle/flow/puzzle_player_profile.h"

#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

const PuzzlePlayerProfile& PlayerProfileOf(const Tavol::Framework::IArchitecture* architecture) {
    if (architecture) {
        if (const auto* profile = architecture->GetUtility<PuzzlePlayerProfile>()) return *profile;
    }
    static const PuzzlePlayerProfile fresh;
    static bool logged = false;
    if (!logged) {
        logged = true;
        LogUtils::PlatformLogWarning("PuzzlePlayerProfile is not registered in the architecture; answering as a fresh profile");
    }
    return fresh;
}

}  // namespace Tavol::Common
