/*
 * Keeps two independent lists, millisecond timers and fixed-step callbacks, and runs both from
 * Tick. Entries are shared objects: a run walks a copy of the list from the newest back, so
 * callbacks may add or remove entries, and flags on the entries tell the walk which ones have gone
 * meanwhile. Removing a single timer only marks it and leaves the erasing to a later walk, while
 * removeAll and the fixed-step removals take entries out at once.
 */
#include "framework/timer_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/clock.h"
#include "framework/log_utils.h"

namespace Tavol::Framework {

// Rounds to the nearest millisecond, so 1.2346 s gives 1235. Period starts and frame times both
// come from here and can be subtracted from each other.
int64_t TimerManager::NowMillis() { return std::llround(Engine::GetClock().MonotonicSeconds() * 1000.0); }

int64_t TimerManager::GetTimeMiniStamp() { return Engine::GetClock().UtcMillis(); }

// ---- millisecond timers ---------------------------------------------------------

int TimerManager::Add(CommonCallBackN callBack, TimerOwner thisObject, int delay, uint32_t maxCount, bool immediate,
                      TimerArgs args) {
    // The 0 returned here is also refused by Remove, so a caller may hand the result back
    // unchecked.
    if (!thisObject) {
        LogUtils::LogError("TimerManager::Add needs an owner object (pass `this`); no timer was made");
        return 0;
    }
    auto entity = std::make_shared<TimeEntity>();
    // removeAll leaves this counter alone, so codes handed out earlier do not come to mean newer
    // timers.
    entity->code = ++timeCount;
    entity->delay = delay;
    entity->oldTime = NowMillis();
    entity->maxCount = maxCount;
    entity->callBack = std::move(callBack);
    entity->thisObject = thisObject;
    entity->args = std::move(args);
    // Listed before the immediate run, so that callback can already find the timer by owner or
    // handler. The local pointer keeps the entry alive even if the callback calls removeAll.
    _timeMap.push_back(entity);
    if (immediate) {
        // The immediate run is one of the runs; none left is never "minus one".
        entity->maxCount = std::max<int64_t>(entity->maxCount - 1, 0);
        entity->callBack(entity->args);
    }
    return entity->code;
}

int TimerManager::SetTimeout(CommonCallBackN callBack, TimerOwner thisObject, int delay, TimerArgs args) {
    return Add(std::move(callBack), thisObject, delay, 1, false, std::move(args));
}

bool TimerManager::Remove(int code) {
    if (code <= 0) return false;
    for (const auto& entity : _timeMap) {
        if (entity->code == code) {
            // Until a walk drops the entry it can still be found, so a second Remove of the same
            // code before then also answers true.
            entity->marked = true;
            return true;
        }
    }
    return false;
}

bool TimerManager::RemoveByCallBack(TimerOwner thisObject, const CommonCallBackN& callBack) {
    for (auto it = _timeMap.rbegin(); it != _timeMap.rend(); ++it) {
        TimeEntity& entity = **it;
        if (entity.callBack == callBack) {
            if (!thisObject || entity.thisObject == thisObject) entity.marked = true;
            return true;
        }
    }
    return false;
}

bool TimerManager::RemoveByObject(TimerOwner object) {
    for (auto it = _timeMap.rbegin(); it != _timeMap.rend(); ++it) {
        if ((*it)->thisObject == object) {
            (*it)->marked = true;
            return true;
        }
    }
    return false;
}

void TimerManager::removeAll() {
    // A walk in progress holds its own copy of the list; the flag makes it skip these entries.
    for (const auto& entity : _timeMap) entity->dropped = true;
    _timeMap.clear();
}

// The caller must hold its own reference to the entry, as RunTimers does through its copy: the
// erase releases the list's one, and the callback may still have to run.
void TimerManager::Drop(TimeEntity& entity) {
    entity.dropped = true;
    entity.marked = false;
    std::erase_if(_timeMap, [&](const auto& e) { return e.get() == &entity; });
}

// ---- fixed-step callbacks -----------------------------------------------------------

int TimerManager::RegistObjUpdate(CommonCallBack1 callFunc, TimerOwner callThisObj, std::any param, int frame) {
    auto entity = std::make_shared<CallBackEntity>();
    // Counted apart from the timer codes, so the same number can name an entry in both lists.
    entity->code = ++callFuncNums;
    entity->frame = frame;
    entity->callBack = std::move(callFunc);
    entity->thisObject = callThisObj;
    entity->param = std::move(param);
    updateCallFuncGroup.push_back(std::move(entity));
    return callFuncNums;
}

void TimerManager::RemoveUpdate(CallBackEntity& entity) {
    entity.removed = true;
    std::erase_if(updateCallFuncGroup, [&](const auto& e) { return e.get() == &entity; });
}

void TimerManager::DeleteObjUpdate(int callId, const CommonCallBack1& callFunc, TimerOwner callThisObj) {
    // The first criterion given decides alone: an id above 0, then the callback, then the owner.
    // With none given, the empty owner matches entries registered without one.
    auto matches = [&](const CallBackEntity& e) {
        if (callId > 0) return e.code == callId;
        if (callFunc) return e.callBack == callFunc;
        return e.thisObject == callThisObj;
    };
    for (const auto& entity : updateCallFuncGroup)
        if (matches(*entity)) entity->removed = true;
    std::erase_if(updateCallFuncGroup, [](const auto& e) { return e->removed; });
}

// ---- the frame ------------------------------------------------------------------------

void TimerManager::Tick() {
    // Each part reads the clock itself, so time spent in the fixed steps already counts for the
    // timers.
    RunFixedSteps();
    RunTimers();
}

void TimerManager::RunFixedSteps() {
    const int64_t now = NowMillis();
    // The first frame is treated as a full stall: it gets the most passes a frame may have.
    const float elapsed = mHasLastFrame ? static_cast<float>(std::max<int64_t>(now - _lastFrameTime, 0)) : _maxFrameDt;
    mHasLastFrame = true;
    _lastFrameTime = now;
    // The cap applies to the new time only, before the remainder is added. With 40 ms elapsed and
    // 5 left over, the budget is 45: two passes run and about 11.67 ms carry over.
    const float budget = std::min(_maxFrameDt, elapsed) + _leftFrameDt;
    const int passes = static_cast<int>(std::floor(budget / _oneFrameDt));
    _leftFrameDt = budget - static_cast<float>(passes) * _oneFrameDt;

    for (int pass = 0; pass < passes; ++pass) {
        // Callbacks may register or delete entries: walk a copy, newest first,
        // skipping entries removed meanwhile; new ones join on the next pass.
        std::vector<std::shared_ptr<CallBackEntity>> entries = updateCallFuncGroup;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            CallBackEntity& entry = **it;
            if (entry.removed) continue;
            // Taken out before the call, so a further pass in the same frame does not run it
            // again.
            if (entry.frame == 1) RemoveUpdate(entry);
            entry.callBack(entry.param);
        }
    }
}

