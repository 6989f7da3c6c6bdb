// The rate-us gate and panel, and the feedback form posted to a real server
// on loopback, from their real templates, pressed by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/platform/http.h"
#include "hall/rate_us.h"
#include "hall/terms_panels.h"
#include "services/server_def.h"
#include "services/web_manager.h"
#include "tests/hall/settings_shop_fixture.h"
#include "tests/support/loopback_http.h"

namespace {

using namespace SettingsShopTesting;
using Tavol::Net::ServerDef;
using Tavol::Net::ServerEndpoint;
using Tavol::Framework::UIPanel;

// The table's unlock level and the level recorded in most gate rows are this same value. It must
// stay below 30, the level the later rows use for a player well past the unlock.
constexpr int kRateUnlock = 9;

class RateUsTest : public SettingsShopFixture {
protected:
    void SetUp() override {
        SettingsShopFixture::SetUp();
        // This is the level the config table asks for. The level at which the unlock was popped
        // for this player is a separate value, player->unlockLevels, which each gate case sets for
        // itself.
        player->tableUnlockLevels[cfg::UnlockType::RATE_US] = kRateUnlock;
    }
    // Sends the command as the scheduler does, with a callback counting its runs.
    UIPanel* OpenRateUs(int& callbacks) {
        PopRatePanelCommand command;
        // The counter is captured by reference, so the caller's int has to outlive the panel: the
        // callback may run many frames after this method returns.
        command.callBack = [&callbacks] { ++callbacks; };
        world->SendCommand(std::move(command));
        H().StepSeconds(0.6);
        return UIKit::GetPanel(TemplateRes::RATE_US_PANEL);
    }
    // Both pieces of text must occur in the same logged call. Callers pass the quotes and the
    // colon, as in "clickId":3, so that the digit is tied to its key and does not match a number
    // elsewhere in the call.
    int Tracked(const std::string& part) const {
        int n = 0;
        for (const std::string& call : sdks->log->Calls())
            if (call.find("ProductAnalytics.Track") != std::string::npos && call.find(part) != std::string::npos) ++n;
        return n;
    }
};

struct GateCase {
    // Becomes the suffix of the test's name, so gtest needs it to be unique and made only of
    // letters, digits and underscores.
    const char* name;
    int recordedUnlock;  // the profile's level of the rate-us unlock (-1: not popped)
    bool rated;
    int shownToday;
    int levelNum;
    // Written to dailyPushLevelCount. At level 30 the rows put the limit between 9, which is
    // refused, and 10, which asks.
    int levelMovingWinsToday;
    bool asks;
};

class RateUsGateTest : public RateUsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(RateUsGateTest, AsksAtMostOnceADayAfterTheUnlockAndNeverAfterARating) {
    const GateCase& c = GetParam();
    player->unlockLevels[cfg::UnlockType::RATE_US] = c.recordedUnlock;
    User().hasCompleteRate.Value(c.rated);
    User().dailyPopRatePanelCount.Value(c.shownToday);
    User().dailyPushLevelCount.Value(c.levelMovingWinsToday);
    Level().SetLevelNum(c.levelNum);
    EXPECT_EQ(world->SendQuery(CheckIfPopRatePanelQuery()), c.asks);
}

// Each refusing row changes what a neighbouring row would accept. AlreadyShownToday stands at the
// unlock level and has 12 wins, so both reasons to ask hold and only the one showing refuses it.
// AtTheUnlockLevel asks with no wins because the level equals the recorded unlock, while level 30
// with no wins does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateUsGateTest,
    ::testing::Values(GateCase{"UnlockNotPoppedYet", -1, false, 0, kRateUnlock, 0, false},
                      GateCase{"AtTheUnlockLevel", kRateUnlock, false, 0, kRateUnlock, 0, true},
                      GateCase{"AlreadyRated", kRateUnlock, true, 0, kRateUnlock, 0, false},
                      GateCase{"AlreadyShownToday", kRateUnlock, false, 1, kRateUnlock, 12, false},
                      GateCase{"TenthLevelMovingWin", kRateUnlock, false, 0, 30, 10, true},
                      GateCase{"NinthLevelMovingWin", kRateUnlock, false, 0, 30, 9, false},
                      GateCase{"PastTheUnlockWithoutWins", kRateUnlock, false, 0, 30, 0, false},
                      GateCase{"RatedStillNeverAgain", kRateUnlock, true, 0, 30, 15, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateUsTest, AShowingFromTheDebugPanelCountsAndItsCloseRunsNoCallback) {
    // No callBack is set here, so the close has to cope with an empty one.
    world->SendCommand(PopRatePanelCommand());
    H().StepSeconds(0.6);
    // The opening itself raises the count, before a button is pressed. It is the same counter the
    // gate reads to refuse a second showing on one day.
    EXPECT_EQ(User().dailyPopRatePanelCount.Value(), 1);
    UIPanel* panel = UIKit::GetPanel(TemplateRes::RATE_US_PANEL);
    ASSERT_NE(panel, nullptr);
    TapAt(panel->GetGameObject(), "Frame/BtnNotNow");
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::RATE_US_PANEL));
    EXPECT_FALSE(User().hasCompleteRate.Value());
    EXPECT_EQ(Tracked(R"("clickId":3)"), 1);
}

