#pragma once
// The one place the game's scene components, panels and static helpers reach
// their architecture from (every GetArchitecture() that is not handed one by
// its registration answers from here). Start-up installs the game's own
// (InstallGameServices, app/game_services.h); a test installs its own and
// resets it when it ends. Until something is installed the answer is null,
// and callers log and skip what needs it. Single-threaded.
#include <functional>

namespace Tavol::Framework {

class IArchitecture;

class ArchitectureLocator {
public:
    using Source = std::function<IArchitecture*()>;

    // The installed source's answer, asked on every call; null when none.
    static IArchitecture* Get();
    // Replaces the source; an empty one is the same as Reset.
    static void Set(Source source);
    // Always answers this architecture (null: none).
    static void Set(IArchitecture* architecture);
    static void Reset();

private:
    static Source& Installed();
};

}  // namespace Tavol::Framework