void TimerManager::RunTimers() {
    // One reading serves the whole walk, so slow callbacks do not make later timers due in this
    // pass.
    const int64_t now = NowMillis();
    std::vector<std::shared_ptr<TimeEntity>> timers = _timeMap;
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) {
        TimeEntity& timer = **it;
        if (timer.dropped) continue;
        if (timer.marked || timer.thisObject.IsGone()) {
            Drop(timer);
            continue;
        }
        // Comes after the removal checks, so a timer that has no period can still be dropped.
        if (timer.delay <= 0) continue;
        // Whole periods only: with a delay of 100, a start at 1000 and now at 1350 this gives 3.
        // The start moves to 1300, keeping the odd 50 ms, the count falls by 3 and the callback
        // runs once.
        const int64_t periods = (now - timer.oldTime) / timer.delay;
        if (periods < 1) continue;
        if (timer.maxCount <= 0) {
            // Its runs were used up before this period (the immediate run of a one-shot).
            Drop(timer);
            continue;
        }
        timer.oldTime += periods * timer.delay;
        timer.maxCount -= periods;
        // Dropped before its last run, so within the callback Remove of this code already answers
        // false.
        if (timer.maxCount <= 0) Drop(timer);
        timer.callBack(timer.args);
    }
}

}  // namespace Tavol::Framework
