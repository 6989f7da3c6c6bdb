// The game-server client against real servers on loopback: the common headers
// and their order, when they are taken, the reply envelope, and every way a
// transfer fails ending as one -10001 reply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/audio.h"
#include "engine/render/bitmap.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"
#include "engine/render/texture.h"
#include "engine/platform/kv_store.h"
#include "tests/support/recording_sdks.h"
#include "services/server_def.h"
#include "services/web_manager.h"
#include "services/web_result.h"
#include "tests/services/raw_http_capture.h"
#include "tests/support/harness.h"
#include "tests/engine/wav_bytes.h"
#include "tests/support/loopback_http.h"
#include "resources/load_asset_bundle.h"

namespace {

using namespace Tavol::Net;
using Tavol::Framework::Json;
using Tavol::Framework::JsonUtils;
using Tavol::Testing::Harness;
using Tavol::Testing::LoopbackHttpServer;
using ::testing::ElementsAre;

// Serves both as the filter that picks these names out of a request and as the order in which they
// must appear.
const std::vector<std::string> kCommonHeaders{"deviceid", "sessionid", "channel",      "gameid",    "version",
                                              "gametype", "plan",      "launch",       "thirdpartyid", "cookiejson"};

struct RawRequest {
    std::string requestLine;
    // A vector rather than a map, so that order and repeated names stay visible.
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased, in wire order
    std::string body;

    // Names were lower-cased while parsing, so ask in lower case. Returns the first match, and
    // nullopt for a missing header, which is how the tests tell it from one that is present but
    // empty.
    std::optional<std::string> Header(std::string_view name) const {
        for (const auto& [n, v] : headers) {
            if (n == name) return v;
        }
        return std::nullopt;
    }
};

RawRequest ParseRaw(const std::string& raw) {
    RawRequest request;
    // The blank line ends the head. If there is none, the whole text counts as head and the body
    // is empty.
    const size_t headEnd = raw.find("\r\n\r\n");
    const std::string head = raw.substr(0, headEnd);
    request.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
    size_t start = 0;
    bool first = true;
    // Steps through the head line by line. For "POST / HTTP/1.1" followed by "A: b" the head is 21
    // characters long: the first line ends at 15, the second starts at 17 and runs to the end, and
    // start then becomes 23, which stops the loop.
    while (start <= head.size()) {
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        // The request line is taken whole, before any search for a colon, since an address in it
        // may contain one.
        if (first) {
            request.requestLine = line;
            first = false;
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            // Splits at the first colon, so values that hold colons themselves, such as the JSON
            // headers, stay in one piece.
            std::string name = line.substr(0, colon);
            // Goes through unsigned char because tolower is undefined for negative values, which a
            // plain char can have.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Leading spaces are removed below, so a header sent with nothing after its colon is
            // read as an empty string.
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(value.begin());
            request.headers.emplace_back(std::move(name), std::move(value));
        }
        start = end + 2;
    }
    return request;
}

class WebManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSdks = Tavol::Sdk::RecordingSdks::Install();
        mSdks->attribution->SetAdid("adj-7");
        // In order these become the deviceid, sessionid, plan and launch headers, the googleads_id
        // inside thirdpartyid and the level inside cookiejson. The session starts empty, as before
        // a login.
        identity = WebClientIdentity{"dev-1", "", 12, 3, "gaid-9", 42};
        // Reads the fixture's field on each call, so a test can change identity midway and see
        // which moment a request took it from.
        WebManager::SetIdentitySource([this] { return identity; });
    }
    void TearDown() override {
        WebManager::SetIdentitySource({});
        // Endpoints outlive a test, so the overrides are removed before the client is dropped; the
        // next client then starts from the defaults.
        for (ServerEndpoint e : {ServerEndpoint::Outer, ServerEndpoint::Inner, ServerEndpoint::Art})
            ServerDef::SetEndpoint(e, std::nullopt);
        ForgetClient();
        Tavol::Sdk::SdkLayers::UseDesktop();
    }

    // The next use makes a fresh client, which reads its base address again.
    static void ForgetClient() {
        WebManager::Instance()->OnDestroy();
        WebProxy::Instance()->OnDestroy();
    }
    void UseServer(std::string base) {
        // The override has to come before the drop: a running client keeps the address it was made
        // with.
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::move(base));
        ForgetClient();
    }
    bool Pump(const std::function<bool()>& done) {
        return Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(), done);
    }
    WebCommand Command(std::string path) {
        // Collects the replies instead of checking them, so a test can see both what came back and
        // how many times the callback ran.
        return WebCommand(std::move(path), [this](const std::string& reply) { replies.push_back(reply); });
    }

    Harness h;
    WebClientIdentity identity;
    std::vector<std::string> replies;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> mSdks;
};

// ---- the common headers ----

