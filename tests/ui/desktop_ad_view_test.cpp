// The desktop ads on screen: the full-screen ad panel over the game (its
// countdown, the game standing still behind it, the close button, the reward
// only for a rewarded ad watched to the end) and the banner strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/time.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/desktop_ad_view.h"

namespace {

using Tavol::Framework::DesktopAdView;
using Tavol::Sdk::AdErrorInfo;
using Tavol::Sdk::AdFormat;
using Tavol::Sdk::AdImpressionInfo;
using Tavol::Sdk::DesktopAdSdk;

// Keeps the callbacks as strings in order of arrival, so a test can compare a whole run at once,
// for example {"displayed u", "reward u", "hidden u"}. Load results and paid revenue leave no
// entry, so expected lists must not mention them.
class AdOutcomes final : public Tavol::Sdk::IAdSdkListener {
public:
    std::vector<std::string> entries;
    void OnAdLoaded(AdFormat, const std::string&) override {}
    void OnAdLoadFailed(AdFormat, const std::string&, const AdErrorInfo&) override {}
    void OnAdDisplayed(AdFormat, const std::string& u) override { entries.push_back("displayed " + u); }
    // A failed display gets its own entry, so it shows up in the exact comparison instead of only
    // as a missing "displayed".
    void OnAdDisplayFailed(AdFormat, const std::string& u, const AdErrorInfo&) override {
        entries.push_back("displayFailed " + u);
    }
    void OnAdHidden(AdFormat, const std::string& u) override { entries.push_back("hidden " + u); }
    void OnAdReceivedReward(AdFormat, const std::string& u) override { entries.push_back("reward " + u); }
    void OnAdRevenuePaid(AdFormat, const std::string&, const AdImpressionInfo&) override {}
};

class DesktopAdViewTest : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        ads.SetListener(listener);
        ads.Initialize({});
        ads.SetView(view);
        H().StepFrames(1);
    }
    // Loads the unit and shows it; the panel is up a frame later.
    void Show(AdFormat format, const std::string& unit) {
        ads.LoadAd(format, unit);
        H().StepFrames(1);
        ads.ShowAd(format, unit);
        H().StepFrames(1);
    }
    // Invokes onClick directly, so no pointer or raycast takes part. A failed ASSERT leaves only
    // this helper: the calling test records the failure and runs on.
    void TapClose() {
        ASSERT_NE(view->AdPanel(), nullptr);
        Engine::GameObject* close = view->AdPanel()->Find("btn_close");
        ASSERT_NE(close, nullptr);
        close->GetComponent<Engine::Button>()->onClick.Invoke();
        H().StepFrames(1);
    }
    // Nothing is checked for null here, so call it only while the panel is up.
    std::string Countdown() const {
        return view->AdPanel()->Find("text_countdown")->GetComponent<Engine::Text>()->GetText();
    }

    std::shared_ptr<AdOutcomes> listener = std::make_shared<AdOutcomes>();
    std::shared_ptr<DesktopAdView> view = std::make_shared<DesktopAdView>();
    DesktopAdSdk ads;
};

