/*
 * Runs delayed and repeating callbacks from two heaps, one on unscaled time and one on game time.
 * Post stamps an item with its due time and enters it in its heap and in two id maps; Update reads
 * both clocks, then fires what is due. Cancelling only disables the item and drops its id, and the
 * disabled item stays in the heap until its time comes and it is recycled. Items are pooled and
 * reused, so callers keep an id and not a pointer.
 */
#include "resources/audio/audio_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/time.h"
#include "framework/log_utils.h"

namespace Tavol::Framework::Audio {

std::unique_ptr<TimeItem> TimeItem::Allocate(Callback callback, float delaySeconds, int repeatCount) {
    std::unique_ptr<TimeItem> item = SafeObjectPool<TimeItem>::Instance()->Allocate();
    item->mCallback = std::move(callback);
    // A negative or non-finite delay would fire the item again within the same pass.
    item->mDelayTime = std::isfinite(delaySeconds) && delaySeconds > 0.0f ? delaySeconds : 0.0f;
    // A count of 3 fires three times and a negative one without end; 0 fires once, like 1.
    item->mRepeatCount = repeatCount;
    item->mIsEnable = true;
    item->mCallbackTick = 0;
    return item;
}

void TimeItem::OnRecycled() {
    mCallback = nullptr;
    mIsEnable = true;
    mRepeatCount = 1;
    mCallbackTick = 0;
    mSortScore = 0.0;
    // Post gives a new id only to an item whose id is 0, so an old id cannot reach the item's next
    // use.
    mId = 0;
}

Timer* Timer::Existing() {
    Timer* timer = sCurrent.Get();
    return timer && !timer->IsDestroyed() ? timer : nullptr;
}

void Timer::OnSingletonInit() {
    sCurrent = this;
    mRealHeap.items.reserve(kInitialCapacity);
    mScaleHeap.items.reserve(kInitialCapacity);
    mRealHeap.current = Engine::Time::UnscaledTime();
    mScaleHeap.current = Engine::Time::GameTime();
}

uint64_t Timer::Post2Really(std::unique_ptr<TimeItem> item) { return Post(mRealHeap, std::move(item)); }

uint64_t Timer::Post2Scale(std::unique_ptr<TimeItem> item) { return Post(mScaleHeap, std::move(item)); }

bool Timer::Later(const std::unique_ptr<TimeItem>& a, const std::unique_ptr<TimeItem>& b) {
    // The standard heap puts the greatest element in front, so ordering by later puts the earliest
    // due item there; equal times fire in the order posted.
    if (a->mSortScore != b->mSortScore) return a->mSortScore > b->mSortScore;
    return a->mSequence > b->mSequence;
}

uint64_t Timer::Post(Heap& heap, std::unique_ptr<TimeItem> item) {
    if (!item) return 0;
    if (item->mId == 0) item->mId = mNextId++;
    item->mSequence = mNextSequence++;
    // Counted from the clock reading of the last Update. A repeat with a delay of 0.5 that was due
    // at 5.5 but ran at 5.6 is next due at 6.1.
    item->mSortScore = heap.current + item->mDelayTime;
    const uint64_t id = item->mId;
    mLive[id] = item.get();
    mHeapOf[id] = &heap;
    heap.items.push_back(std::move(item));
    std::push_heap(heap.items.begin(), heap.items.end(), Later);
    return id;
}

void Timer::Cancel(uint64_t id) {
    auto it = mLive.find(id);
    if (it == mLive.end()) return;
    it->second->mIsEnable = false;
    mLive.erase(it);
    mHeapOf.erase(id);
}

double Timer::TimeLeft(uint64_t id) const {
    auto it = mLive.find(id);
    if (it == mLive.end()) return -1.0;
    return it->second->mSortScore - mHeapOf.at(id)->current;
}

void Timer::Update() {
    // Both clocks are read before either heap runs, so a callback that posts to the other heap
    // counts from this frame.
    mRealHeap.current = Engine::Time::UnscaledTime();
    mScaleHeap.current = Engine::Time::GameTime();
    Run(mRealHeap);
    Run(mScaleHeap);
}

void Timer::Run(Heap& heap) {
    // An item posted again during this pass fires no earlier than the next
    // frame, because its fire time is the current time plus its delay.
    while (!heap.items.empty() && heap.items.front()->mSortScore < heap.current) {
        std::pop_heap(heap.items.begin(), heap.items.end(), Later);
        std::unique_ptr<TimeItem> item = std::move(heap.items.back());
        heap.items.pop_back();
        if (item->mIsEnable) {
            const int tick = ++item->mCallbackTick;
            if (item->mRepeatCount > 0) --item->mRepeatCount;
            // A copy: the callback may cancel the item, which clears nothing it runs on.
            TimeItem::Callback callback = item->mCallback;
            if (callback) callback(tick);
        }
        // The callback may have cancelled the item, so the flag is read again.
        if (item->mIsEnable && item->mRepeatCount != 0) {
            Post(heap, std::move(item));
        } else {
            if (item->mIsEnable) {
                mLive.erase(item->mId);
                mHeapOf.erase(item->mId);
            }
            SafeObjectPool<TimeItem>::Instance()->Recycle(std::move(item));
        }
    }
}

void Timer::OnDestroy() {
    mLive.clear();
    mHeapOf.clear();
    for (Heap* heap : {&mRealHeap, &mScaleHeap}) {
        for (auto& item : heap->items) SafeObjectPool<TimeItem>::Instance()->Recycle(std::move(item));
        heap->items.clear();
    }
}

void TimerHelper::Add(uint64_t timeItemId) {
    if (!mIsUseAble) {
        LogUtils::LogError("TimeHelper Not Use Able...");
        return;
    }
    mTimeItemList.push_back(timeItemId);
}

void TimerHelper::Clear() {
    // The timer may be gone already at shut-down; then nothing is pending.
    if (Timer* timer = Timer::Existing()) {
        // Ids of finished items are no longer known to Cancel and are passed over.
        for (uint64_t id : mTimeItemList) timer->Cancel(id);
    }
    mTimeItemList.clear();
}

void TimerHelper::Dispose() {
    Clear();
    // From here on Add refuses ids; Clear alone leaves the helper usable.
    mIsUseAble = false;
}

}  // namespace Tavol::Framework::Audio
