// The web controller against a recording server on loopback: each report's
// path and form in wire order, the long fields as full decimal text, and the
// push token and push data around the login (before, during, after, and a
// login that fails).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/http.h"
#include "framework/architecture_locator.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/server_def.h"
#include "services/web_common_controller.h"
#include "services/web_manager.h"
#include "tests/config/fresh_architecture.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_http.h"

namespace {

using namespace Tavol::Common;
using Tavol::Net::ServerDef;
using Tavol::Net::ServerEndpoint;
using Tavol::Net::WebClientIdentity;
using Tavol::Net::WebManager;
using Tavol::Net::WebProxy;
using Tavol::Testing::Harness;
using Tavol::Testing::LoopbackHttpServer;
using ::testing::ElementsAre;

struct Posted {
    std::string path;
    // Kept exactly as received, still form-encoded, so that the encoding is part of what the tests
    // compare.
    std::string body;
    bool operator==(const Posted&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Posted. Without it a failed match would print raw bytes instead of the path and form.
void PrintTo(const Posted& p, std::ostream* os) { *os << p.path << " " << p.body; }

// Two kinds of state meet here. posted is filled by the server's handler threads and guarded by
// the mutex, while sessions and store are filled by the controller's callbacks and read without a
// lock, which relies on those callbacks running while the test itself pumps frames.
class WebCommonControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_shared<MemoryPlayerStateSource>();
        // This count is where the deals=4 of the event report comes from; the "7" that the event
        // carries in its last field does not appear in the form.
        player->snapshot.totalPlayCount = 4;
        PlayerState::Install(player);
        WebManager::SetIdentitySource([] { return WebClientIdentity{"dev-1", "", 1, 1, "", 3}; });
        WebCommonController::SetLoginSource(WebLoginSource{
            .deviceInfo = [] { return std::string("D"); },
            .userData = [] { return std::string("U"); },
            .onLogin =
                [this](const Tavol::Net::LoginResult& r) {
                    // The login state follows the session id, so a reply with an empty session
                    // leaves the player logged out. The controller's later choices, such as
                    // whether an order may be made, depend on it.
                    player->userLogin = !r.sessionid.empty();
                    sessions.push_back(r.sessionid);
                },
        });
        for (const char* path : {"/event/report/", "/level/report/entry/", "/level/report/end/", "/inventory/report/",
                                 "/notify/init"}) {
            server.Server().Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                Record(req);
                // Deliberately no JSON envelope: the reports have to get along with a reply body
                // that means nothing.
                res.set_content("ignored", "text/plain");
            });
        }
        server.Server().Post("/pay/google/order", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // Read when the request arrives, so a test must set orderReply before it sends the
            // order event.
            res.set_content(orderReply, "application/json");
        });
        WebCommonController::SetOrderStore(WebOrderStore{
            .isInitialized = [this] { return storeReady; },
            .setCurOrderId = [this](const std::string& id) { store.push_back("order " + id); },
            .buyProduct = [this](const std::string& id) { store.push_back("buy " + id); },
            .showNetworkError = [this] { store.push_back("network error"); },
        });
        server.Server().Post("/account/login", [this](const httplib::Request& req, httplib::Response& res) {
            // Recorded before the hold, so that PumpFor(1) can return while the reply is still
            // kept back. This lets a test change the token at a moment when the login form has
            // surely been built and sent.
            Record(req);
            if (holdLogin) server.WaitForRelease();
            res.set_content(loginReply, "application/json");
        });
        // The address has to be set before the client is dropped, because a client reads its base
        // address when it is made. The other way round, a client made in between could keep the
        // address of an earlier test.
        ServerDef::SetEndpoint(ServerEndpoint::Outer, server.Url(""));
        ForgetClient();
        arch = std::make_unique<ConfigTest::FreshArchitecture>([](ConfigTest::FreshArchitecture& a) {
            a.RegisterController(std::make_shared<WebCommonController>());
        });
        arch->Start();
    }
    void TearDown() override {
        // Comes first, because a login handler may still be blocked in WaitForRelease and the
        // server cannot finish with it there. Settle then lets outstanding replies run while the
        // objects their callbacks use still exist.
        server.Release();
        Settle();
        // The installed sources are lambdas that capture the fixture, so they are cleared before
        // its members go away.
        WebManager::SetIdentitySource({});
        WebCommonController::SetLoginSource({});
        WebCommonController::SetOrderStore({});
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::nullopt);
        ForgetClient();
        PlayerState::Install(nullptr);
    }
    static void ForgetClient() {
        WebManager::Instance()->OnDestroy();
        WebProxy::Instance()->OnDestroy();
    }
    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        posted.push_back({req.path, req.body});
    }
    std::vector<Posted> Posts() {
        // Returns a copy made under the lock, so a caller can inspect the list while handler
        // threads go on appending to it.
        std::lock_guard lock(mutex);
        return posted;
    }
    bool PumpFor(size_t count) {
        // Waits for at least this many posts, not exactly that many. A surplus post does not hang
        // the wait; it shows up in the comparison of the full list afterwards.
        return Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(), [&] { return Posts().size() >= count; });
    }
    void Settle() {
        // Used where a test expects that nothing more happens, which no condition can signal.
        // Twenty frames with a short wait after each give a stray request or callback time to
        // appear before the check.
        for (int i = 0; i < 20; ++i) {
            h.StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.005);
        }
    }
    bool LoginAnswered() {
        // Becomes true through onLogin. A failed login leaves sessions empty, so the failure tests
        // use Settle instead of waiting here.
        return Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(), [&] { return !sessions.empty(); });
    }

    // Members are destroyed in reverse order, so the architecture and its controller go before the
    // player state, the server and the harness they work with.
    Harness h;
    LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<Posted> posted;
    std::shared_ptr<MemoryPlayerStateSource> player;
    std::vector<std::string> sessions;
    std::unique_ptr<ConfigTest::FreshArchitecture> arch;
    // Atomic because the test sets it while handler threads may read it.
    std::atomic<bool> holdLogin{false};
    std::string loginReply = R"({"code":0,"reason":"","data":{"userid":9,"sessionid":"s-9"}})";
    std::string orderReply;
    bool storeReady = true;
    std::vector<std::string> store;  // what the store side was asked, in order
};

