// The local game server's answers, asked over loopback with a plain HTTP
// client as any peer would: a login and what its session opens, malformed and
// oversized requests, wrong session ids, a restart that keeps the sessions
// it gave, the request log, and what it serves from its folders.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/platform/files.h"
#include "tests/support/local_game_server.h"

namespace {

namespace fs = std::filesystem;
using Tavol::LocalServer::GameServer;
using Tavol::Testing::LocalGameServer;
using Json = nlohmann::json;

constexpr const char* kForm = "application/x-www-form-urlencoded";

// The ten headers as the game sends them.
httplib::Headers GameHeaders(const std::string& device = "dev-1", const std::string& session = "") {
    // A complete, valid set, so a test that changes one header tests that header alone. An empty
    // sessionid is still sent and means no login yet. The last two values are JSON text inside a
    // header.
    return {{"deviceid", device},
            {"sessionid", session},
            {"channel", "Google"},
            {"gameid", "23"},
            {"version", "1.0.1"},
            {"gametype", "8"},
            {"plan", "12"},
            {"launch", "3"},
            {"thirdpartyid", R"({"adjust_adid":"","googleads_id":""})"},
            {"cookiejson", R"({"level":"4"})"}};
}

// URL-encoded JSON: the two fields decode to {} and {"pack":{}}.
const std::string kLoginForm = "deviceinfo=%7B%7D&userdata=%7B%22pack%22%3A%7B%7D%7D";
// Empty fields are written out because a field left out is an error, as the malformed case without
// deals shows.
const std::string kReportForm = "eventtype=ShowStartBtn&eventkey=&eventvalue=&extra1=&extra2=&extra3=&deals=0";

// Each test gets its own temporary folder and a running server: own holds the server's key,
// content what the test lets it serve. Restarting through Start keeps both folders, so anything a
// new server still knows has come from disk.
class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs running at the same time out of
        // each other's folders.
        folder = fs::temp_directory_path() / ("tavol-server-test-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an aborted run could otherwise bring in an
        // old key or log.
        fs::remove_all(folder);
        fs::create_directories(folder / "content");
        Start();
    }
    void TearDown() override {
        // Stop the server before deleting the files it reads and writes.
        server.reset();
        fs::remove_all(folder);
    }
    void Start(int64_t bundleRate = 0) {
        // Destroys the old server first. The assignment alone would build the new one while the
        // old one still ran on the same folders.
        server.reset();
        server = std::make_unique<LocalGameServer>(folder / "own", folder / "content", bundleRate);
        // Fatal only for this function: called from a test body, a failure here is recorded and
        // the caller carries on.
        ASSERT_TRUE(server->Ready());
    }
    httplib::Client Client() const {
        // Takes the address anew on each call, since Start replaces the server; a client made
        // earlier may point at the old one.
        httplib::Client client(server->Address());
        client.set_read_timeout(10, 0);
        return client;
    }
    // The result is empty when no HTTP answer arrived at all, so check it before reading status or
    // body. An error status is still an answer.
    httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers,
                         const char* type = kForm) {
        return Client().Post(path.c_str(), headers, body, type);
    }
    // A fresh session of the device.
    std::string Login(const std::string& device = "dev-1") {
        // Gives an empty string when there is no answer, the status is not 200 or the reply lacks
        // the session. Callers therefore check for empty before using it.
        auto res = Post("/account/login", kLoginForm, GameHeaders(device));
        if (!res || res->status != 200) return {};
        const Json reply = Json::parse(res->body, nullptr, false);
        if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) return {};
        return reply["data"].value("sessionid", std::string());
    }
    // Does not throw: no answer gives null, and text that is not JSON gives a discarded value, for
    // which is_object is false.
    static Json Body(const httplib::Result& res) { return res ? Json::parse(res->body, nullptr, false) : Json(); }

    fs::path folder;
    std::unique_ptr<LocalGameServer> server;
};

