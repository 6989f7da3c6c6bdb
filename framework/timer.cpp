/*
 * Runs countdown timers from one process-wide list: a new timer joins it on creation, and a pass
 * steps the listed timers against a clock reading, raising progress first and completion after it.
 * The reading comes from an installed time source or else from the engine. A timer counts as live
 * exactly while it is in the list, and lookups by flag give the oldest match. Stopping takes a
 * timer out, which a handler may do in the middle of a pass, so passes walk a copy.
 */
#include "framework/timer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/time.h"
#include "framework/frame_services.h"
#include "framework/log_utils.h"

namespace Tavol::Framework {

namespace {

constexpr std::string_view kPrefix = "【TimerTrigger（容错）】:";

struct Kit {
    std::vector<std::shared_ptr<Timer>> timers;  // live timers, creation order
    Timer::TimeSource timeSource;
    bool showLog = true;
};

// A function-local static is built on first use, so the list exists before the first timer
// whatever the order of static initialisation.
Kit& GetKit() {
    static Kit kit;
    return kit;
}

void Warn(std::string_view message) {
    if (GetKit().showLog) LogUtils::PlatformLogWarning(std::string(kPrefix) + std::string(message));
}

// to_chars writes the shortest text that reads back as the same float (2.5 gives "2.5") and adds
// no terminating zero, so the string has to end at result.ptr.
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Without a running App there is no frame time to read: the monotonic clock then serves both kinds
// of timer and the argument has no effect.
double DefaultTime(bool ignorTimescale) {
    if (Engine::App::TryCurrent()) {
        return ignorTimescale ? Engine::Time::RealtimeSinceStartup() : Engine::Time::GameTime();
    }
    return Engine::GetClock().MonotonicSeconds();
}

const std::string kNotFound = "此定时器已完成触发或无此定时器！";

// Searches in creation order, so with a repeated flag the older timer hides the newer one until it
// is stopped.
std::shared_ptr<Timer> FindLive(const std::string& flag) {
    for (const auto& timer : GetKit().timers)
        if (timer->Flag() == flag) return timer;
    return nullptr;
}

}  // namespace

// ---- the kit -----------------------------------------------------------------

Timer::Timer(Private, float time, std::string flag, bool loop, bool ignorTimescale)
    : _time(time), _loop(loop), _ignorTimescale(ignorTimescale), _flag(std::move(flag)) {
    // The object's address in decimal digits becomes the flag. Two living timers cannot share an
    // address, and 24 characters hold the 20 digits of the largest 64-bit value.
    if (_flag.empty()) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, reinterpret_cast<uintptr_t>(this));
        _flag.assign(buffer, result.ptr);
    }
    // The start is read from the time source in place at construction; a source installed later
    // leaves this start on the old clock.
    cachedTime = CurrentTime();
}

std::shared_ptr<Timer> Timer::AddTimer(float time, const std::string& flag, bool loop, bool ignorTimescale) {
    if (!flag.empty() && FindLive(flag)) Warn("存在相同的标识符【" + flag + "】！");
    auto timer = std::make_shared<Timer>(Private{}, time, flag, loop, ignorTimescale);
    GetKit().timers.push_back(timer);
    // While the game runs, timers need their driver; without an App (tools,
    // tests of the kit alone) the owner calls UpdateAllTimer itself.
    if (Engine::App::TryCurrent()) TimerDriver::Get();
    return timer;
}

// Exist filters out null and already stopped timers, which lead to a warning instead of a call.
void Timer::Pause(const std::shared_ptr<Timer>& timer) {
    if (Exist(timer)) {
        timer->SetIsPause(true);
    } else {
        Warn(kNotFound);
    }
}

void Timer::Pause(const std::string& flag) {
    if (auto timer = FindLive(flag)) {
        timer->SetIsPause(true);
    } else {
        Warn("定时器已完成触发或无此定时器！---Flag【" + flag + "】。");
    }
}