TEST_F(RateUsTest, RatingOpensTheStorePageRecordsTheChoiceAndRunsTheCallbackOnce) {
    int callbacks = 0;
    UIPanel* panel = OpenRateUs(callbacks);
    ASSERT_NE(panel, nullptr);
    TapAt(panel->GetGameObject(), "Frame/BtnRate");
    H().StepSeconds(0.6);
    EXPECT_TRUE(User().hasCompleteRate.Value());
    EXPECT_EQ(callbacks, 1);
    const auto& calls = sdks->log->Calls();
    // Compares the whole log entry, address included, and wants exactly one, so a tap handled
    // twice would fail here.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Bridge.OpenUrl market://details?id=com.tavol.quillamar.free.game"), 1);
    EXPECT_EQ(Tracked(R"("clickId":1)"), 1);
}

TEST_F(RateUsTest, TheFeedbackChoiceFadesThePanelOutAndClosesItOnlyWhenTheFormCallsBack) {
    int callbacks = 0;
    UIPanel* panel = OpenRateUs(callbacks);
    ASSERT_NE(panel, nullptr);
    auto* group = panel->GetGameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    TapAt(panel->GetGameObject(), "Frame/BtnFeedback");
    EXPECT_FALSE(group->blocksRaycasts) << "input stops at once";
    // The fade is sampled with a wide band, so the exact curve and frame length do not matter. At
    // 0.1 s alpha must lie between 0.2 and 0.8, and by 0.3 s in all it must have reached 0.
    H().StepSeconds(0.1);
    // Half-way through the fade: neither fully shown nor gone.
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    H().StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // An alpha of 0 hides the panel but does not close it. It has to stay open behind the form,
    // because the form's closing is what closes it and runs the caller's callback.
    EXPECT_TRUE(IsOpen(TemplateRes::RATE_US_PANEL));
    auto* feedback = dynamic_cast<FeedBackPanel*>(UIKit::GetPanel(TemplateRes::FEED_BACK_PANEL));
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(callbacks, 0);

    H().StepSeconds(0.4);
    // One tap takes down both panels: the form closes and calls back, the invisible rate panel
    // closes in turn, and the caller's callback runs once.
    TapAt(feedback->GetGameObject(), "Frame/Close");
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    EXPECT_FALSE(IsOpen(TemplateRes::RATE_US_PANEL));
    EXPECT_EQ(callbacks, 1);
    // Sending the player to the form does not count as a rating, so the gate is still able to ask
    // on another day.
    EXPECT_FALSE(User().hasCompleteRate.Value());
}

// --- Feedback against a server on loopback