struct HeaderCase {
    const char* name;
    bool post;
    // Post and Get send the same variables; these two fields say where they must end up, in the
    // body or after the path.
    const char* requestLine;
    const char* body;
};

class WebManagerHeaderTest : public WebManagerTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(WebManagerHeaderTest, SendsTheTenHeadersInOrderWithTheirValues) {
    const HeaderCase& c = GetParam();
    ServicesTest::RawHttpCapture raw;
    ASSERT_GT(raw.Port(), 0);
    UseServer(raw.BaseUrl());

    WebCommand command = Command("/account/login");
    command.Variables().InputString("name", "a b&c");
    // A negative number beside a text with a space and an ampersand: the text becomes a+b%26c, the
    // number stays -3.
    command.Variables().InputInt("n", -3);
    c.post ? WebManager::Instance()->Post(std::move(command)) : WebManager::Instance()->Get(std::move(command));
    ASSERT_TRUE(Pump([&] { return replies.size() == 1; }));

    const std::vector<std::string> raws = raw.Requests();
    ASSERT_EQ(raws.size(), 1u);
    const RawRequest request = ParseRaw(raws[0]);
    EXPECT_EQ(request.requestLine, c.requestLine);
    EXPECT_EQ(request.body, c.body);

    // The transport adds headers of its own, such as Host, which are passed over here. A common
    // header sent twice would be collected twice and fail the comparison.
    std::vector<std::string> common;
    for (const auto& [name, value] : request.headers) {
        if (std::find(kCommonHeaders.begin(), kCommonHeaders.end(), name) != kCommonHeaders.end()) common.push_back(name);
    }
    EXPECT_EQ(common, kCommonHeaders);
    EXPECT_EQ(request.Header("deviceid"), "dev-1");
    // Before the login reply the header is there, empty, not left out.
    EXPECT_EQ(request.Header("sessionid"), "");
    // These four values do not come from the identity set above; plan and launch after them do.
    EXPECT_EQ(request.Header("channel"), "Google");
    EXPECT_EQ(request.Header("gameid"), "23");
    EXPECT_EQ(request.Header("version"), "1.0.1");
    EXPECT_EQ(request.Header("gametype"), "8");
    EXPECT_EQ(request.Header("plan"), "12");
    EXPECT_EQ(request.Header("launch"), "3");
    // Joins two sources in one JSON value: the id held by the attribution SDK and the ad id from
    // the identity.
    EXPECT_EQ(request.Header("thirdpartyid"), R"({"adjust_adid":"adj-7","googleads_id":"gaid-9"})");
    // The level goes out as a JSON string, although the identity holds it as a number.
    EXPECT_EQ(request.Header("cookiejson"), R"({"level":"42"})");
    EXPECT_EQ(replies[0], R"({"code":0,"reason":""})");
}

