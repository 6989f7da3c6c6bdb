#pragma once
// Millisecond timers tied to an owner object, and callbacks run at a fixed
// step of 60 per second. Board, screw, vehicle, tutorial and panel code use it
// for one-shot delays (250 ms to 5 s) and repeating steps (every 10, 100 or
// 300 ms); a freed board checks its fall speed in a fixed-step callback.
//
// Delays are measured on the monotonic clock (Engine::GetClock()), so setting
// the device's wall clock back or forward neither stalls nor rushes them.
//
// Each frame the driver (TimerManagerDriver, frame_services.h) calls Tick:
// first the fixed-step callbacks (0 to 5 steps of 1/60 s; time beyond 5 steps
// in one frame is dropped, so a stall never causes a burst), then the
// millisecond timers. A timer runs its callback at most once per frame even
// when several periods have passed. Frame-loop only.
#include <any>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/object.h"
#include "framework/event_handler.h"

namespace Tavol::Framework {

using TimerArgs = std::vector<std::any>;
using CommonCallBackN = EventHandler<const TimerArgs&>;
using CommonCallBack1 = EventHandler<const std::any&>;

// The object a timer or callback belongs to. Any object pointer serves as an
// identity; an engine object (game object, component) is also watched, and a
// timer whose owner has been destroyed is dropped without running.
class TimerOwner {
public:
    TimerOwner() = default;
    template <typename T>
    TimerOwner(T* object)  // NOLINT(google-explicit-constructor): owners are passed as `this`
        : mIdentity(static_cast<const void*>(object)) {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            if (object) mHandle = Engine::Handle<Engine::Object>(static_cast<Engine::Object*>(object));
            mWatched = object != nullptr;
        }
    }

    explicit operator bool() const { return mIdentity != nullptr; }
    bool IsGone() const { return mWatched && !mHandle.IsAlive(); }
    // Engine objects compare by their id, so a base and a derived pointer of
    // one component are the same owner.
    friend bool operator==(const TimerOwner& a, const TimerOwner& b) {
        if (a.mWatched && b.mWatched) return a.mHandle.Id() == b.mHandle.Id();
        return a.mWatched == b.mWatched && a.mIdentity == b.mIdentity;
    }

private:
    const void* mIdentity = nullptr;
    Engine::Handle<Engine::Object> mHandle;
    bool mWatched = false;
};

class TimerManager {
public:
    // The running game's manager, on its driver component (made on first use).
    static TimerManager* Instance();

    // ---- millisecond timers ------------------------------------------------
    // A timer whose first period starts now; answers its code (1, 2, 3 ...),
    // or 0 when no owner is given. maxCount is the number of runs (one-shot 1,
    // endless 2,147,483,647); immediate runs the callback at once and counts
    // that as one run. A delay of 0 or less never counts a period: such a timer
    // never runs and stays until removed or its owner goes.
    int Add(CommonCallBackN callBack, TimerOwner thisObject, int delay, uint32_t maxCount, bool immediate = false,
            TimerArgs args = {});
    // A one-shot timer.
    int SetTimeout(CommonCallBackN callBack, TimerOwner thisObject, int delay, TimerArgs args = {});
    // Marks the timer of that code; it is dropped, without running, at the
    // next Tick. False for a code of 0 or less or one no live timer has.
    bool Remove(int code);
    bool ClearTimeout(int code) { return Remove(code); }
    // Finds the newest timer with that callback and marks it when no owner is
    // given or the owner matches; answers whether such a timer was found.
    bool RemoveByCallBack(TimerOwner thisObject, const CommonCallBackN& callBack);
    // Marks the newest timer of the owner; answers whether there was one.
    bool RemoveByObject(TimerOwner object);
    // Drops every timer at once.
    void removeAll();

    // ---- fixed-step callbacks ----------------------------------------------
    // frame 1 runs the callback once; any other value runs it on every step.
    // Answers its id (1, 2, 3 ...).
    int RegistObjUpdate(CommonCallBack1 callFunc, TimerOwner callThisObj, std::any param, int frame);
    // callId above 0 removes that entry; otherwise every entry with that
    // callback, or, when the callback is empty, every entry of the owner.
    void DeleteObjUpdate(int callId, const CommonCallBack1& callFunc = {}, TimerOwner callThisObj = {});

    // UTC milliseconds since 1970 (the wall clock; for stamps, not for delays).
    static int64_t GetTimeMiniStamp();

    // One frame: fixed steps, then millisecond timers.
    void Tick();

    // Live timers (marked ones included) and fixed-step entries.
    size_t TimerCount() const { return _timeMap.size(); }
    size_t UpdateCount() const { return updateCallFuncGroup.size(); }

private:
    struct TimeEntity {
        int code = 0;
        int delay = 0;        // ms, the period
        int64_t oldTime = 0;  // monotonic ms at which the current period began
        int64_t maxCount = 0; // runs left
        CommonCallBackN callBack;
        TimerOwner thisObject;
        TimerArgs args;
        bool marked = false;   // Remove asked; dropped at the next tick
        bool dropped = false;  // out of the list
    };
    struct CallBackEntity {
        int code = 0;
        int frame = 0;
        CommonCallBack1 callBack;
        TimerOwner thisObject;
        std::any param;
        bool removed = false;
    };

    static int64_t NowMillis();
    void RunFixedSteps();
    void RunTimers();
    void Drop(TimeEntity& entity);
    void RemoveUpdate(CallBackEntity& entity);

    int timeCount = 0;
    std::vector<std::shared_ptr<TimeEntity>> _timeMap;  // creation order
    int64_t _lastFrameTime = 0;
    bool mHasLastFrame = false;
    static constexpr float _maxFrameDt = 83.333336f;
    float _leftFrameDt = 0.0f;
    static constexpr float _oneFrameDt = 16.666666f;
    std::vector<std::shared_ptr<CallBackEntity>> updateCallFuncGroup;
    int callFuncNums = 0;
};

}  // namespace Tavol::Framework
