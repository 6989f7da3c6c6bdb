#include "framework/frame_services.h"

#include "engine/platform/application.h"
#include "engine/platform/time.h"
#include "framework/frame_event_executor.h"
#include "framework/timer.h"

namespace Tavol::Framework {

namespace {
Engine::Handle<TimerDriver>& TimerDriverInstance() {
    static Engine::Handle<TimerDriver> instance;
    return instance;
}
}  // namespace

TimerDriver* TimerDriver::Get() {
    if (TimerDriver* held = SceneSingletonDetail::Held(TimerDriverInstance())) return held;
    TimerDriver* driver = SceneSingletonDetail::FindFirst<TimerDriver>();
    if (!driver) {
        Engine::GameObject* object = Engine::GameObject::Create("TimerEntity");
        Engine::DontDestroyOnLoad(object);
        driver = object->AddComponent<TimerDriver>();
    }
    TimerDriverInstance() = driver;
    return driver;
}

void TimerDriver::Awake() { TimerDriverInstance() = this; }
void TimerDriver::Update() { Timer::UpdateAllTimer(); }
void TimerDriver::OnDestroy() {
    if (TimerDriverInstance().Id() == Id()) TimerDriverInstance().Reset();
}

void UITimerDriver::Awake() {
    mResume = Engine::Application::OnResume([this] { mTimer.OnReturnFromBackground(); });
}

void UITimerDriver::Update() { mTimer.Tick(Engine::Time::DeltaTime()); }

void FrameEventExecutorDriver::Update() { FrameEventExecutor::RunFrame(); }

// ---- the services' accessors ------------------------------------------------------

TimerManager* TimerManager::Instance() { return &TimerManagerDriver::Instance()->Manager(); }
UITimer* UITimer::Instance() { return &UITimerDriver::Instance()->GetUITimer(); }
WorkQueue* WorkQueue::Instance() { return &WorkQueueDriver::Instance()->Queue(); }
void FrameEventExecutor::Instance() { FrameEventExecutorDriver::Instance(); }

}  // namespace Tavol::Framework
