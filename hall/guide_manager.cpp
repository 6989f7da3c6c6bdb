#include "hall/guide_manager.h"

#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "hall/prop_widgets.h"
#include "services/platform.h"

namespace Tavol::Common {

Tavol::Framework::IArchitecture* GuideManager::GetArchitecture() const { return Tavol::Framework::ArchitectureLocator::Get(); }

void GuideManager::Init() {
    if (mInitialised) return;
    mInitialised = true;
    // The hall's components must be known before the garage's main panel,
    // which holds them, first opens; this is the hall's one start-up call.
    RegisterHallTypes();
    // The tutorial's steps (story end, guide end, vehicle entered, level won,
    // forced choice) are not in the game yet; a handler would have nothing to
    // do, so none is registered.
    Tavol::Framework::LogUtils::Log("GuideManager.Init: no tutorial steps; no handlers registered");
}

}  // namespace Tavol::Common
