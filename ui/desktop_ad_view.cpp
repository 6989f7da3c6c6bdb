/*
 * Draws a simulated full-screen ad and a banner strip from plain UI objects on the top layer.
 * ShowFullScreen builds a panel whose component counts down while the game's time scale is zero;
 * closing it restores the scale, removes the panel and reports whether the countdown had run out.
 * The banner is built when first shown and afterwards switched on and off. InstallOnDesktopAds
 * connects a view to the ad service when that service is the desktop one.
 */
#include "ui/desktop_ad_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"
#include "engine/platform/time.h"
#include "framework/log_utils.h"
#include "services/sdk/sdk_layers.h"
#include "ui/ui_root.h"

namespace Tavol::Framework {

using Engine::Color;
using Engine::GameObject;
using Tavol::Sdk::AdFormat;

namespace {

constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";

GameObject* Rect(GameObject* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 size = {0, 0}, glm::vec2 position = {0, 0}) {
    // Equal anchors make size the rect's own size. Anchors that differ stretch it with the parent
    // and size is added on top, so {0, 0} to {1, 1} with zero size fills the parent.
    GameObject* go = parent->CreateChild(name);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

Engine::Image* Fill(GameObject* go, Color color, bool catchesTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesTouches);
    return image;
}

Engine::Text* Label(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, int fontSize,
                    std::string text) {
    GameObject* go = Rect(parent, name, anchor, anchor, size);
    auto* label = go->AddComponent<Engine::Text>();
    label->SetFont(kFont);
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(Engine::kWhite);
    // Text takes no touches, so the X laid over the close button leaves the click to the button.
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

GameObject* TopLayer() {
    UIRoot* root = UIRoot::Instance();
    // Null without a UI root. The two callers differ: the full-screen ad still reports a result,
    // the banner simply does not appear.
    return root ? root->LevelContainer(UILevel::AlwayTop) : nullptr;
}

// The ad panel's clock and its close button.
class DesktopAdPanel final : public Engine::Component {
public:
    AdFormat format = AdFormat::Interstitial;
    double remaining = 0.0;
    std::function<void(bool watched)> closed;
    Engine::Text* countdown = nullptr;
    Engine::Text* reward = nullptr;
    Engine::Subscription closeClick;
    float pausedTimeScale = 1.0f;  // the game's time scale before the ad

    void Refresh() {
        const bool done = remaining <= 0.0;
        if (countdown) {
            countdown->SetFontSize(done ? 64 : 110);
            // Rounding up keeps a 0 off the screen: 4.2 seconds left reads 5 and 0.3 reads 1, then
            // the text changes to the finished message.
            countdown->SetText(done ? std::string("Ad finished")
                                    : std::to_string(static_cast<int>(std::ceil(remaining))));
        }
        // Only rewarded ads have this label; for the others the pointer stays null.
        if (reward)
            reward->SetText(done ? std::string("Reward earned! Close to collect")
                                 : std::string("Watch to the end for the reward"));
    }
    void Update() override {
        // After the end the texts no longer change, so the per-frame work stops. The frame that
        // crosses zero still reaches Refresh and shows the finished state.
        if (remaining <= 0.0) return;
        remaining -= Engine::Time::UnscaledDeltaTime();
        Refresh();
    }
    void Close() {
        Engine::Time::SetTimeScale(pausedTimeScale);
        // Emptying the member means a repeated Close finds no callback, so the result is reported
        // once. The local copy also outlives the panel.
        auto done = std::exchange(closed, {});
        // Read before the panel is destroyed, since remaining belongs to it.
        const bool watched = remaining <= 0.0;
        GameObject& go = GetGameObject();
        go.SetActive(false);
        Engine::Destroy(&go);
        // Runs last, with the time scale restored. If the callback opens another ad, that ad then
        // saves the game's real scale instead of the zero set for this one.
        if (done) done(watched);
    }
};

}  // namespace

void DesktopAdView::ShowFullScreen(AdFormat format, double seconds, std::function<void(bool watched)> closed) {
    GameObject* layer = TopLayer();
    if (!layer) {
        LogUtils::LogWarning("DesktopAdView: no UI root; the ad closes unseen");
        // The callback runs even though nothing was drawn, so a caller waiting for it can go on;
        // it is told the ad was watched.
        if (closed) closed(true);
        return;
    }
    const bool rewarded = format == AdFormat::Rewarded;
    GameObject* panel = Rect(layer, "desktop_ad_panel", {0, 0}, {1, 1});
    // The backdrop takes touches so that they do not reach the UI beneath the ad.
    Fill(panel, Color::Rgba8(12, 16, 28, 240), true);
    Label(panel, "text_kind", {0.5f, 0.78f}, {640, 80}, 46, rewarded ? "Rewarded ad" : "Ad");
    Label(panel, "text_note", {0.5f, 0.7f}, {640, 50}, 26, "A desktop stand-in for a real ad");
    auto* component = panel->AddComponent<DesktopAdPanel>();
    component->format = format;
    component->remaining = seconds;
    component->closed = std::move(closed);
    component->countdown = Label(panel, "text_countdown", {0.5f, 0.5f}, {600, 160}, 110, "");
    if (rewarded) component->reward = Label(panel, "text_reward", {0.5f, 0.38f}, {660, 60}, 30, "");

    // Anchored to the top right corner and moved 70 left and 170 down from it. The button works
    // from the start; pressed before the countdown ends, it reports false.
    GameObject* close = Rect(panel, "btn_close", {1, 1}, {1, 1}, {96, 96}, {-70, -170});
    Fill(close, Color::Rgba8(255, 255, 255, 60), true)->shape = Engine::ImageShape::Circle;
    Label(close, "text_x", {0.5f, 0.5f}, {96, 96}, 48, "X");
    auto* button = close->AddComponent<Engine::Button>();
    Engine::Handle<DesktopAdPanel> owner(component);
    component->closeClick = button->onClick.Add([owner] {
        if (DesktopAdPanel* p = owner.Get()) p->Close();
    });
    // Fills the labels, created empty above, before the first Update. With zero or negative
    // seconds the ad shows as finished at once.
    component->Refresh();
    // The game stands still behind the ad, as an app sent to the background
    // does; the countdown runs on unscaled time.
    component->pausedTimeScale = Engine::Time::TimeScale();
    // The old scale must be saved before this line, or Close would put back zero and the game
    // would stay frozen.
    Engine::Time::SetTimeScale(0.0f);
    mPanel = panel;
}

void DesktopAdView::SetBannerVisible(bool visible) {
    GameObject* banner = mBanner.Get();
    if (!visible) {
        if (banner) banner->SetActive(false);
        return;
    }
    // The handle is also empty once the strip has been destroyed, and then a new one is built.
    if (!banner) {
        GameObject* layer = TopLayer();
        if (!layer) return;
        // Stretches along the bottom edge; raising it by half its height rests a centred strip on
        // that edge, so a 100 high strip is centred at 50.
        banner = Rect(layer, "desktop_banner", {0, 0}, {1, 0}, {0, kBannerHeight}, {0, kBannerHeight / 2});
        Fill(banner, Color::Rgba8(40, 44, 60, 235), true);
        Label(banner, "text_banner", {0.5f, 0.5f}, {680, kBannerHeight}, 28, "Banner ad (desktop)");
        mBanner = banner;
    }
    banner->SetActive(true);
    // Full-screen ads open later and so draw over the strip.
    banner->SetAsFirstSibling();
}

std::shared_ptr<DesktopAdView> DesktopAdView::InstallOnDesktopAds(double loadSeconds) {
    auto* desktop = dynamic_cast<Tavol::Sdk::DesktopAdSdk*>(&Tavol::Sdk::SdkLayers::Ads());
    // With any other ad service nothing is installed and the caller gets null.
    if (!desktop) return nullptr;
    auto view = std::make_shared<DesktopAdView>();
    desktop->SetView(view);
    desktop->SetLoadSeconds(loadSeconds);
    const char* mode = std::getenv("TAVOL_DESKTOP_ADS");
    // Only the exact value fail has an effect. getenv returns null for an unset variable, which
    // strcmp must not receive.
    if (mode && std::strcmp(mode, "fail") == 0) {
        LogUtils::LogWarning("DesktopAdView: desktop ad loads set to fail (TAVOL_DESKTOP_ADS=fail)");
        desktop->SetFailLoads(true);
    }
    return view;
}

}  // namespace Tavol::Framework
