#pragma once
// The audio kit's own clock of pending end-of-clip calls: a component
// singleton that keeps two heaps of timed items ordered by fire time, one on
// the engine's scaled game time and one on unscaled real time. Each frame it
// records both times, then calls, real time first, every item whose fire time
// is earlier than the current time; an item that repeats is posted again from
// that frame. So an item fires on the first frame past its fire time, and
// stopping game time holds every game-time item.
//
// Items are pooled (SafeObjectPool<TimeItem>); whoever posts one keeps its id
// to cancel it or ask how long it has left. A cancelled item is dropped
// without a call when its turn comes.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "framework/safe_object_pool.h"
#include "framework/scene_singleton.h"
#include "framework/singleton.h"

namespace Tavol::Framework::Audio {

class TimeItem final : public IPoolable {
public:
    // The tick number counts calls from 1.
    using Callback = std::function<void(int tick)>;

    // A pooled item; repeatCount -1 repeats forever, 1 fires once.
    static std::unique_ptr<TimeItem> Allocate(Callback callback, float delaySeconds, int repeatCount);

    float DelayTime() const { return mDelayTime; }
    int RepeatCount() const { return mRepeatCount; }
    bool IsEnable() const { return mIsEnable; }
    double SortScore() const { return mSortScore; }

    void OnRecycled() override;

private:
    friend class Timer;

    float mDelayTime = 0.0f;
    bool mIsEnable = true;
    int mRepeatCount = 1;
    double mSortScore = 0.0;
    Callback mCallback;
    int mCallbackTick = 0;
    uint64_t mId = 0;
    uint64_t mSequence = 0;  // posting order: equal fire times run first-posted first
};

class Timer final : public Engine::Component, public ISingleton {
public:
    static constexpr size_t kInitialCapacity = 128;

    static Timer* Instance() { return SceneSingletonProperty<Timer>::Instance(); }
    // The live instance without making one (null during shut-down or before first use).
    static Timer* Existing();

    // --- Posting (fire time = that heap's current time + the item's delay);
    // each returns the item's id
    uint64_t Post2Really(std::unique_ptr<TimeItem> item);
    uint64_t Post2Scale(std::unique_ptr<TimeItem> item);

    // --- Posted items
    // Disables the item: it is dropped uncalled. Unknown or finished ids do nothing.
    void Cancel(uint64_t id);
    // Seconds from the current time of its heap to its fire time; -1 when the
    // id is not pending.
    double TimeLeft(uint64_t id) const;
    size_t PendingCount() const { return mLive.size(); }

    // The times recorded at the start of this frame's pass (-1 before set-up).
    double CurrentScaleTime() const { return mScaleHeap.current; }
    double CurrentRealTime() const { return mRealHeap.current; }

    void OnSingletonInit() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Heap {
        std::vector<std::unique_ptr<TimeItem>> items;  // binary min-heap on fire time
        double current = -1.0;
    };
    uint64_t Post(Heap& heap, std::unique_ptr<TimeItem> item);
    void Run(Heap& heap);
    static bool Later(const std::unique_ptr<TimeItem>& a, const std::unique_ptr<TimeItem>& b);

    Heap mRealHeap;
    Heap mScaleHeap;
    std::unordered_map<uint64_t, TimeItem*> mLive;  // posted or being called
    std::unordered_map<uint64_t, const Heap*> mHeapOf;
    uint64_t mNextId = 1;
    static inline Engine::Handle<Timer> sCurrent;
    uint64_t mNextSequence = 1;
};

// A group of posted items that are cancelled together (an owner's pending
// calls). Add takes the id Post2Really or Post2Scale gave; Clear cancels every
// item added and keeps the helper usable; Dispose clears it for good, and an
// Add after that is refused with the error "TimeHelper Not Use Able...".
class TimerHelper {
public:
    TimerHelper() { mTimeItemList.reserve(2); }
    ~TimerHelper() { Clear(); }
    TimerHelper(const TimerHelper&) = delete;
    TimerHelper& operator=(const TimerHelper&) = delete;

    void Add(uint64_t timeItemId);
    void Clear();
    void Dispose();
    bool IsUseAble() const { return mIsUseAble; }
    size_t Count() const { return mTimeItemList.size(); }

private:
    std::vector<uint64_t> mTimeItemList;
    bool mIsUseAble = true;
};

}  // namespace Tavol::Framework::Audio