TEST_F(WebCommonControllerTest, EachReportIsPostedToItsPathWithItsFieldsInWireOrder) {
    WebLevelEnterReportEvent enter;
    enter.level_total = 12;
    enter.level_type = 1;
    enter.level = 13;
    enter.customPassId = "L 13";
    enter.enterType = 2;
    enter.healthState = 2;
    enter.entryNumber = 3;
    WebLevelEndReportEvent end;
    end.level_total = 12;
    end.level = 13;
    end.level_type = 1;
    end.failmode = 4;
    end.moves = 30;
    end.validmove = 30;
    end.deadend = 5;
    end.startat = 1'900'000'000'123;  // longs keep every digit
    end.duration = 4'000'000'000;
    end.endat = 1'900'000'000'456;
    end.customsPassId = "L 13";
    end.enterType = 2;
    end.healthState = 1;
    end.entryNumber = 3;
    end.propBoxTimes = 1;
    end.propHammerTimes = 2;
    end.propHoleTimes = 3;
    end.reviveTimes = 4;
    end.holeReviveTimes = 1;
    end.extremeHandlingTimes = 6;
    end.maxOccupiedHoleCount = 7;
    end.lastTwoFreeHoleGapTimeMin = 8;
    end.lastTwoFreeHoleGapTimeMax = 9;
    // The fields in order are propid, debtid, chgnum, newnum and timestamp. A negative change and
    // a timestamp past 32 bits are chosen so that both the sign and the full width have to
    // survive.
    WebPropChangeEvent prop{1001, 3, -20, 180, 1'800'000'000'999};

    // One at a time, so the arrival order is the sending order.
    arch->SendEvent(WebPostReportEvent{"ShowStartBtn", "value", "a b", "x", "", "", "7"});
    ASSERT_TRUE(PumpFor(1));
    arch->SendEvent(enter);
    ASSERT_TRUE(PumpFor(2));
    arch->SendEvent(end);
    ASSERT_TRUE(PumpFor(3));
    arch->SendEvent(prop);
    ASSERT_TRUE(PumpFor(4));
    arch->SendEvent(WebReportFireBaseTokenEvent{"tok/1"});
    ASSERT_TRUE(PumpFor(5));
    // A revive has no post of its own, so the Settle that follows gives a sixth request the chance
    // to arrive and break the exact list below.
    arch->SendEvent(WebLevelReviveReportEvent{});  // no server report
    Settle();

    // The fields use other names on the wire: customPassId and customsPassId go out as levelid,
    // enterType as mode. Form encoding turns a space into + and a slash into %2F. The tail of the
    // level end body is copied from the post itself, so this comparison covers the fields before
    // it and leaves the JSON to the next check.
    EXPECT_THAT(
        Posts(),
        ElementsAre(
            Posted{"/event/report/",
                   "eventtype=ShowStartBtn&eventkey=value&eventvalue=a+b&extra1=x&extra2=&extra3=&deals=4"},
            Posted{"/level/report/entry/",
                   "level=13&levelid=L+13&leveltype=1&mode=2&remoteconfigjson=%7B%22level_total%22%3A%2212%22%2C%"
                   "22entryNumber%22%3A%223%22%2C%22HealthState%22%3A%222%22%7D"},
            Posted{"/level/report/end/",
                   "level=13&leveltype=1&mode=2&levelid=L+13&duration=4000000000&moves=30&failmode=4&validmoves=30&"
                   "deadend=5&startat=1900000000123&endat=1900000000456&record_other_json=" +
                       Posts()[2].body.substr(Posts()[2].body.find("record_other_json=") + 18)},
            Posted{"/inventory/report/", "propid=1001&debtid=3&chgnum=-20&newnum=180&timestamp=1800000000999"},
            Posted{"/notify/init", "notifytoken=tok%2F1"}));
    // The 18 is the length of "record_other_json=", so the text that remains is just the encoded
    // value.
    const std::string endBody = Posts()[2].body;
    // The second argument makes the decoder turn + back into a space. The decoded object holds its
    // numbers as strings, for example "12" and not 12, in a fixed order.
    EXPECT_EQ(httplib::detail::decode_url(endBody.substr(endBody.find("record_other_json=") + 18), true),
              R"({"level_total":"12","entryNumber":"3","HealthState":"1","propBoxTimes":"1","propHammerTimes":"2",)"
              R"("propHoleTimes":"3","reviveTimes":"4","holeReviveTimes":"1","extremeHandlingTimes":"6",)"
              R"("maxOccupiedHoleCount":"7","lastTwoFreeHoleGapTimeMin":"8","lastTwoFreeHoleGapTimeMax":"9"})");
}