void Timer::Resum(const std::shared_ptr<Timer>& timer) {
    if (Exist(timer)) {
        timer->SetIsPause(false);
    } else {
        Warn(kNotFound);
    }
}

void Timer::Resum(const std::string& flag) {
    if (auto timer = FindLive(flag)) {
        timer->SetIsPause(false);
    } else {
        Warn("定时器已完成触发或无此定时器！---Flag【" + flag + "】。");
    }
}

void Timer::DelTimer(const std::shared_ptr<Timer>& timer) {
    if (Exist(timer)) {
        timer->Stop();
    } else {
        Warn(kNotFound);
    }
}

void Timer::DelTimer(const std::string& flag) {
    if (auto timer = FindLive(flag)) {
        timer->Stop();
    } else {
        Warn(kNotFound);
    }
}

// Handlers carry no method name here, so the warning names the handler kind.
void Timer::DelTimer(const CompletedHandler& completedEvent) {
    // Stop erases from the list being walked, so the loop must return right after it; going on
    // would use invalid iterators. One call therefore stops one timer, the oldest holding the
    // handler.
    for (const auto& timer : GetKit().timers) {
        if (timer->EndEvent.Contains(completedEvent)) {
            timer->Stop();
            return;
        }
    }
    Warn("定时器已完成触发或无此定时器！---方法名：【EndEvent】。");
}

void Timer::DelTimer(const UpdateHandler& updateEvent) {
    for (const auto& timer : GetKit().timers) {
        if (timer->UpdateEvent.Contains(updateEvent)) {
            timer->Stop();
            return;
        }
    }
    Warn("定时器已完成触发或无此定时器！---方法名：【UpdateEvent】。");
}

bool Timer::Exist(const std::string& flag) { return FindLive(flag) != nullptr; }

// Compares pointers, not flags: a held timer that has stopped is reported as gone even when a
// newer one carries its flag.
bool Timer::Exist(const std::shared_ptr<Timer>& timer) {
    if (!timer) return false;
    const auto& timers = GetKit().timers;
    return std::find(timers.begin(), timers.end(), timer) != timers.end();
}

std::shared_ptr<Timer> Timer::GetTimer(const std::string& flag) { return FindLive(flag); }

void Timer::RemoveAll() {
    // Stopping edits the list: stop the timers of a copy.
    std::vector<std::shared_ptr<Timer>> timers = GetKit().timers;
    for (const auto& timer : timers) timer->Stop();
    GetKit().timers.clear();
}

void Timer::ShowLog(bool on) { GetKit().showLog = on; }

// The copy keeps the iteration valid while handlers add or stop timers, and keeps the objects
// alive to the end of the pass. A stopped timer still in the copy is turned away by the finish
// check in Step.
void Timer::UpdateAllTimer() {
    std::vector<std::shared_ptr<Timer>> timers = GetKit().timers;
    for (const auto& timer : timers) timer->Step();
}

void Timer::SetTimeSource(TimeSource source) { GetKit().timeSource = std::move(source); }

// ---- one timer -------------------------------------------------------------------

float Timer::CurrentTime() const {
    const Kit& kit = GetKit();
    return static_cast<float>(kit.timeSource ? kit.timeSource(_ignorTimescale) : DefaultTime(_ignorTimescale));
}

// A handler attached after the timer has stopped is stored but does not run, since Step returns
// early.
void Timer::AddEvent(CompletedHandler completedEvent) {
    if (!EndEvent.Contains(completedEvent)) EndEvent.Add(std::move(completedEvent));
}

void Timer::AddEvent(UpdateHandler updateEvent) {
    if (!UpdateEvent.Contains(updateEvent)) UpdateEvent.Add(std::move(updateEvent));
}