TEST_F(GameServerTest, ALoginGivesTheDeviceASessionThatItsOrdersAndReportsCarry) {
    auto login = Post("/account/login", kLoginForm, GameHeaders());
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    const Json reply = Body(login);
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["data"]["userid"], GameServer::UserIdFor("dev-1"));
    const std::string session = reply["data"]["sessionid"];
    ASSERT_FALSE(session.empty());
    // This second login does not end the first session: the orders below still use the first id
    // and expect 200.
    EXPECT_NE(Login(), session) << "every login is a session of its own";

    // A set drops duplicates, so a size of 2 after two orders proves that the ids differ.
    std::set<std::string> orders;
    for (int i = 0; i < 2; ++i) {
        auto order = Post("/pay/google/order", "productid=bramelo_coin_1", GameHeaders("dev-1", session));
        ASSERT_TRUE(order);
        ASSERT_EQ(order->status, 200) << order->body;
        const Json data = Body(order)["data"];
        EXPECT_EQ(data["code"], 0);
        EXPECT_EQ(data["productid"], "bramelo_coin_1");
        orders.insert(data["orderid"].get<std::string>());
    }
    EXPECT_EQ(orders.size(), 2u) << "each order has its own id";

    // Reports go out with the session, and before the login without one.
    for (const std::string& carried : {session, std::string()}) {
        // An empty session is accepted here, while an order without one gets 401 in
        // AWrongSessionIdIsRefusedAndAnOrderNeedsOne.
        auto report = Post("/event/report/", kReportForm, GameHeaders("dev-1", carried));
        ASSERT_TRUE(report);
        EXPECT_EQ(report->status, 200) << report->body;
        EXPECT_EQ(Body(report)["code"], 0);
    }
}