TEST_F(WebCommonControllerTest, ATokenBeforeLoginGoesInsideTheLoginAndPushDataIsReportedOnceAfterIt) {
    player->token = "early";
    player->notifyData = R"({"k":"v"})";
    // Makes this fixture's architecture the one found through the locator while the reply is
    // handled. The lambda captures the fixture, hence the Reset before the test ends.
    Tavol::Framework::ArchitectureLocator::Set([this] { return static_cast<Tavol::Framework::IArchitecture*>(arch.get()); });
    arch->SendEvent(WebUserLoginEvent{});
    EXPECT_EQ(player->token, "") << "cleared when the login goes out";
    ASSERT_TRUE(LoginAnswered());
    ASSERT_TRUE(PumpFor(2));
    Settle();
    const std::vector<Posted> posts = Posts();
    // Two posts, the login and the push data report. A third, to /notify/init, would mean that the
    // token already carried by the login had been sent again.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0], (Posted{"/account/login", "deviceinfo=D&notifytoken=early&userdata=U"}));
    EXPECT_EQ(posts[1].path, "/event/report/");
    // %7B%22k is the encoded start of {"k, so the push data travels as the event's value, as text
    // and not as form fields of its own.
    EXPECT_THAT(posts[1].body, ::testing::StartsWith("eventtype=FirebaseNotify&eventkey=json&eventvalue=%7B%22k"));
    Tavol::Framework::ArchitectureLocator::Reset();
    // Emptied once it has been reported, so the same push data is not left over for another login.
    EXPECT_EQ(player->notifyData, "");
    EXPECT_EQ(sessions, std::vector<std::string>{"s-9"});
}

TEST_F(WebCommonControllerTest, ATokenArrivingWhileTheLoginIsInFlightIsSentRightAfterTheReply) {
    holdLogin = true;
    arch->SendEvent(WebUserLoginEvent{});
    // The handler has recorded the login by now, so its form was built without a token. One that
    // is set after this point can no longer ride along and needs its own post.
    ASSERT_TRUE(PumpFor(1));
    player->token = "late";  // the push SDK keeps it while no session exists
    server.Release();
    ASSERT_TRUE(LoginAnswered());
    ASSERT_TRUE(PumpFor(2));
    Settle();
    // With an empty token the login leaves out the notifytoken field altogether instead of sending
    // it blank, and the late token follows separately once the session exists.
    EXPECT_THAT(Posts(), ElementsAre(Posted{"/account/login", "deviceinfo=D&userdata=U"},
                                     Posted{"/notify/init", "notifytoken=late"}));
    EXPECT_EQ(player->token, "");
}

