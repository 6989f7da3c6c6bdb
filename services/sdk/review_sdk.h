#pragma once
// The in-app review facility: ask for a review flow, then launch it. Both
// answer later, on the frame loop.
#include <functional>
#include <string>

namespace Tavol::Sdk {

class IReviewSdk {
public:
    virtual ~IReviewSdk() = default;
    // ok with an empty error, or not ok with the reason.
    virtual void RequestReviewFlow(std::function<void(bool ok, const std::string& error)> onDone) = 0;
    // Launches the flow obtained by the last successful request.
    virtual void LaunchReviewFlow(std::function<void(bool ok)> onDone) = 0;
};

}  // namespace Tavol::Sdk