// Each way a request can be malformed, and the error reply naming the fault.
struct MalformedCase {
    const char* name;
    const char* path;
    std::function<void(httplib::Headers&)> headers;  // changes to the ten
    std::string body;
    const char* type;
    int status;
    const char* reason;  // part of the reply's reason
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

void Drop(httplib::Headers& h, const char* name) { h.erase(name); }
// Erases first because Headers is a multimap: emplace alone would add a second entry and leave the
// old value in place.
void Set(httplib::Headers& h, const char* name, const std::string& value) {
    h.erase(name);
    h.emplace(name, value);
}

TEST_F(GameServerTest, AMalformedRequestGetsAnErrorReplyAndTheServerGoesOn) {
    const std::string longText(2000, 'x');
    // Each row spoils one part of a request and names a word the reason must contain. Without that
    // word, a refusal for some other cause would pass unnoticed.
    const MalformedCase cases[] = {
        {"a header missing", "/account/login", [](auto& h) { Drop(h, "launch"); }, kLoginForm, kForm, 400, "launch"},
        {"the channel missing", "/event/report/", [](auto& h) { Drop(h, "channel"); }, kReportForm, kForm, 400,
         "channel"},
        {"no device id", "/account/login", [](auto& h) { Set(h, "deviceid", ""); }, kLoginForm, kForm, 400, "deviceid"},
        {"a plan that is no number", "/event/report/", [](auto& h) { Set(h, "plan", "1x"); }, kReportForm, kForm, 400,
         "plan"},
        {"thirdpartyid not JSON", "/event/report/", [](auto& h) { Set(h, "thirdpartyid", "{\"adjust_adid\":"); },
         kReportForm, kForm, 400, "thirdpartyid"},
        {"cookiejson without the level", "/event/report/", [](auto& h) { Set(h, "cookiejson", "{}"); }, kReportForm,
         kForm, 400, "cookiejson"},
        {"a header longer than 1 KiB", "/event/report/", [&](auto& h) { Set(h, "channel", longText); }, kReportForm,
         kForm, 400, "channel"},
        {"a body that is no form", "/account/login", [](auto&) {}, R"({"deviceinfo":{}})", "application/json", 400,
         "URL-encoded"},
        {"a field missing", "/event/report/", [](auto&) {}, "eventtype=a&eventkey=&eventvalue=&extra1=&extra2=&extra3=",
         kForm, 400, "deals"},
        {"a number that is no number", "/inventory/report/", [](auto&) {},
         "propid=1001&debtid=3&chgnum=ten&newnum=1&timestamp=1", kForm, 400, "chgnum"},
        {"an unknown field", "/notify/init", [](auto&) {}, "notifytoken=t&extra=1", kForm, 400, "unknown field"},
        {"a field sent twice", "/notify/init", [](auto&) {}, "notifytoken=t&notifytoken=u", kForm, 400, "twice"},
        {"device info that is no JSON object", "/account/login", [](auto&) {}, "deviceinfo=D&userdata=%7B%7D", kForm,
         400, "deviceinfo"},
        {"a product id with a slash", "/pay/google/order", [](auto&) {}, "productid=..%2Fcoins", kForm, 400,
         "product id"},
        {"a path nobody answers", "/account/logout", [](auto&) {}, kLoginForm, kForm, 404, "no such path"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so one case's change does not carry into the next.
        httplib::Headers headers = GameHeaders();
        c.headers(headers);
        auto res = Post(c.path, c.body, headers, c.type);
        ASSERT_TRUE(res) << "no answer at all";
        EXPECT_EQ(res->status, c.status) << res->body;
        const Json reply = Body(res);
        ASSERT_TRUE(reply.is_object()) << res->body;
        EXPECT_EQ(reply["code"], c.status);
        EXPECT_NE(reply["reason"].get<std::string>().find(c.reason), std::string::npos) << reply["reason"];
    }
    auto get = Client().Get("/appcfg");  // a config request without the headers
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 400);
    EXPECT_FALSE(Login().empty()) << "the server still answers";
}

TEST_F(GameServerTest, AnOversizedBodyIsRefusedWith413AndTheServerGoesOn) {
    // The long value alone is 102400 bytes; with the 27 characters before it the body comes to
    // 102427.
    const std::string body = "deviceinfo=%7B%7D&userdata=" + std::string(100 * 1024, 'a');
    auto res = Post("/account/login", body, GameHeaders());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    const Json reply = Body(res);
    EXPECT_EQ(reply["code"], 413);
    EXPECT_NE(reply["reason"].get<std::string>().find("larger than"), std::string::npos);
    // A field within the body limit but above the field limit is refused too.
    auto field = Post("/feedback/report_v1",
                      "gameid=23&plan=12&deviceid=d&channel=c&version=v&timezone=UTC&deviceinfo=%7B%7D&content=" +
                          std::string(5 * 1024, 'b') + "&contact=",
                      GameHeaders());
    ASSERT_TRUE(field);
    // 400 rather than 413: the content field has 5120 characters, but the whole body is far
    // smaller than the one above, so it is the field that is refused and not the body's size.
    EXPECT_EQ(field->status, 400);
    EXPECT_FALSE(Login().empty());
}

TEST_F(GameServerTest, AWrongSessionIdIsRefusedAndAnOrderNeedsOne) {
    const std::string mine = Login("dev-1");
    // A real session, but given to dev-2. Below it is sent with the device id dev-1 and must be
    // refused, as a session is bound to its device.
    const std::string theirs = Login("dev-2");
    ASSERT_FALSE(mine.empty());
    std::string altered = mine;
    // Changes the last character whatever it was: 0 becomes 1, and anything else becomes 0. The
    // length stays the same.
    altered.back() = altered.back() == '0' ? '1' : '0';
    const struct {
        const char* name;
        std::string session;
    } cases[] = {{"made up", "s-1"},
                 {"hex of nothing", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"},
                 {"altered", altered},
                 {"another device's", theirs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports are tried as well as orders: they may go without a session, but a wrong one must
        // not be treated like a missing one.
        for (const auto& [path, form] : {std::pair{"/pay/google/order", std::string("productid=bramelo_coin_1")},
                                         std::pair{"/event/report/", kReportForm}}) {
            auto res = Post(path, form, GameHeaders("dev-1", c.session));
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 401) << path;
            EXPECT_EQ(Body(res)["code"], 401);
        }
    }
    auto anonymous = Post("/pay/google/order", "productid=bramelo_coin_1", GameHeaders());
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401) << "no order without a login";
}

// A game keeps its session for the whole run; a server stopped and started
// again in the meantime still honours it, until its key is lost.
TEST_F(GameServerTest, ARestartedServerKnowsTheSessionsItGaveUntilItsKeyIsBroken) {
    const std::string session = Login();
    ASSERT_FALSE(session.empty());
    // A new server on the same folder. The session can be honoured only through what the old one
    // left in own.
    Start();
    auto order = Post("/pay/google/order", "productid=bramelo_coin_1", GameHeaders("dev-1", session));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, 200) << order->body;

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next server starts. Its 5 bytes are not the 16 a key has.
    std::ofstream(folder / "own" / "server.key", std::ios::trunc) << "short";
    Start();
    EXPECT_TRUE(fs::exists(folder / "own" / "server.key.corrupt")) << "the broken key is kept aside";
    EXPECT_EQ(fs::file_size(folder / "own" / "server.key"), 16u);
    EXPECT_EQ((fs::status(folder / "own" / "server.key").permissions() & fs::perms::group_all), fs::perms::none);
    // The same session as before. It was good under the old key, so the 401 comes from the change
    // of key alone.
    auto stale = Post("/pay/google/order", "productid=bramelo_coin_1", GameHeaders("dev-1", session));
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 401);
    EXPECT_FALSE(Login().empty());
}