struct Received {
    // Pairs in a vector rather than a map, so a test can check the order of the fields and would
    // see a repeated key. There is one inner vector for each request.
    std::vector<std::vector<std::pair<std::string, std::string>>> forms;  // fields in wire order
};

class FeedbackTest : public SettingsShopFixture {
protected:
    void SetUp() override {
        SettingsShopFixture::SetUp();
        // httplib runs this handler on a server thread while the test steps frames on its own,
        // which is why everything shared with the test is locked or atomic.
        server.Server().Post("/feedback/report_v1", [this](const httplib::Request& req, httplib::Response& res) {
            std::vector<std::pair<std::string, std::string>> fields;
            size_t start = 0;
            // For "a=1&b=2" (7 characters) the parts start at 0 and 4. After the second, end is 7
            // and start becomes 8, which ends the loop. An empty body still yields one field with
            // an empty key.
            while (start <= req.body.size()) {
                size_t end = req.body.find('&', start);
                if (end == std::string::npos) end = req.body.size();
                const std::string part = req.body.substr(start, end - start);
                const size_t eq = part.find('=');
                // Decoding comes after the split, so an escaped & or = inside a value is not taken
                // for a separator. The true argument also turns + into a space. A part without =
                // becomes a key with an empty value.
                fields.emplace_back(httplib::detail::decode_url(part.substr(0, eq), true),
                                    eq == std::string::npos ? "" : httplib::detail::decode_url(part.substr(eq + 1), true));
                start = end + 1;
            }
            {
                // The lock is held only for the push. If it lasted through the wait below, Posts()
                // would block on the test thread and the test could never reach its Release().
                std::lock_guard lock(mutex);
                received.forms.push_back(std::move(fields));
            }
            // The wait follows the recording, so a test can see that the post has arrived while
            // its reply is still held back.
            if (hang) server.WaitForRelease();
            res.set_content(reply, "application/json");
        });
        UseServer(server.Url(""));
    }
    void TearDown() override {
        // Release comes first so that a handler still waiting can finish before the server is
        // destroyed. The endpoint override is then dropped and the clients forgotten, so the next
        // test does not inherit this server's address.
        server.Release();
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::nullopt);
        ForgetClient();
        SettingsShopFixture::TearDown();
    }
    static void ForgetClient() {
        Tavol::Net::WebManager::Instance()->OnDestroy();
        Tavol::Net::WebProxy::Instance()->OnDestroy();
    }
    static void UseServer(std::string base) {
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::move(base));
        // Must follow SetEndpoint: the managers are torn down so that their next use starts from
        // the new address instead of one they already hold.
        ForgetClient();
    }
    FeedBackPanel* OpenForm() {
        auto* panel = Open<FeedBackPanel>(TemplateRes::FEED_BACK_PANEL);
        // Type, Field and the taps all work through root, so it has to be refreshed at each
        // opening. When the panel is missing root keeps its earlier value, which is why tests
        // assert on the result before going on.
        if (panel) root = &panel->GetGameObject();
        return panel;
    }
    void Type(const std::string& message, const std::string& contact) {
        root->Find("Frame/inputField_tip")->GetComponent<Engine::InputField>()->SetText(message);
        root->Find("Frame/inputField_email")->GetComponent<Engine::InputField>()->SetText(contact);
    }
    std::string Field(const char* path) const {
        return root->Find(path)->GetComponent<Engine::InputField>()->GetText();
    }
    size_t Posts() {
        std::lock_guard lock(mutex);
        return received.forms.size();
    }
    bool Pump(const std::function<bool()>& done) {
        // Steps the game and the shared HTTP client together, since a reply needs both to reach
        // the panel. The result tells whether done became true before the pump gave up.
        return Tavol::Testing::PumpUntil(H(), Engine::HttpClient::Shared(), done);
    }
    std::string TipShown() {
        UIPanel* tip = UIKit::GetPanel(TemplateRes::COMMON_TIP);
        return tip ? TextOf(tip->GetGameObject(), "Bubble/Text") : "";
    }

    Tavol::Testing::LoopbackHttpServer server;
    std::mutex mutex;
    Received received;
    // The server thread reads this without the lock, so a test sets it before the tap that sends
    // the post.
    std::string reply = R"({"code":0,"reason":""})";
    std::atomic<bool> hang{false};
    Engine::GameObject* root = nullptr;
};

