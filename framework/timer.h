#pragma once
// The countdown timer kit: flag-keyed countdowns in float seconds, on scaled
// game time or on unscaled real time, with a completion event at the end of
// each period and an optional progress event. Every feature timer of the game
// is a looping one-second unscaled timer (heart recovery, free coins, ...).
//
// Timers are shared objects: the kit keeps every live timer in creation order
// and a caller may hold one too. A stopped timer leaves the kit, its events
// are cleared and it never runs again; a held pointer to it stays valid.
//
// Each frame the timer driver (TimerDriver, frame_services.h) calls
// UpdateAllTimer, which steps every live timer once. Frame-loop only.
//
// Messages of the kit go to the log as warnings, only while ShowLog is on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/event_handler.h"

namespace Tavol::Framework {

class Timer {
public:
    using CompletedHandler = EventHandler<>;
    using UpdateHandler = EventHandler<float>;  // progress 0..1 of the period

    // ---- the kit ---------------------------------------------------------------
    // A running timer whose first period starts now. An empty flag becomes the
    // timer's own number; a flag already in use is only warned about and both
    // timers run.
    static std::shared_ptr<Timer> AddTimer(float time, const std::string& flag = "", bool loop = false,
                                           bool ignorTimescale = false);

    static void Pause(const std::shared_ptr<Timer>& timer);
    static void Pause(const std::string& flag);  // the first live timer with the flag
    static void Resum(const std::shared_ptr<Timer>& timer);
    static void Resum(const std::string& flag);
    // Stops a timer: by itself, by flag, or the first whose event is the handler.
    static void DelTimer(const std::shared_ptr<Timer>& timer);
    static void DelTimer(const std::string& flag);
    static void DelTimer(const CompletedHandler& completedEvent);
    static void DelTimer(const UpdateHandler& updateEvent);
    static bool Exist(const std::string& flag);
    static bool Exist(const std::shared_ptr<Timer>& timer);
    // The first live timer with the flag, or null.
    static std::shared_ptr<Timer> GetTimer(const std::string& flag);
    // Stops every timer.
    static void RemoveAll();
    static void ShowLog(bool on);

    // Steps every live timer once, in creation order. A timer stopped during
    // the pass is not stepped; one added during it first steps next frame.
    static void UpdateAllTimer();

    // Where the kit reads time, in seconds: game time when the argument is
    // false, real time since start when true. Defaults to the engine's frame
    // time; tests install their own. nullptr restores the default.
    using TimeSource = std::function<double(bool ignorTimescale)>;
    static void SetTimeSource(TimeSource source);

    // ---- one timer --------------------------------------------------------------
    // Attaches the handler unless an equal one is attached already.
    void AddEvent(CompletedHandler completedEvent);
    void AddEvent(UpdateHandler updateEvent);

    // Changes the period (negative values count as positive; see the .cpp for
    // the warnings). Returns this timer.
    Timer& SetTime(float time);
    Timer& Setloop(bool loop);
    Timer& SetIgnoreTimeScale(bool ignorTimescale);

    float Duration() const { return _time; }
    const std::string& Flag() const { return _flag; }
    bool IsFinish() const { return _isFinish; }
    bool IsPause() const { return _isPause; }
    // true pauses, false resumes: a paused span does not count.
    void SetIsPause(bool pause);
    // Seconds of the current period as of the last step.
    float TimePassed() const { return timePassed; }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    struct Private {};

public:
    Timer(Private, float time, std::string flag, bool loop, bool ignorTimescale);

private:
    float CurrentTime() const;
    void Step();
    void Stop();
    void Pause();
    void Resume();

    HandlerList<float> UpdateEvent;
    HandlerList<> EndEvent;
    float _time;
    bool _loop;
    bool _ignorTimescale;
    std::string _flag;
    float cachedTime = 0.0f;
    float timePassed = 0.0f;
    bool _isFinish = false;
    bool _isPause = false;
};

// Fluent forms of Timer::AddEvent; a null timer is passed through untouched.
class TimerExtend {
public:
    static std::shared_ptr<Timer> OnCompleted(std::shared_ptr<Timer> timer, Timer::CompletedHandler handler);
    static std::shared_ptr<Timer> OnUpdated(std::shared_ptr<Timer> timer, Timer::UpdateHandler handler);
};

}  // namespace Tavol::Framework