// The start of the period stays where it was: a 10 s timer that is 4 s in and is set to 6 ends
// after 2 more seconds. A refused change still returns the timer, so a chain of setters goes on.
Timer& Timer::SetTime(float time) {
    if (_isFinish) {
        Warn("计时已经结束！");
        return *this;
    }
    if (time == _time) {
        Warn("时间已被设置，请勿重复操作！");
        return *this;
    }
    if (time < 0.0f) {
        Warn("时间不支持负数，已自动取正！");
        time = std::fabs(time);
    }
    if (time < timePassed) {
        // The end then fires on the next step.
        Warn("时间设置过短【passed:set=>" + FloatText(timePassed) + ":" + FloatText(time) + "】,事件提前触发！");
    }
    _time = time;
    return *this;
}

Timer& Timer::Setloop(bool loop) {
    if (_isFinish) {
        Warn("定时器已失效,设置Loop Fail！");
    } else {
        // Step reads this after the completion event, so a completion handler can still turn the
        // repeat on or off.
        _loop = loop;
    }
    return *this;
}

Timer& Timer::SetIgnoreTimeScale(bool ignorTimescale) {
    if (_isFinish) {
        Warn("定时器已失效，设置IgnoreTimescale Fail！");
    } else {
        _ignorTimescale = ignorTimescale;
    }
    return *this;
}

void Timer::SetIsPause(bool pause) {
    if (_isFinish) {
        Warn("计时已经结束！");
        return;
    }
    if (pause) {
        Pause();
    } else {
        Resume();
    }
}

// timePassed keeps its value from the last step, and Resume counts on from there.
void Timer::Pause() { _isPause = true; }

void Timer::Resume() {
    if (!_isPause) {
        Warn("计时并未处于暂停状态！");
        return;
    }
    // Moves the start so that the time already counted is kept: with 3 s passed and a resume at
    // clock 20, the start becomes 17, and a step at 21 gives 4 s.
    cachedTime = CurrentTime() - timePassed;
    _isPause = false;
}

// Either event may stop the timer from inside its handler, so the finish flag is checked again
// after each one.
void Timer::Step() {
    if (_isFinish || _isPause) return;
    timePassed = CurrentTime() - cachedTime;
    if (UpdateEvent.Count() > 0) {
        // A zero period is complete at once (and must not divide by zero).
        const float progress = _time > 0.0f ? std::clamp(timePassed / _time, 0.0f, 1.0f) : 1.0f;
        UpdateEvent.Invoke(progress);
        if (_isFinish) return;  // the handler stopped this timer
    }
    // _time is read afresh here, so a SetTime made by a progress handler counts in this same step.
    if (timePassed >= _time) {
        EndEvent.Invoke();
        if (_isFinish) return;
        // A 1 s loop stepped at 1.3 s ends its next period at 2.3 s at the earliest.
        if (_loop) {
            // The next period starts now: an overshoot is not made up.
            cachedTime = CurrentTime();
        } else {
            Stop();
        }
    }
}

// Duration() answers -1 from here on. A second call finds nothing in the list and only sets the
// same values again.
void Timer::Stop() {
    std::shared_ptr<Timer> keepAlive;  // the kit may hold the last reference
    auto& timers = GetKit().timers;
    auto found = std::find_if(timers.begin(), timers.end(), [this](const auto& t) { return t.get() == this; });
    if (found != timers.end()) {
        // Erasing may release the last owner of this object; this reference holds it until the
        // members below have been written.
        keepAlive = *found;
        timers.erase(found);
    }
    _time = -1.0f;
    _isFinish = true;
    _isPause = false;
    UpdateEvent.Clear();
    EndEvent.Clear();
}

// ---- TimerExtend -------------------------------------------------------------------

std::shared_ptr<Timer> TimerExtend::OnCompleted(std::shared_ptr<Timer> timer, Timer::CompletedHandler handler) {
    // The handler's type selects the AddEvent overload, and the returned pointer lets OnCompleted
    // and OnUpdated be nested around AddTimer.
    if (timer) timer->AddEvent(std::move(handler));
    return timer;
}

std::shared_ptr<Timer> TimerExtend::OnUpdated(std::shared_ptr<Timer> timer, Timer::UpdateHandler handler) {
    if (timer) timer->AddEvent(std::move(handler));
    return timer;
}

}  // namespace Tavol::Framework
