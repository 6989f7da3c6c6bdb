#pragma once
// Delayed actions for the desktop SDK stand-ins: an ad placeholder that stays
// up for a few seconds, a sandbox purchase, an answer that a real SDK would
// give a moment later. Delays are measured on Engine::GetClock()'s monotonic
// clock, so tests step them; due actions run on the frame loop (Update phase)
// in the order they fell due, then in the order they were asked for. The
// scheduler hooks itself into the running App on the first After; actions left
// from an App that has ended are dropped.
//
// Frame-loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/subscription.h"

namespace Tavol::Sdk {

class DesktopScheduler {
public:
    static DesktopScheduler& Shared();

    // Runs the action once `seconds` have passed, at the earliest in the next frame.
    void After(double seconds, std::function<void()> action);
    // Runs every action that is due (the frame hook calls it).
    void Poll();
    size_t PendingCount() const { return mActions.size(); }

private:
    struct Action {
        double due = 0.0;
        uint64_t order = 0;
        uint64_t frame = 0;  // the frame it was asked in: it never runs in that one
        std::function<void()> work;
    };
    void AttachToRunningApp();

    std::vector<Action> mActions;
    uint64_t mNextOrder = 0;
    std::weak_ptr<int> mHookAlive;
    Engine::Subscription mFrameHook;
};

}  // namespace Tavol::Sdk