TEST_F(DesktopAdViewTest, TheAdStaysUpWithTheGameStillUntilClosedAndRewardsOnlyAWatchedRewardedAd) {
    struct Case {
        const char* name;
        AdFormat format;
        double watchSeconds;  // before the close
        std::vector<std::string> outcome;
    };
    // The rewarded watch times are built on the SDK's default length and follow a change to it.
    // The "3" expected from the countdown below is a literal and does not.
    const double full = DesktopAdSdk::kDefaultPlaceholderSeconds;
    const Case cases[] = {
        {"rewarded watched", AdFormat::Rewarded, full + 0.5, {"displayed u", "reward u", "hidden u"}},
        {"rewarded closed early", AdFormat::Rewarded, full - 1.0, {"displayed u", "hidden u"}},
        {"interstitial closed early", AdFormat::Interstitial, 0.5, {"displayed u", "hidden u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener->entries.clear();
        // A scale other than 1 tells a restored value from a plain reset: closing must bring back
        // 0.5.
        Engine::Time::SetTimeScale(0.5f);
        Show(c.format, "u");
        ASSERT_NE(view->AdPanel(), nullptr);
        EXPECT_TRUE(Engine::Application::IsPaused());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f) << "the game stands still behind the ad";
        EXPECT_EQ(Countdown(), "3");
        EXPECT_EQ(view->AdPanel()->Find("text_reward") != nullptr, c.format == AdFormat::Rewarded);

        // The countdown has to run on although the time scale is 0 by now, so it cannot depend on
        // scaled time.
        H().StepSeconds(c.watchSeconds);
        EXPECT_TRUE(ads.IsShowing()) << "a desktop ad with a view waits for its close";
        // Comparing two booleans checks both directions: the text must read "Ad finished" after
        // full + 0.5 seconds and must not after full - 1.0.
        EXPECT_EQ(Countdown() == "Ad finished", c.watchSeconds >= full);
        TapClose();
        EXPECT_EQ(listener->entries, c.outcome);
        // The view and the SDK serve the next case too, so the panel, the pause and the time scale
        // must be back in place before the loop goes on.
        EXPECT_EQ(view->AdPanel(), nullptr);
        EXPECT_FALSE(Engine::Application::IsPaused());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f) << "the time scale from before comes back";
        EXPECT_FALSE(ads.IsShowing());
    }
}

TEST_F(DesktopAdViewTest, TheAdPanelCoversTheScreenOnTheTopLayerAndEatsTouches) {
    Show(AdFormat::Interstitial, "i");
    Engine::GameObject* panel = view->AdPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), Root().LevelContainer(Tavol::Framework::UILevel::AlwayTop));
    auto* rect = panel->GetComponent<Engine::RectTransform>();
    const Engine::Rect parent = rect->ParentRect();
    EXPECT_EQ(rect->RectInParent(parent).size, parent.size);
    // Without this, two empty rects would pass the size comparison above.
    EXPECT_GT(parent.size.x, 0.0f);
    EXPECT_TRUE(panel->GetComponent<Engine::Image>()->RaycastTarget());
    // Closing lifts the pause and the zero time scale, which are reached through static calls and
    // are not members of this fixture.
    TapClose();
}

TEST_F(DesktopAdViewTest, TheBannerStripShowsAlongTheBottomOnlyAfterItExists) {
    ads.ShowBanner("b");
    EXPECT_EQ(view->Banner(), nullptr) << "no banner made yet";
    ads.CreateBanner("b");
    H().StepFrames(1);
    // The show is asked for again, because the call made before the banner existed is not counted
    // on to take effect later.
    ads.ShowBanner("b");
    ASSERT_NE(view->Banner(), nullptr);
    EXPECT_TRUE(view->Banner()->ActiveSelf());
    auto* rect = view->Banner()->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->Size().y, DesktopAdView::kBannerHeight);
    const Engine::Rect parent = rect->ParentRect();
    const Engine::Rect strip = rect->RectInParent(parent);
    // The rect's min.y is its lower edge, so matching the parent's min.y puts the strip at the
    // bottom.
    EXPECT_NEAR(strip.min.y, parent.min.y, 0.5f) << "along the bottom";
    EXPECT_NEAR(strip.size.x, parent.size.x, 0.5f) << "the whole width";

    // A full-screen ad draws over the strip.
    Show(AdFormat::Interstitial, "i");
    // A later sibling draws on top, so the ad panel needs the higher index. The comparison only
    // means something while both share a parent.
    EXPECT_LT(view->Banner()->SiblingIndex(), view->AdPanel()->SiblingIndex());
    TapClose();

    ads.HideBanner("b");
    // Hiding keeps the object: Banner() still returns it, only inactive.
    EXPECT_FALSE(view->Banner()->ActiveSelf());
}

}  // namespace
