/*
 * Keeps delayed actions in a list and runs them from a hook on the app's Update phase. After first
 * sees that the hook is attached, then stores the action with its due time, a running number and
 * the current frame. Poll takes out what is due, sorts it and runs it.
 */
#include "services/sdk/desktop_scheduler.h"

#include <algorithm>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "framework/log_utils.h"

namespace Tavol::Sdk {
namespace {

uint64_t CurrentFrame() {
    Engine::App* app = Engine::App::TryCurrent();
    return app ? app->Timing().frameCount : 0;
}

}  // namespace

DesktopScheduler& DesktopScheduler::Shared() {
    static DesktopScheduler* scheduler = new DesktopScheduler();  // never destroyed: hooks may outlive statics
    return *scheduler;
}

void DesktopScheduler::AttachToRunningApp() {
    if (!mHookAlive.expired()) return;
    Engine::App* app = Engine::App::TryCurrent();
    if (!app) return;
    // After calls this before adding its own action, so only leftovers are cleared.
    if (!mActions.empty()) {
        Tavol::Framework::LogUtils::LogWarning("DesktopScheduler: dropping " + std::to_string(mActions.size()) +
                                               " action(s) of a frame loop that has ended");
        mActions.clear();
    }
    // The hook's lambda owns this token: once the lambda is destroyed, mHookAlive expires and the
    // next After attaches anew.
    auto alive = std::make_shared<int>(0);
    mHookAlive = alive;
    mFrameHook = app->AddPhaseHook(Engine::Phase::Update, [this, alive] { Poll(); });
}

void DesktopScheduler::After(double seconds, std::function<void()> action) {
    AttachToRunningApp();
    const double now = Engine::GetClock().MonotonicSeconds();
    mActions.push_back(Action{now + std::max(0.0, seconds), mNextOrder++, CurrentFrame(), std::move(action)});
}

void DesktopScheduler::Poll() {
    const double now = Engine::GetClock().MonotonicSeconds();
    const uint64_t frame = CurrentFrame();
    // Take the due ones out first: an action may schedule more, which wait
    // for a later frame.
    std::vector<Action> due;
    auto keep = std::stable_partition(mActions.begin(), mActions.end(), [&](const Action& a) {
        // After(0) asked in frame 10 is due at once but waits for frame 11. With no app the frame
        // is 0 and time alone decides.
        return !(a.due <= now && (a.frame != frame || frame == 0));
    });
    std::move(keep, mActions.end(), std::back_inserter(due));
    mActions.erase(keep, mActions.end());
    std::sort(due.begin(), due.end(), [](const Action& a, const Action& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Action& action : due) {
        if (action.work) action.work();
    }
}

}  // namespace Tavol::Sdk
