#pragma once
// GuideManager: the tutorial's manager. Init subscribes its handlers once for
// the run; until the tutorial steps exist it subscribes nothing it could not
// act on, and says so in the log.
#include "framework/architecture.h"
#include "framework/singleton.h"

namespace Tavol::Common {

class GuideManager final : public Tavol::Framework::Singleton<GuideManager> {
public:
    Tavol::Framework::IArchitecture* GetArchitecture() const;

    // Once per run; a second call does nothing.
    void Init();
    bool IsInitialised() const { return mInitialised; }

private:
    friend class Tavol::Framework::SingletonCreator;
    GuideManager() = default;

    bool mInitialised = false;
};

}  // namespace Tavol::Common
