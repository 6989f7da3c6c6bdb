#pragma once
// A small architecture of its own for each test: only the models and
// utilities the test names, built after the harness so they read the test's
// fresh key-value store. The garage, hall and counters are pointed at it.
#include <functional>
#include <memory>
#include <stdexcept>

#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "garage/panels/prop_count_widget.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_resource_load_controller.h"
#include "hall/pay_util_sdk.h"
#include "framework/architecture_locator.h"
#include "hall/nuts_pass_pop_panels.h"
#include "liveops/win_streak_commands.h"
#include "puzzle/flow/puzzle_player_profile.h"

namespace GarageTesting {

class World final : public Tavol::Framework::ArchitectureBase {
public:
    using Registrations = std::function<void(World&)>;

    explicit World(Registrations registrations) : mRegistrations(std::move(registrations)) {
        Init();
        InitPending();
        Point(this);
    }
    // The timer kit is process-wide: timers of this world stop with it, so
    // none ticks into a later test.
    ~World() override {
        Tavol::Framework::Timer::RemoveAll();
        // Links a test installed for this world go with it.
        Tavol::Common::PuzzlePlayerProfile::UninstallFor(this);
        Tavol::Common::WinStreakLevelLink::UninstallFor(this);
        Tavol::Common::NutsPassLevelLink::UninstallFor(this);
        Point(nullptr);
    }

    template <class M>
    M& Model() {
        M* model = GetModel<M>();
        if (!model) throw std::logic_error("model not registered in the test world");
        return *model;
    }
    template <class M>
    World& With() {
        RegisterModel(std::make_shared<M>());
        return *this;
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<Tavol::Common::StorageUtility>());
        RegisterUtility(std::make_shared<Tavol::Framework::TimeUtility>());
        if (mRegistrations) mRegistrations(*this);
    }

private:
    static void Point(Tavol::Framework::IArchitecture* architecture) {
        Tavol::Framework::ArchitectureLocator::Set(architecture);
    }

    Registrations mRegistrations;
};

}  // namespace GarageTesting