INSTANTIATE_TEST_SUITE_P(
    PostAndGet, WebManagerHeaderTest,
    ::testing::Values(HeaderCase{"Post", true, "POST /account/login HTTP/1.1", "name=a+b%26c&n=-3"},
                      HeaderCase{"Get", false, "GET /account/login?name=a+b%26c&n=-3 HTTP/1.1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebManagerTest, PostKeepsTheSessionOfWhenItWasQueuedAndGetTakesTheOneAtItsStart) {
    ServicesTest::RawHttpCapture raw;
    UseServer(raw.BaseUrl());
    // No frame is stepped until the session id changes, so both commands are still queued at that
    // moment. The Post has already fixed its headers, while the Get builds them when it starts.
    WebManager::Instance()->Post(Command("/event/report/"));
    WebManager::Instance()->Get(Command("/appcfg"));
    identity.sessionid = "s-after-login";  // the login reply lands before either starts
    ASSERT_TRUE(Pump([&] { return replies.size() == 2; }));

    // Keyed by method because the two requests may reach the server in either order. The text
    // before the first space of the request line is that method.
    std::map<std::string, std::optional<std::string>> sessionByMethod;
    for (const std::string& text : raw.Requests()) {
        const RawRequest request = ParseRaw(text);
        sessionByMethod[request.requestLine.substr(0, request.requestLine.find(' '))] = request.Header("sessionid");
    }
    EXPECT_EQ(sessionByMethod["POST"], "");
    EXPECT_EQ(sessionByMethod["GET"], "s-after-login");
}

TEST_F(WebManagerTest, AGetWithoutVariablesAsksForExactlyBasePlusPath) {
    ServicesTest::RawHttpCapture raw;
    UseServer(raw.BaseUrl());
    WebManager::Instance()->Get(Command("/clientconfig"));
    ASSERT_TRUE(Pump([&] { return replies.size() == 1; }));
    ASSERT_EQ(raw.Requests().size(), 1u);
    // No variables means no trailing question mark either.
    EXPECT_EQ(ParseRaw(raw.Requests()[0]).requestLine, "GET /clientconfig HTTP/1.1");
}

TEST_F(WebManagerTest, ABurstQueuedInOneFrameStartsOneRequestPerFrame) {
    LoopbackHttpServer server;
    server.Server().Post("/inventory/report/", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();  // keep every request in flight so each start stays visible
        res.set_content("{}", "application/json");
    });
    UseServer(server.Url(""));
    for (int i = 0; i < 10; ++i) WebManager::Instance()->Post(Command("/inventory/report/"));
    Engine::HttpClient& client = Engine::HttpClient::Shared();
    h.StepFrames(1);
    // Counted after one frame and used as the base for the rest. With one request started here,
    // the nine frames of the loop show 2 up to 10 in flight, and the frame after it must leave the
    // count at 10.
    const size_t first = client.ActiveCount();
    ASSERT_GE(first, 1u);
    for (size_t frame = 1; frame < 10; ++frame) {
        h.StepFrames(1);
        EXPECT_EQ(client.ActiveCount(), first + frame) << "frame " << frame;
    }
    h.StepFrames(1);
    EXPECT_EQ(client.ActiveCount(), first + 9);  // all ten started, nothing more
    server.Release();
    EXPECT_TRUE(Pump([&] { return replies.size() == 10; }));
}

TEST_F(WebManagerTest, HeaderValuesStayWellFormedJsonAndCannotStartAnotherHeader) {
    // A line break inside a value would end the header and make the rest look like a new one. The
    // break is dropped and the remaining text is kept, as the comparison below shows.
    identity.deviceId = "dev\r\nX-Injected: 1";
    identity.adId = "g\"a\\d\r\n";
    mSdks->attribution->SetAdid("adj\"}");
    // Returns the header list without sending anything. Its positions follow the common order: 0
    // is deviceid, 8 is thirdpartyid and 9 is cookiejson.
    const Engine::HttpFields headers = WebManager::Instance()->GetCookies();
    ASSERT_EQ(headers.size(), 10u);
    for (const auto& [name, value] : headers) {
        EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos) << name;
    }
    EXPECT_EQ(headers[0].second, "devX-Injected: 1");
    // Parsed rather than compared as text, because the point is that quotes and backslashes in the
    // ids come back unchanged after escaping.
    const Json thirdParty = Json::parse(headers[8].second);
    EXPECT_EQ(thirdParty.at("adjust_adid"), "adj\"}");
    EXPECT_EQ(thirdParty.at("googleads_id"), "g\"a\\d");  // the line break is gone, the rest kept
    EXPECT_EQ(Json::parse(headers[9].second).at("level"), "42");
}

// ---- replies ----

TEST_F(WebManagerTest, ALoginReplyReachesTheCallbackAndParsesAsItsEnvelope) {
    LoopbackHttpServer server;
    server.Server().Post("/account/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":0,"reason":"ok","data":{"userid":7,"sessionid":"abc"}})", "application/json");
    });
    UseServer(server.Url(""));
    WebManager::Instance()->Post(Command("/account/login"));
    ASSERT_TRUE(Pump([&] { return !replies.empty(); }));
    // A few more frames, so that a second run of the callback would be seen in the count.
    h.StepFrames(3);
    ASSERT_EQ(replies.size(), 1u);

    const auto result = JsonUtils::FormJson<WebResult<LoginResult>>(replies[0]);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.reason, "ok");
    EXPECT_EQ(result.data.userid, 7);
    EXPECT_EQ(result.data.sessionid, "abc");
}

TEST(WebResultTest, EnvelopesReadByNameWithDefaultsAndRefuseWhatIsNoObject) {
    struct Case {
        const char* text;
        bool parses;
        int code;
        const char* orderid;
    };
    // The data member is required for code 0 alone: {"code":3} parses with default data, while
    // {"code":0} and a null data are refused. A reply with data but no code reads as code 0. A
    // wrong type for code refuses the whole text.
    const Case cases[] = {
        {R"({"code":0,"reason":"","data":{"code":0,"orderid":"o-1","reason":"","transactionid":"t","productid":"p"}})", true, 0, "o-1"},
        {R"({"code":3})", true, 3, ""},                      // a failure without data: defaults
        {R"({"code":0})", false, 0, ""},                     // a success without data is no success
        {R"({"code":0,"reason":"","data":null})", false, 0, ""},
        {R"({"data":{"orderid":"o-2"},"extra":1})", true, 0, "o-2"},  // unknown members ignored
        {R"({"code":-10001,"reason":"timed out"})", true, -10001, ""},
        {"<html>502 Bad Gateway</html>", false, 0, ""},
        {R"({"code":"zero"})", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object for each case, so nothing read from one text can pass for the next.
        WebResult<OrderResult> result;
        ASSERT_EQ(JsonUtils::FormJson(c.text, result), c.parses);
        // After a refused parse the content of the result is not looked at; the test makes no
        // promise about it.
        if (!c.parses) continue;
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.data.orderid, c.orderid);
    }
    EXPECT_EQ(JsonUtils::ToJson(WebResult<LoginResult>{0, "", {5, "s"}}),
              R"({"code":0,"reason":"","data":{"userid":5,"sessionid":"s"}})");
}

