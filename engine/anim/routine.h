#pragma once
// Routines: cooperative tasks written as C++20 coroutines that resume on the
// frame loop. A function returning Routine may co_await
//   WaitForSeconds(s)          scaled game time (stops while the time scale is 0)
//   WaitForSecondsRealtime(s)  unscaled time
//   NextFrame()                the routines phase of the next frame
//   EndOfFrame()               the end-of-frame phase of this frame
//   WaitUntil(pred)            pred() checked once per frame in the routines phase
//   another Routine            runs it as a nested step; the caller goes on when it ends
//
// Start one with Component::StartRoutine / GameObject::StartRoutine (owned) or
// Engine::StartRoutine (no owner). Starting runs the routine at once up to its
// first wait. An owned routine is cancelled when its owner is destroyed or when
// the owner's object becomes inactive in the hierarchy; disabling a component
// (SetEnabled(false)) does not cancel its routines. Cancelling destroys the
// coroutine frames, so locals are destroyed then; a routine never resumes
// after its owner is gone.
//
// Timed waits resume on the first frame whose time has reached the deadline
// (a microsecond of rounding is forgiven), never in the frame they began in.
// WaitUntil whose condition already holds goes on without waiting. A routine
// that throws is logged and stopped (its awaiting callers with it).
//
// GCC 12 can free the temporaries of a co_await expression too early: build a
// WaitUntil whose lambda captures values as a named local first, then
// `co_await wait;` (ASan shows a use after free otherwise).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

struct RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();  // a routine never started is destroyed unrun

    // Awaiting a routine runs it inside the caller's task.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller);
    void await_resume() const noexcept {}

    // Hands the frame to the scheduler (used by StartRoutine).
    Handle Release() { return std::exchange(mHandle, {}); }

private:
    explicit Routine(Handle handle) : mHandle(handle) {}
    Handle mHandle;
};

// Names a started routine for StopRoutine. Empty when the start was refused.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};

// Routines without an owner: they run until they end or are stopped.
RoutineHandle StartRoutine(Routine routine);
void StopRoutine(RoutineHandle handle);
bool IsRoutineRunning(RoutineHandle handle);

}  // namespace Engine