TEST_F(FeedbackTest, AnAcceptedFeedbackPostsTheNineFieldsInOrderAndClearsTheDrafts) {
    // Two different digits, so that the plan field checked below, "21", shows both values and
    // their order. Equal digits would hide a swap.
    User().DevicePlan = static_cast<DevicePlan>(2);
    User().DevicePlan2 = static_cast<DevicePlan2>(1);
    ASSERT_NE(OpenForm(), nullptr);
    // The & and = are separators in a form body. The message comes back whole, and the field count
    // stays at nine, only if the panel escapes them.
    Type("The brakes squeal & the horn = broken", "me@example.org");
    TapAt(*root, "Frame/BtnOK");
    ASSERT_TRUE(Pump([&] { return !IsOpen(TemplateRes::FEED_BACK_PANEL); }));

    ASSERT_EQ(Posts(), 1u);
    // Read without the lock: the handler stored this post before it replied, and the form has
    // closed on that reply.
    const auto& form = received.forms[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : form) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"gameid", "plan", "deviceid", "channel", "version", "timezone",
                                              "deviceinfo", "content", "contact"}));
    EXPECT_EQ(form[0].second, "23");
    EXPECT_EQ(form[1].second, "21");
    EXPECT_EQ(form[3].second, "Google");
    // The time zone depends on the machine running the test, so only its presence is checked.
    EXPECT_FALSE(form[5].second.empty());
    EXPECT_EQ(form[7].second, "The brakes squeal & the horn = broken");
    EXPECT_EQ(form[8].second, "me@example.org");
    EXPECT_EQ(TipShown(), "Thank you! Your feedback was sent.");
    EXPECT_TRUE(User().feedBackContent_tip.empty());
    EXPECT_TRUE(User().feedBackContent_email.empty());
    EXPECT_EQ(LinesContaining("brakes squeal"), 0) << "the message is never logged";

    H().StepSeconds(3.0);
    ASSERT_NE(OpenForm(), nullptr);
    EXPECT_EQ(Field("Frame/inputField_tip"), "");
    EXPECT_EQ(Field("Frame/inputField_email"), "");
}

TEST_F(FeedbackTest, AMessageOfSpacesOnlyClosesTheFormWithoutARequest) {
    ASSERT_NE(OpenForm(), nullptr);
    // The contact is filled in, which shows that the message alone decides whether there is
    // anything to send.
    Type("     ", "me@example.org");
    TapAt(*root, "Frame/BtnOK");
    H().StepSeconds(1.0);
    EXPECT_FALSE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    EXPECT_EQ(Posts(), 0u);
}

TEST_F(FeedbackTest, ClosingUnsentKeepsTheDraftsForTheRun) {
    ASSERT_NE(OpenForm(), nullptr);
    Type("half a thought", "me@example.org");
    TapAt(*root, "Frame/Close");
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    ASSERT_NE(OpenForm(), nullptr);
    // The reopened form fills its fields from the drafts kept on the user model, so these checks
    // cover both the saving and the loading.
    EXPECT_EQ(Field("Frame/inputField_tip"), "half a thought");
    EXPECT_EQ(Field("Frame/inputField_email"), "me@example.org");
    EXPECT_EQ(Posts(), 0u);
}

struct FailCase {
    const char* name;
    const char* reply;
};