TEST(WebCommandReplyTest, TheNetworkFailureReplyStaysValidJsonWhateverTheErrorText) {
    const std::string texts[] = {
        R"(Could not resolve host: "api.example")",
        R"(path C:\temp\x and a "quote")",
        "line\nbreak\tand tab",
        "\xff\xfe not UTF-8",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Engine::HttpResponse response;
        response.error = Engine::HttpError::Network;
        response.errorText = text;
        const std::string reply = WebCommand::ReplyText(response);
        const Json parsed = Json::parse(reply);  // throws if the text is not JSON
        EXPECT_EQ(parsed.at("code").get<int>(), -10001);
        EXPECT_EQ(parsed.begin().key(), "code");
        // Bytes that are not UTF-8 cannot be carried unchanged in JSON, so for that text the test
        // asks just for a parsable reply with the right code.
        if (text[0] != '\xff') EXPECT_EQ(parsed.at("reason").get<std::string>(), text);
    }
    Engine::HttpResponse noText;
    noText.error = Engine::HttpError::Http;
    // Without an error text the reason falls back to the name of the error kind.
    EXPECT_EQ(WebCommand::ReplyText(noText), R"({"code":-10001,"reason":"Http"})");
}

// ---- failures: one -10001 reply each, callback run once ----

enum class Failure { ServerDown, Status500, Status404, RedirectLoop, StallPastTimeOut };

class WebManagerFailureTest : public WebManagerTest, public ::testing::WithParamInterface<std::pair<const char*, Failure>> {};

TEST_P(WebManagerFailureTest, EndsAsOneNetworkErrorReply) {
    const Failure failure = GetParam().second;
    // Optional because the ServerDown case has to run without a server.
    std::optional<LoopbackHttpServer> server;
    std::atomic<bool> arrived{false};
    int downPort = 0;
    if (failure == Failure::ServerDown) {
        // Lives just for this block. Its port was free a moment ago and is closed again once it is
        // destroyed, so a connection to it is turned away.
        LoopbackHttpServer gone;
        downPort = gone.Port();
    } else {
        server.emplace();
        server->Server().Post("/level/report/end/", [&](const httplib::Request&, httplib::Response& res) {
            arrived = true;
            if (failure == Failure::RedirectLoop) {
                // Status 307 makes the client repeat the POST with its method and body, so the
                // loop stays on this same handler until the client gives up.
                res.set_redirect("/level/report/end/", 307);  // the same request, again and again
                return;
            }
            if (failure == Failure::StallPastTimeOut) server->WaitForRelease();
            res.status = failure == Failure::Status404 ? 404 : 500;
            // The body looks like a success with code 0. If it were passed on in place of the
            // failure, the game would take the request as done, so the test also checks that none
            // of this text reaches the reply.
            res.set_content(R"({"code":0,"reason":"the body of an error status"})", "application/json");
        });
    }
    UseServer(server ? server->Url("") : "http://127.0.0.1:" + std::to_string(downPort));

    WebManager::Instance()->Post(Command("/level/report/end/"));
    if (failure == Failure::StallPastTimeOut) {
        // Waits for the request to arrive first, so that the frame time stepped afterwards counts
        // against a transfer that is under way.
        ASSERT_TRUE(Pump([&] { return arrived.load(); }));
        // The time-out runs on frame time, so nobody waits six real seconds. 5.8 stays below the
        // limit of 6, and the 0.3 that follows passes it.
        h.StepFrame(5.8);  // just inside the time-out: still waiting
        h.StepFrames(2);
        EXPECT_TRUE(replies.empty());
        h.StepFrame(0.3);
        h.StepFrames(2);
        // Frees the blocked handler so the server can shut down. The late answer must not add a
        // second reply.
        server->Release();
    } else {
        ASSERT_TRUE(Pump([&] { return !replies.empty(); }));
    }
    h.StepFrames(5);

    ASSERT_EQ(replies.size(), 1u);
    const auto result = JsonUtils::FormJson<WebResult<>>(replies[0]);
    // A refused connection, an error status, a redirect loop and a time-out look the same to the
    // caller: this one code, told apart by the reason text.
    EXPECT_EQ(result.code, AppConstDef::netErrorCode);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(replies[0].find("the body of an error status"), std::string::npos);
    if (failure == Failure::Status500) EXPECT_NE(result.reason.find("500"), std::string::npos) << result.reason;
    if (failure == Failure::Status404) EXPECT_NE(result.reason.find("404"), std::string::npos) << result.reason;
    if (failure == Failure::StallPastTimeOut) EXPECT_NE(result.reason.find("6"), std::string::npos) << result.reason;
}

