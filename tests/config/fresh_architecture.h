#pragma once
// An architecture made fresh for one test (the game's own is created once per
// process): register what the test needs, then Start() runs the same
// initialisation pass as the game's first access.
#include "framework/architecture.h"
#include "framework/storage_utility.h"

#include <functional>
#include <memory>
#include <utility>

namespace ConfigTest {

class FreshArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    explicit FreshArchitecture(std::function<void(FreshArchitecture&)> registrations)
        : mRegistrations(std::move(registrations)) {}
    FreshArchitecture& Start() {
        Init();
        InitPending();
        return *this;
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<Tavol::Common::StorageUtility>());
        if (mRegistrations) mRegistrations(*this);
    }

private:
    std::function<void(FreshArchitecture&)> mRegistrations;
};

}  // namespace ConfigTest