// Both replies go out with httplib's default status 200, so the panel has to tell the failure from
// the body: a non-zero code in one case, text that does not parse in the other.
class FeedbackFailTest : public FeedbackTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FeedbackFailTest, ARefusedPostShowsTheFailTipAndKeepsTheTexts) {
    reply = GetParam().reply;
    ASSERT_NE(OpenForm(), nullptr);
    Type("the lift is stuck", "me@example.org");
    TapAt(*root, "Frame/BtnOK");
    ASSERT_TRUE(Pump([&] { return !TipShown().empty(); }));
    EXPECT_EQ(TipShown(), "Your feedback could not be sent. Please try again later.");
    EXPECT_TRUE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    EXPECT_EQ(Field("Frame/inputField_tip"), "the lift is stuck");
    H().StepSeconds(0.4);
    // While the form is open the texts live in its fields. The drafts are checked after this
    // close.
    TapAt(*root, "Frame/Close");
    H().StepSeconds(0.6);
    EXPECT_EQ(User().feedBackContent_tip, "the lift is stuck");
    EXPECT_EQ(User().feedBackContent_email, "me@example.org");
}

INSTANTIATE_TEST_SUITE_P(Replies, FeedbackFailTest,
                         ::testing::Values(FailCase{"ErrorCode", R"({"code":3,"reason":"busy"})"},
                                           FailCase{"NotJson", "<html>oops</html>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, ASecondOkSendsNothingMoreAndALateReplyLeavesTheClosedFormAlone) {
    hang = true;
    ASSERT_NE(OpenForm(), nullptr);
    Type("the paint peels", "");
    TapAt(*root, "Frame/BtnOK");
    // Waits until the server holds the first post, so the second OK is certain to fall while that
    // request is still under way.
    ASSERT_TRUE(Pump([&] { return Posts() == 1; }));
    H().StepSeconds(0.4);
    TapAt(*root, "Frame/BtnOK");
    H().StepSeconds(0.4);
    TapAt(*root, "Frame/Close");
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    EXPECT_EQ(User().feedBackContent_tip, "the paint peels");

    server.Release();
    H().StepSeconds(1.0);
    // The predicate never holds, so the pump runs to its limit and its result is ignored. Counting
    // the posts only afterwards gives a second request, had one been sent, time to show up.
    Pump([] { return false; });  // let the late reply arrive and be handled
    EXPECT_EQ(Posts(), 1u);
    EXPECT_FALSE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    EXPECT_TRUE(TipShown().empty()) << "nothing is shown for a closed form";
}

TEST_F(FeedbackTest, FeedbackGoesOnlyOverHttpsOrToALoopbackServer) {
    struct HostCase {
        const char* host;
        bool allowed;
    };
    // The refused loopback lookalikes begin with an allowed host name, so a test on the prefix
    // alone would let them through: the whole host must match. The last two rows show that https
    // still needs a host and that loopback does not excuse another scheme.
    for (const HostCase& c : {HostCase{"https://api.tornaval.test", true}, HostCase{"http://127.0.0.1:8080", true},
                              HostCase{"http://localhost:99", true}, HostCase{"http://[::1]:7", true},
                              HostCase{"http://api.tornaval.test", false}, HostCase{"http://127.0.0.1.evil.com", false},
                              HostCase{"http://localhost.evil.com", false}, HostCase{"https://", false},
                              HostCase{"ftp://127.0.0.1", false}})
        EXPECT_EQ(FeedBackPanel::IsFeedbackHostAllowed(c.host), c.allowed) << c.host;

    UseServer("http://feedback.example.com");
    ASSERT_NE(OpenForm(), nullptr);
    Type("cleartext would leak this", "");
    TapAt(*root, "Frame/BtnOK");
    // Frames are stepped without pumping for a reply, as the refusal must come from the host check
    // and not from a failed connection.
    H().StepSeconds(0.5);
    EXPECT_TRUE(IsOpen(TemplateRes::FEED_BACK_PANEL));
    EXPECT_EQ(TipShown(), "Your feedback could not be sent. Please try again later.");
    EXPECT_EQ(Field("Frame/inputField_tip"), "cleartext would leak this");
}

}  // namespace