INSTANTIATE_TEST_SUITE_P(Failures, WebManagerFailureTest,
                         ::testing::Values(std::pair{"ServerDown", Failure::ServerDown},
                                           std::pair{"Status500", Failure::Status500},
                                           std::pair{"Status404", Failure::Status404},
                                           std::pair{"RedirectLoop", Failure::RedirectLoop},
                                           std::pair{"StallPastTimeOut", Failure::StallPastTimeOut}),
                         [](const auto& info) { return std::string(info.param.first); });

// ---- plain text fetch ----

TEST_F(WebManagerTest, GetTextFetchesAFullUrlWithoutTheCommonHeaders) {
    LoopbackHttpServer server;
    std::atomic<bool> sawDeviceHeader{false};
    server.Server().Get("/config/a.json", [&](const httplib::Request& req, httplib::Response& res) {
        sawDeviceHeader = req.has_header("deviceid");
        res.set_content("[1,2]", "application/json");
    });
    server.Server().Get("/config/missing.json", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    std::vector<std::pair<bool, std::string>> answers;
    auto record = [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); };
    WebManager::Instance()->GetText(server.Url("/config/a.json"), record);
    WebManager::Instance()->GetText(server.Url("/config/missing.json"), record);
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));

    // The two fetches may finish in either order. Sorting puts the failed one first, since false
    // sorts before true.
    std::sort(answers.begin(), answers.end());
    // A failed fetch hands over empty text, even though the 404 came with a body of its own.
    EXPECT_THAT(answers, ElementsAre(std::pair{false, std::string()}, std::pair{true, std::string("[1,2]")}));
    EXPECT_FALSE(sawDeviceHeader);
}

TEST_F(WebManagerTest, GetTextGivesUpAfterItsLongTimeOutAndReportsFailure) {
    LoopbackHttpServer server;
    std::atomic<bool> arrived{false};
    server.Server().Get("/config/slow.json", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        server.WaitForRelease();
        res.set_content("late", "text/plain");
    });
    std::vector<bool> answers;
    WebManager::Instance()->GetText(server.Url("/config/slow.json"),
                                    [&](bool ok, const std::string&) { answers.push_back(ok); });
    ASSERT_TRUE(Pump([&] { return arrived.load(); }));
    // One long frame stands in for the wait, so the test does not spend the time for real.
    h.StepFrame(30.0);  // far past the server call's 6 s: a text fetch is allowed longer
    h.StepFrames(2);
    EXPECT_TRUE(answers.empty());
    // Brings the stepped time half a second past the limit, whatever the constant is set to. After
    // 30.0 the fetch had to be pending still.
    h.StepFrame(WebProxy::kTextTimeOutSeconds - 30.0 + 0.5);
    h.StepFrames(2);
    server.Release();
    EXPECT_THAT(answers, ElementsAre(false));
}

TEST_F(WebManagerTest, PicturesAndFilesArriveWholeOrAsAFailure) {
    Engine::Bitmap picture(3, 2, Engine::Color{1, 0, 0, 1});
    const std::string png = Engine::EncodePng(picture);
    ASSERT_FALSE(png.empty());
    LoopbackHttpServer server;
    server.Server().Get("/pic.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    server.Server().Get("/notapic.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>", "text/html");
    });
    server.Server().Get("/gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });

    std::map<std::string, std::shared_ptr<Engine::Texture>> textures;
    // One real picture, one 200 reply whose body is no picture, and one 404. The last two must
    // both end in a callback with a null texture, not in silence.
    for (const char* path : {"/pic.png", "/notapic.png", "/gone.png"}) {
        WebProxy::Instance()->GetTexture(server.Url(path), [&textures, path](std::shared_ptr<Engine::Texture> texture) {
            // Has to run before the map entry is written below, or it would find its own result.
            EXPECT_FALSE(textures.contains(path)) << "called back twice";
            textures[path] = std::move(texture);
        });
    }
    // The downloads folder is not created here, so the download has to make it.
    const std::filesystem::path file = h.DataDir() / "downloads" / "pic.png";
    std::optional<Engine::HttpResponse> download;
    WebProxy::Instance()->DownloadFile(server.Url("/pic.png"), file,
                                       [&](const Engine::HttpResponse& request) { download = request; });
    // The loaded textures and the file download are separate requests, so the wait covers both
    // before anything is checked.
    ASSERT_TRUE(Pump([&] { return textures.size() == 3 && download; }));

    ASSERT_TRUE(textures["/pic.png"]);
    EXPECT_EQ(textures["/pic.png"]->Width(), 3);
    EXPECT_EQ(textures["/pic.png"]->Height(), 2);
    EXPECT_FALSE(textures["/notapic.png"]);
    EXPECT_FALSE(textures["/gone.png"]);
    EXPECT_TRUE(download->Ok());
    // A file that cannot be read turns into an empty string and fails the comparison, instead of
    // stopping the test on an empty optional.
    EXPECT_EQ(Engine::Files::ReadFile(file).value_or(""), png);
}