TEST_F(WebCommonControllerTest, ATokenSentWithAFailedLoginWaitsForTheNextLogin) {
    loginReply = R"({"code":-10001,"reason":"down"})";
    player->token = "tok";
    arch->SendEvent(WebUserLoginEvent{});
    ASSERT_TRUE(PumpFor(1));
    // There is no callback to wait for after a refused login, so the frames are simply run until
    // the failure has been handled.
    Settle();
    EXPECT_TRUE(sessions.empty());
    EXPECT_EQ(player->token, "tok") << "the token is pending again";

    // The first reply has been delivered by now, so the plain string can be changed without a
    // handler reading it at the same time.
    loginReply = R"({"code":0,"reason":"","data":{"userid":9,"sessionid":"s-9"}})";
    arch->SendEvent(WebUserLoginEvent{});
    ASSERT_TRUE(LoginAnswered());
    Settle();
    const std::vector<Posted> posts = Posts();
    // Both posts are logins. The token went with the second one, so no separate /notify/init
    // follows.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1], (Posted{"/account/login", "deviceinfo=D&notifytoken=tok&userdata=U"}));
}

// A reply that names a member twice is read as before, the later value
// winning, and the server path and key are logged.
TEST_F(WebCommonControllerTest, ALoginReplyNamingAKeyTwiceIsLoggedAndTheLaterValueUsed) {
    // Written out as text because a JSON object built in code would hold the key once.
    loginReply = R"({"code":0,"reason":"","data":{"userid":9,"sessionid":"s-old","sessionid":"s-9"}})";
    Tavol::Testing::LogCapture log;
    arch->SendEvent(WebUserLoginEvent{});
    ASSERT_TRUE(LoginAnswered());
    EXPECT_EQ(sessions, std::vector<std::string>{"s-9"});
    // The message names both the server path and the position of the object inside the reply, here
    // /data, so that the faulty endpoint can be found from the log alone.
    EXPECT_TRUE(log.Contains(
        R"(the server's reply to /account/login: the key "sessionid" is given twice in the object at /data; the later value is used)"));
}

TEST_F(WebCommonControllerTest, AFailedLoginKeepsANewerTokenOverTheOneItCarried) {
    // Fails by being unreadable rather than by an error code; this too has to count as a failed
    // login.
    loginReply = "not json";
    holdLogin = true;
    player->token = "old";
    arch->SendEvent(WebUserLoginEvent{});
    ASSERT_TRUE(PumpFor(1));
    // Set while the login carrying "old" is still held. When that login fails its token would
    // normally become pending again, but here a newer one is waiting and must not be overwritten.
    player->token = "new";
    server.Release();
    Settle();
    Settle();
    EXPECT_TRUE(sessions.empty());
    EXPECT_EQ(player->token, "new");
    EXPECT_EQ(Posts().size(), 1u) << "nothing is sent without a session";
}

struct OrderCase {
    const char* name;
    bool loggedIn;
    bool storeReady;
    std::string reply;  // "" when no request is expected
    // What the store side must have been asked, in order. An empty list means that the store is
    // left alone.
    std::vector<std::string> storeCalls;
};

class OrderTest : public WebCommonControllerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTest, AnOrderIsMadeOnlyWhenPossibleAndItsReplyStartsThePurchase) {
    const OrderCase& c = GetParam();
    player->userLogin = c.loggedIn;
    storeReady = c.storeReady;
    orderReply = c.reply;
    // The login state, store state and reply are all in place before this, because the controller
    // may look at the first two as soon as the event is sent.
    arch->SendEvent(WebGetGoogleOrderEvent{"bramelo_coin_1"});
    if (!c.reply.empty()) {
        ASSERT_TRUE(PumpFor(1));
        EXPECT_THAT(Posts(), ElementsAre(Posted{"/pay/google/order", "productid=bramelo_coin_1"}));
    }
    // Does two jobs: it lets the reply travel on to the store callbacks, and where no request is
    // expected it gives one time to appear.
    Settle();
    if (c.reply.empty()) EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(store, c.storeCalls);
}