TEST_F(GameServerTest, EveryRequestIsOneLogLineAndNoSessionIdIsWritten) {
    const std::string session = Login();
    ASSERT_FALSE(session.empty());
    Post("/pay/google/order", "productid=bramelo_coin_1", GameHeaders("dev-1", session));
    Post("/event/report/", kReportForm, GameHeaders("dev-1", "forged"));
    Post("/no/such", "", GameHeaders());
    const std::vector<Json> lines = server->LogLines();
    ASSERT_EQ(lines.size(), 4u);
    const struct {
        const char* path;
        int status;
        // The log's word in place of the id: none for an empty header, known for a session that
        // was accepted, unknown for one that was not.
        const char* session;
    } expected[] = {{"/account/login", 200, "none"},
                    {"/pay/google/order", 200, "known"},
                    {"/event/report/", 401, "unknown"},
                    {"/no/such", 404, "none"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lines[i].is_object());
        EXPECT_EQ(lines[i]["method"], "POST");
        EXPECT_EQ(lines[i]["path"], expected[i].path);
        EXPECT_EQ(lines[i]["status"], expected[i].status);
        EXPECT_EQ(lines[i]["session"], expected[i].session);
        EXPECT_EQ(lines[i]["headers"]["deviceid"], "dev-1");
    }
    EXPECT_EQ(lines[1]["form"]["productid"], "bramelo_coin_1");
    EXPECT_EQ(lines[2]["reason"], "the session id is not one this server gave to this device");
    // Searches the raw text rather than the parsed lines, so the id is found in whatever field it
    // might appear.
    std::ifstream in(server->Game().LogFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(session), std::string::npos) << "a session id is a credential";
}

TEST_F(GameServerTest, ItServesTheVersionMapConfigFilesAndTheVehicleBundlesAtTheirTablesPaths) {
    auto client = Client();
    // With nothing in the content folder: the game's own map, no update prompt.
    auto map = client.Get("/appcfg", GameHeaders());
    ASSERT_TRUE(map);
    ASSERT_EQ(map->status, 200);
    // Throws on bad JSON, unlike Body. If the built-in file cannot be read, the empty text ends
    // the test here instead of being compared with a reply.
    const Json builtin = Json::parse(
        Engine::Files::ReadFile(Engine::Files::BuiltinPath() / "config" / "configVersion.json").value_or(""));
    EXPECT_EQ(Body(map)["data"], builtin);
    EXPECT_EQ(Body(client.Get("/clientconfig", GameHeaders()))["data"], (Json{{"update", 0}}));

    // The content folder's own answers; one that does not read falls back.
    std::ofstream(folder / "content" / "clientconfig.json") << R"({"update":2,"funs":{}})";
    std::ofstream(folder / "content" / "appcfg.json") << "{ not json";
    EXPECT_EQ(Body(client.Get("/clientconfig", GameHeaders()))["data"]["update"], 2);
    EXPECT_EQ(Body(client.Get("/appcfg", GameHeaders()))["data"], builtin);

    // A config file, fetched without the headers as the game does; nothing
    // outside the static folder is reachable.
    const fs::path file = folder / "content/static/level/dorvanith_collection/brameloConfigs/tbunlocka_1.0.4.json";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({"k":1})";
    auto config = client.Get("/static/level/dorvanith_collection/brameloConfigs/tbunlocka_1.0.4.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, R"({"k":1})");
    // Climbing out with plain dots, the same with %2e, which decodes to a dot, and a file that is
    // not there.
    for (const char* path : {"/static/level/../../content/appcfg.json", "/static/level/%2e%2e/x.json",
                             "/static/level/missing.json"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_TRUE(res->status == 400 || res->status == 404) << path << " " << res->status;
    }

    // Vehicle 2's bundle at the path its region row names, byte for byte,
    // also when sent at a network's pace.
    const auto bundles = server->Game().Bundles();
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].truckId, 2);
    EXPECT_EQ(bundles[0].path, "/truckasset/truck_2_v1.ab");
    const std::string bytes =
        Engine::Files::ReadFile(fs::path(TAVOL_BINARY_DIR) / "download/truckasset/truck_2.ab").value_or("");
    // Without this, a bundle file that could not be read would match an empty reply.
    ASSERT_FALSE(bytes.empty());
    for (int64_t rate : {int64_t{0}, int64_t{16} * 1024 * 1024}) {
        SCOPED_TRACE(rate);
        // bundles was copied from the first server, so its path stays usable after each restart.
        Start(rate);
        auto bundle = Client().Get(bundles[0].path.c_str());
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->status, 200);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
        // contents.
        EXPECT_TRUE(bundle->body == bytes) << bundle->body.size() << " of " << bytes.size() << " bytes";
    }
}

}  // namespace