TEST_F(WebManagerTest, BundlesSoundsUploadsAndFormSectionsGoOutAndComeBackOnce) {
    const std::string key = "0123456789abcdef";
    // The loader must hold the same key that seals the bundle below; with another one the
    // downloaded bundle could not be opened.
    Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(key);
    Engine::AssetBundleWriter writer;
    ASSERT_TRUE(writer.Add("config/a.json", Engine::AssetType::Bytes, "{}"));
    const std::string bundleBytes = writer.Seal(key);
    const std::string wav = Tavol::Testing::WavBytes(0.25);
    // putType starts as "unset", so the empty string expected later shows that the handler ran and
    // found no content type.
    std::string putMethod, putBody, putType = "unset", formBody, formType;
    LoopbackHttpServer server;
    server.Server().Get("/b.ab", [&](const httplib::Request&, httplib::Response& res) { res.set_content(bundleBytes, "application/octet-stream"); });
    server.Server().Get("/junk.ab", [](const httplib::Request&, httplib::Response& res) { res.set_content("junk", "text/plain"); });
    server.Server().Get("/s.wav", [&](const httplib::Request&, httplib::Response& res) { res.set_content(wav, "audio/wav"); });
    server.Server().Get("/gone.wav", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Server().Put("/up", [&](const httplib::Request& req, httplib::Response& res) {
        putMethod = req.method;
        putBody = req.body;
        putType = req.get_header_value("Content-Type");
        res.set_content("ok", "text/plain");
    });
    // Status 507 stands for a server that takes the request but cannot store it; the upload has to
    // report false.
    server.Server().Put("/full", [](const httplib::Request&, httplib::Response& res) { res.status = 507; });
    server.Server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        formType = req.get_header_value("Content-Type");
        if (req.has_file("data")) formBody = req.get_file_value("data").content;
        res.set_content("done", "text/plain");
    });

    std::map<std::string, int> calls;
    std::map<std::string, bool> got;
    for (const char* path : {"/b.ab", "/junk.ab"})
        WebProxy::Instance()->GetAssetBundle(server.Url(path), [&, path](std::shared_ptr<Engine::AssetBundleFile> b) {
            ++calls[path];
            // Tests the pointer before searching, since the junk download delivers no bundle.
            got[path] = b && b->Find("config/a.json");
        });
    // The sound as asked for, as the other kind, and missing: only the first calls back.
    const std::pair<const char*, WebAudioType> sounds[] = {
        {"/s.wav", WebAudioType::Wav}, {"/s.wav#ogg", WebAudioType::Ogg}, {"/gone.wav", WebAudioType::Unknown}};
    for (const auto& [path, type] : sounds)
        WebProxy::Instance()->GetAudioClip(server.Url(path), [&, path = std::string(path)](std::shared_ptr<Engine::AudioClip> clip) {
            ++calls[path];
            got[path] = clip != nullptr;
        }, type);
    // The nine bytes include a zero in the middle, so the length is given explicitly. A body
    // treated as a C string would arrive as "raw".
    for (const char* path : {"/up", "/full"})
        WebProxy::Instance()->UploadByPut(server.Url(path), std::string("raw\0bytes", 9), [&, path](bool ok) {
            ++calls[path];
            got[path] = ok;
        });
    // Has no callback because it is not sent as a command; it just turns the variables into form
    // sections for the Post below.
    WebCommand command("/form", nullptr);
    ASSERT_TRUE(command.Variables().InputInt("level", 3));
    std::optional<ENUM_LOADING_TYPE> formLoading;
    WebProxy::Instance()->Post(server.Url("/form"), command.GetFormSectionData(),
                               [&](const Engine::HttpResponse& request, ENUM_LOADING_TYPE loading) {
                                   ++calls["/form"];
                                   got["/form"] = request.Ok() && request.body == "done";
                                   // The loading type given to Post comes back with the answer, so
                                   // the receiver knows which kind of display to end.
                                   formLoading = loading;
                               }, ENUM_LOADING_TYPE::loading_normal);
    // Six callbacks are due: two bundles, one sound, two uploads and the form. The frames after
    // this leave room for a callback that should not come.
    ASSERT_TRUE(Pump([&] { return calls.size() == 6; }));
    h.StepFrames(5);

    // Comparing the whole map also shows that the sound asked for as the other kind and the
    // missing sound have no entry at all.
    EXPECT_EQ(calls, (std::map<std::string, int>{{"/b.ab", 1}, {"/junk.ab", 1}, {"/s.wav", 1}, {"/up", 1}, {"/full", 1}, {"/form", 1}}));
    EXPECT_TRUE(got["/b.ab"]);
    EXPECT_FALSE(got["/junk.ab"]);
    EXPECT_TRUE(got["/s.wav"]);
    EXPECT_TRUE(got["/up"]);
    EXPECT_FALSE(got["/full"]);
    EXPECT_TRUE(got["/form"]);
    EXPECT_EQ(putMethod, "PUT");
    EXPECT_EQ(putBody, std::string("raw\0bytes", 9));
    EXPECT_EQ(putType, "");
    EXPECT_EQ(formLoading, ENUM_LOADING_TYPE::loading_normal);
    // rfind with position 0 tests for a prefix. The boundary text after it may differ from run to
    // run, so it is left out.
    EXPECT_EQ(formType.rfind("multipart/form-data; boundary=", 0), 0u) << formType;
    EXPECT_EQ(formBody, "?level=3") << "one section named data holding the variables' query form";
}