// The first two cases stop before any request. An accepted order first stores its id and then
// starts the purchase, and without a product id it stops after the first step. A reply with code 5
// shows the network error, while "<html>", which is no envelope, leads to no store call.
INSTANTIATE_TEST_SUITE_P(
    Orders, OrderTest,
    ::testing::Values(
        OrderCase{"LoggedOut", false, true, "", {"network error"}},
        OrderCase{"StoreNotReady", true, false, "", {"network error"}},
        OrderCase{"Accepted", true, true,
                  R"({"code":0,"reason":"","data":{"code":0,"orderid":"o-1","productid":"bramelo_coin_1"}})",
                  {"order o-1", "buy bramelo_coin_1"}},
        OrderCase{"AcceptedWithoutProduct", true, true,
                  R"({"code":0,"reason":"","data":{"code":0,"orderid":"o-2","productid":""}})", {"order o-2"}},
        OrderCase{"Refused", true, true, R"({"code":5,"reason":"no"})", {"network error"}},
        OrderCase{"NoEnvelope", true, true, "<html>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- delivery of a completed purchase ------------------------------------------------------

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

// A game over one store file: the delivery grants 100 coins and the store's
// confirmation is a line in a second file, as a store would keep it.
struct DeliveryGame {
    // stage: -1 never; 0 before the grant, 1 after the grant (before its
    // commit), 2 at the confirmation before the store hears it, 3 after.
    explicit DeliveryGame(const std::filesystem::path& confirmations, int dieAt = -1) : dieAt(dieAt) {
        // The hooks are installed for the whole controller class and capture this game, so one
        // DeliveryGame at a time can be in use. They are in place before Start, so the controller
        // does not run without them.
        Tavol::Common::WebCommonController::SetDelivery(Tavol::Common::WebDelivery{
            .onClientDeliver =
                [this](const Tavol::Net::OrderResult& r, const std::optional<Tavol::Common::RevenueParam>& revenue) {
                    Die(0);
                    // Adds to the stored value instead of setting it, so a second grant of the
                    // same purchase would show as 200.
                    Engine::Prefs().SetInt("coins", Engine::Prefs().GetInt("coins") + 100);
                    // At this point the coins are written but the delivery is not committed. A
                    // kill here must lose them together with the record of the delivered
                    // transaction, or the delivery after the restart would grant them twice.
                    Die(1);
                    // Records whether revenue came along: a purchase with revenue reads " paid",
                    // one reported without it reads " duplicate".
                    grants.push_back(r.productid + " " + r.transactionid + (revenue ? " paid" : " duplicate"));
                },
            .confirmPendingPurchase =
                [confirmations, this](const std::string& id) {
                    Die(2);
                    // Flushed straight away, so the line has left the process before stage 3 and
                    // survives the kill there.
                    std::ofstream(confirmations, std::ios::app) << id << "\n" << std::flush;
                    Die(3);
                    ++confirms;
                },
        });
        arch.Start();
    }
    // Clears the hooks because they hold a pointer to this object.
    ~DeliveryGame() { Tavol::Common::WebCommonController::SetDelivery({}); }
    void Die(int stage) const {
        // SIGKILL cannot be caught, so no destructor runs and no buffer is flushed. What the next
        // start finds is just what had already been handed to the system.
        if (stage == dieAt) ::kill(::getpid(), SIGKILL);
    }
    int dieAt;
    // Declared before the architecture, whose initialiser below registers it; members are
    // initialised in declaration order.
    std::shared_ptr<Tavol::Common::WebCommonController> controller =
        std::make_shared<Tavol::Common::WebCommonController>();
    ConfigTest::FreshArchitecture arch{[this](ConfigTest::FreshArchitecture& a) { a.RegisterController(controller); }};
    std::vector<std::string> grants;
    int confirms = 0;
};

bool Confirmed(const std::filesystem::path& confirmations, const std::string& id) {
    std::ifstream in(confirmations);
    // Compares whole lines, so t-1 is not found inside t-10. A confirmations file that does not
    // exist yet gives no lines and therefore false.
    std::string line;
    while (std::getline(in, line))
        if (line == id) return true;
    return false;
}

class DeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files. A
        // leftover directory under a reused id is removed first.
        dir = std::filesystem::temp_directory_path() / ("tavol-delivery-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Lets go of the store before the directory that holds its file is deleted.
        Engine::SetPrefs(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(DeliveryTest, ATransactionIsDeliveredOnceConfirmedEveryTimeAndAnEmptyIdIsRefused) {
    Engine::SetPrefs(nullptr);
    DeliveryGame game(dir / "confirmed");
    auto& controller = game.controller;
    // The empty transaction id: neither a grant nor a confirmation may come of it, even though it
    // carries revenue.
    controller->OnPurchaseComplete("bramelo_coin_1", "", Tavol::Common::RevenueParam{0.99f, "EUR", "bramelo_coin_1", ""});
    controller->OnPurchaseComplete("bramelo_coin_1", "t-1", Tavol::Common::RevenueParam{0.99f, "EUR", "bramelo_coin_1", "t-1"});
    controller->OnPurchaseComplete("bramelo_coin_1", "t-1", std::nullopt);  // reported again after a restart
    controller->OnPurchaseComplete("bramelo_coin_2", "t-2", std::nullopt);  // a duplicate never delivered
    // t-1 appears once although it was reported twice, and t-2 is granted although it came without
    // revenue: what decides is whether the transaction was delivered before, not whether it is
    // marked as paid.
    EXPECT_EQ(game.grants, (std::vector<std::string>{"bramelo_coin_1 t-1 paid", "bramelo_coin_2 t-2 duplicate"}));
    EXPECT_EQ(game.confirms, 3) << "the empty id is not confirmed; t-1 twice";
    EXPECT_EQ(Engine::Prefs().GetInt("coins"), 200);
    // The delivered transactions are kept as a JSON array in delivery order. This list is what
    // lets a repeated report be recognised.
    EXPECT_EQ(Engine::Prefs().GetString(Tavol::Common::WebCommonController::kDeliverOrderListKey), R"(["t-1","t-2"])");
}

TEST_F(DeliveryTest, APurchaseKilledAnywhereBetweenGrantAndConfirmationIsGrantedOnceAndConfirmedAfterRestart) {
    // Even seeds choose a fixed stage: 0, 2, 4 and 6 give stages 0, 1, 2 and 3, and 8 starts over.
    // Odd seeds get -1 and are killed from outside after a random delay.
    for (int seed = 0; seed < 20; ++seed) {
        // Fresh files for each seed, so coins or confirmations from an earlier round cannot make
        // this one pass.
        const std::filesystem::path store = dir / ("prefs-" + std::to_string(seed) + ".db");
        const std::filesystem::path confirmations = dir / ("confirmed-" + std::to_string(seed));
        std::mt19937 random(static_cast<unsigned>(seed));
        // Half the runs die at a chosen step of the delivery, the others at a
        // random moment of the child's life.
        const int dieAt = seed % 2 == 0 ? (seed / 2) % 4 : -1;
        // Between 0 and 3000 microseconds, used for the odd seeds. The kill may land before the
        // child has opened its store, within the delivery, or after it is done; the final result
        // has to be the same.
        const auto killAfter = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));

        // Each round ends with SetPrefs(nullptr), so no store opened by this loop is shared with
        // the next child across the fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into the test runner, which would then run twice. It ends by a
        // kill, with _exit as the fallback, which skips the parent's exit handlers and buffered
        // output.
        if (child == 0) {
            Engine::SetPrefs(Engine::KeyValueStore::Open(store));
            {
                DeliveryGame game(confirmations, dieAt);
                game.controller->OnPurchaseComplete("bramelo_coin_1", "t-1", std::nullopt);
            }
            ::pause();  // the purchase is done; wait for the kill
            ::_exit(0);
        }
        int status = 0;
        if (dieAt >= 0) {
            ::waitpid(child, &status, 0);  // it kills itself at its step
            // Also proves that the chosen stage was reached: a child that never got there would
            // not have died of its own SIGKILL.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "seed " << seed;
        } else {
            // After the kill the parent waits for the child, so the child is gone before the store
            // file is opened again.
            std::this_thread::sleep_for(killAfter);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }

        // The restart: the store reports the purchase again until it is confirmed.
        Engine::SetPrefs(Engine::KeyValueStore::Open(store));
        {
            // No stage is given, so this second run goes through to the end.
            DeliveryGame game(confirmations);
            // A store stops reporting a purchase once it is confirmed. A kill at stage 3 therefore
            // needs no second delivery; at stage 2 the purchase comes back and should be confirmed
            // without new coins.
            if (!Confirmed(confirmations, "t-1"))
                game.controller->OnPurchaseComplete("bramelo_coin_1", "t-1",
                                                                                                  std::nullopt);
        }
        // Exactly one grant: 0 would mean that the purchase was lost, 200 that it was granted
        // twice.
        EXPECT_EQ(Engine::Prefs().GetInt("coins"), 100) << "seed " << seed;
        EXPECT_TRUE(Confirmed(confirmations, "t-1")) << "seed " << seed;
        Engine::SetPrefs(nullptr);
    }
}

}  // namespace
