#include "framework/architecture.h"

namespace Tavol::Framework {

void ArchitectureBase::InitPending() {
    // Walked by index: an Init may register further models or systems, which
    // join the end of the pass (a reallocating push_back leaves the pointer
    // already read intact). Repeated until nothing is pending, so a model
    // registered by a system's Init is not left uninitialised.
    while (!mModels.empty() || !mSystems.empty()) {
        for (size_t i = 0; i < mModels.size(); ++i) mModels[i]->Init();
        mModels.clear();
        for (size_t i = 0; i < mSystems.size(); ++i) mSystems[i]->Init();
        mSystems.clear();
    }
    mInited = true;
}

void ArchitectureBase::DoRegisterSystem(std::type_index key, std::shared_ptr<void> owner, ISystem& system) {
    system.SetArchitecture(this);
    mOwned.push_back(owner);
    mContainer.Register(key, std::move(owner));
    if (mInited) {
        system.Init();
    } else {
        mSystems.push_back(&system);
    }
}

void ArchitectureBase::DoRegisterModel(std::type_index key, std::shared_ptr<void> owner, IModel& model) {
    model.SetArchitecture(this);
    mOwned.push_back(owner);
    mContainer.Register(key, std::move(owner));
    if (mInited) {
        model.Init();
    } else {
        mModels.push_back(&model);
    }
}

void ArchitectureBase::DoRegisterUtility(std::type_index key, std::shared_ptr<void> owner) {
    mOwned.push_back(owner);
    mContainer.Register(key, std::move(owner));
}

void ArchitectureBase::DoRegisterController(std::shared_ptr<IController> controller) {
    IController& registered = *controller;
    registered.SetArchitecture(this);
    mControllers.push_back(std::move(controller));
    registered.Init();
}

void ArchitectureBase::ExecuteCommand(ICommand& command) {
    command.SetArchitecture(this);
    command.Execute();
}

}  // namespace Tavol::Framework
