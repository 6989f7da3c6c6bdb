#pragma once
// The desktop ads on screen: a full-screen ad panel over everything (its
// format, a countdown, a close button and, for a rewarded ad, the reward
// once the countdown has run out) and a banner strip along the bottom of the
// screen. Both are built in code on the UI root's top layer and eat the
// touches on them, as a real ad's screen does.
//
// While the ad panel is up the game's time stands still (time scale 0; the
// scale from before is put back when it closes), as for an app sent to the
// background; the countdown runs on unscaled time. Frame loop only.
#include <functional>
#include <memory>

#include "engine/scene/game_object.h"
#include "services/sdk/desktop_ad_sdk.h"

namespace Tavol::Framework {

class DesktopAdView final : public Tavol::Sdk::IDesktopAdView {
public:
    static constexpr float kBannerHeight = 110.0f;  // design canvas units

    void ShowFullScreen(Tavol::Sdk::AdFormat format, double seconds, std::function<void(bool watched)> closed) override;
    void SetBannerVisible(bool visible) override;

    // The open ad panel and the banner strip; null when not shown.
    Engine::GameObject* AdPanel() const { return mPanel.Get(); }
    Engine::GameObject* Banner() const { return mBanner.Get(); }

    // Puts this view on the desktop ad layer (when the desktop ads serve),
    // with loads taking `loadSeconds`; TAVOL_DESKTOP_ADS=fail in the
    // environment makes every load fail.
    static std::shared_ptr<DesktopAdView> InstallOnDesktopAds(double loadSeconds);

private:
    Engine::Handle<Engine::GameObject> mPanel;
    Engine::Handle<Engine::GameObject> mBanner;
};

}  // namespace Tavol::Framework