// ---- endpoint choice ----

TEST_F(WebManagerTest, StoredServerHostPicksTheEndpointOnceAtFirstUse) {
    // Three distinct addresses, so the result shows which endpoint was chosen.
    ServerDef::SetEndpoint(ServerEndpoint::Outer, "http://outer.test");
    ServerDef::SetEndpoint(ServerEndpoint::Inner, "http://inner.test");
    ServerDef::SetEndpoint(ServerEndpoint::Art, "http://art.test");
    struct Case {
        std::optional<int> stored;
        const char* expected;
    };
    // 1 picks the inner address and 3 the art one. No stored value, 0, 2 and 7 all lead to the
    // outer address, so an unknown number falls back and does not fail.
    const Case cases[] = {{std::nullopt, "http://outer.test"}, {0, "http://outer.test"}, {1, "http://inner.test"},
                          {2, "http://outer.test"},            {3, "http://art.test"},   {7, "http://outer.test"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        // Removes the value of the previous case, so that the first case really runs with no key
        // stored.
        Engine::Prefs().DeleteKey(ServerDef::kServerHostKey);
        if (c.stored) Engine::Prefs().SetInt(ServerDef::kServerHostKey, *c.stored);
        EXPECT_EQ(ServerDef::GetServerHost(), c.expected);
        ForgetClient();
        // Making the manager is what gives the new proxy its root address, so it has to happen
        // before rootUrl is read.
        WebManager::Instance();
        EXPECT_EQ(WebProxy::Instance()->rootUrl, c.expected);
    }
    // A text "1" is not the int key.
    Engine::Prefs().SetString(ServerDef::kServerHostKey, "1");
    EXPECT_EQ(ServerDef::GetServerHost(), "http://outer.test");

    // Changed during the run: the running client keeps its address.
    Engine::Prefs().SetInt(ServerDef::kServerHostKey, 1);
    // Uses the running client without sending a request. The stored value now names the inner
    // server, yet rootUrl must stay, since it is read when a client is made.
    WebManager::Instance()->GetCookies();
    EXPECT_EQ(WebProxy::Instance()->rootUrl, "http://outer.test");
}

TEST(ServerDefTest, AnOverrideThatIsNoHttpAddressIsIgnored) {
    ServerDef::SetEndpoint(ServerEndpoint::Outer, std::nullopt);
    // The default address is taken as it is and compared later, so the test does not depend on its
    // text.
    const std::string withoutOverride = ServerDef::EndpointAddress(ServerEndpoint::Outer);
    ServerDef::SetEndpoint(ServerEndpoint::Outer, "file:///etc/passwd");
    EXPECT_EQ(ServerDef::EndpointAddress(ServerEndpoint::Outer), withoutOverride);
    ServerDef::SetEndpoint(ServerEndpoint::Outer, std::nullopt);
}

// A bundle host keeps the table's path and swaps only scheme and host; a host
// that could carry a path or another scheme changes nothing.
TEST(ServerDefTest, TheBundleHostTakesTheTablesPathAndABadHostIsIgnored) {
    const std::string row = "https://cdn.tornaval.test/truckasset/truck_2_v1.ab?v=1";
    struct Case {
        std::optional<std::string> host;
        std::string address;
        std::string expected;
    };
    // A usable host replaces scheme, host and port and leaves path and query alone; a single
    // trailing slash on it is dropped. An empty address, or one without a path, is returned
    // unchanged. The last three hosts are refused for another scheme, a path and a user part
    // before @, and the table's address stands.
    const Case cases[] = {
        {std::nullopt, row, row},
        {"http://127.0.0.1:47291", row, "http://127.0.0.1:47291/truckasset/truck_2_v1.ab?v=1"},
        {"https://cdn.example.org/", row, "https://cdn.example.org/truckasset/truck_2_v1.ab?v=1"},
        {"http://127.0.0.1:47291", "", ""},
        {"http://127.0.0.1:47291", "https://cdn.tornaval.test", "https://cdn.tornaval.test"},
        {"ftp://127.0.0.1", row, row},
        {"http://127.0.0.1:47291/other", row, row},
        {"http://evil.example@127.0.0.1", row, row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.value_or("none") + " " + c.address);
        // Passing nullopt clears the host, so no case inherits one, and the call after the loop
        // leaves none for other tests.
        ServerDef::SetBundleHost(c.host);
        EXPECT_EQ(ServerDef::BundleAddress(c.address), c.expected);
    }
    ServerDef::SetBundleHost(std::nullopt);
}

// ---- form fields ----

TEST(WebVariablesTest, FieldsKeepTheirOrderTextAndFirstValue) {
    WebVariables variables;
    // No fields give an empty string without a question mark, which is what keeps a plain Get at
    // base plus path.
    EXPECT_EQ(variables.ToURLEncodeString(), "");
    EXPECT_TRUE(variables.InputInt("i", -12));
    EXPECT_TRUE(variables.InputLong("l", 9000000000LL));
    // Chosen because it shows rounding: the float must be written as 0.1 and not as the
    // 0.10000000149011612 that widening to double would print.
    EXPECT_TRUE(variables.InputFloat("f", 0.1f));
    EXPECT_TRUE(variables.InputDouble("d", 2.5));
    EXPECT_TRUE(variables.InputBool("t", true));
    EXPECT_TRUE(variables.InputBool("b", false));
    EXPECT_TRUE(variables.InputString("s", "é &="));
    EXPECT_FALSE(variables.InputString("i", "again"));  // refused: the first value stays

    // The stored values are plain text, with booleans as 1 and 0; encoding happens when the query
    // is built.
    EXPECT_THAT(variables.Inputs(), ElementsAre(std::pair<std::string, std::string>{"i", "-12"},
                                                std::pair<std::string, std::string>{"l", "9000000000"},
                                                std::pair<std::string, std::string>{"f", "0.1"},
                                                std::pair<std::string, std::string>{"d", "2.5"},
                                                std::pair<std::string, std::string>{"t", "1"},
                                                std::pair<std::string, std::string>{"b", "0"},
                                                std::pair<std::string, std::string>{"s", "é &="}));
    // é is the two bytes C3 A9 in UTF-8, so it becomes %C3%A9. The space turns into +, & into %26
    // and = into %3D, so the value cannot be mistaken for another field.
    EXPECT_EQ(variables.ToURLEncodeString(), "?i=-12&l=9000000000&f=0.1&d=2.5&t=1&b=0&s=%C3%A9+%26%3D");
}

TEST(WebCommandTest, TheMultipartFormIsOneSectionOfTheQueryText) {
    WebCommand command("/feedback/report_v1", {});
    command.Variables().InputString("msg", "a b");
    const std::vector<WebFormSection> sections = command.GetFormSectionData();
    ASSERT_EQ(sections.size(), 1u);
    // The section keeps the leading question mark of the query text. A normal POST body, as the
    // header test shows, goes out without it.
    EXPECT_EQ(sections[0].data, "?msg=a+b");
}

// A reader on the base: present keys convert (or throw), absent ones take the
// default when one is given and are left alone otherwise.
struct ProbeReader final : ParseWebMsgBase {
    // The starting values differ from anything assigned in the test, so a member left alone can be
    // told from one that was set.
    int code = 5;
    std::string name = "kept";
    int level = 7;
    void ParseJsonData(const Json& json) override {
        assignValue(code, json, "code");
        assignValue(name, json, "name");
        // The one call with a default: an absent level becomes 1 instead of keeping its 7.
        assignValue(level, json, "level", std::optional<int>(1));
    }
};

TEST(ParseWebMsgBaseTest, AssignsPresentKeysDefaultsAbsentOnesAndThrowsOnAWrongType) {
    ProbeReader reader;
    // Only code is present, so the three paths show at once: code goes from 5 to 0, name stays
    // "kept", and level takes its default of 1.
    reader.ParseJsonData(Json{{"code", 0}});
    EXPECT_EQ(reader.code, 0);
    EXPECT_EQ(reader.name, "kept");
    EXPECT_EQ(reader.level, 1);
    // A key that is present with the wrong type is an error and does not fall back to the old
    // value or a default.
    EXPECT_THROW(reader.ParseJsonData(Json{{"code", "zero"}}), Tavol::Framework::JsonError);
}

}  // namespace
