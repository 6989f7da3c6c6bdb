// The config controller and the guest login against real servers on loopback:
// the requests and their common headers, a newer config file downloaded,
// saved, recorded and applied, corrupt downloads refused, the client config
// stored, and a server that cannot be reached leaving the built-in config.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_model.h"
#include "config/config_utillity.h"
#include "config/table_mgr.h"
#include "engine/platform/http.h"
#include "services/af_report_commands.h"
#include "services/config_controller.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "tests/support/recording_sdks.h"
#include "services/server_def.h"
#include "services/web_common_controller.h"
#include "services/web_manager.h"
#include "tests/config/fresh_architecture.h"
#include "tests/services/raw_http_capture.h"
#include "tests/support/harness.h"
#include "tests/support/local_game_server.h"
#include "tests/support/loopback_http.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;
using Tavol::Net::ServerDef;
using Tavol::Net::ServerEndpoint;
using Tavol::Net::WebClientIdentity;
using Tavol::Net::WebManager;
using Tavol::Net::WebProxy;
using Tavol::Testing::Harness;
using Tavol::Testing::LocalGameServer;
using Tavol::Testing::LoopbackHttpServer;

// Lower case because the parsed names are lowered before they are compared. It serves both as the
// filter and as the expected order.
const std::vector<std::string> kCommonHeaders{"deviceid", "sessionid", "channel",      "gameid",    "version",
                                              "gametype", "plan",      "launch",       "thirdpartyid", "cookiejson"};

// The request line and the lower-cased header names of a raw request, in wire order.
std::pair<std::string, std::vector<std::string>> LineAndHeaderNames(const std::string& raw) {
    // Everything before the blank line. If there is none, find gives npos and the whole text is
    // taken.
    const std::string head = raw.substr(0, raw.find("\r\n\r\n"));
    std::vector<std::string> names;
    std::string line;
    size_t start = 0;
    const size_t firstEnd = head.find("\r\n");
    line = head.substr(0, firstEnd);
    // With no line end the loop is skipped by starting at the end. Adding 2 to npos would wrap
    // round to 1 and read the request line again as a header.
    start = firstEnd == std::string::npos ? head.size() : firstEnd + 2;
    while (start < head.size()) {
        size_t end = head.find("\r\n", start);
        // The text was cut before the blank line, so the last header has no line end of its own.
        if (end == std::string::npos) end = head.size();
        const std::string header = head.substr(start, end - start);
        if (const size_t colon = header.find(':'); colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Headers that the HTTP library adds itself are left out, so they cannot disturb the
            // order. A common header sent twice would appear twice and fail the comparison.
            if (std::find(kCommonHeaders.begin(), kCommonHeaders.end(), name) != kCommonHeaders.end())
                names.push_back(name);
        }
        start = end + 2;
    }
    return {line, names};
}

// Runs the config and login controllers against a server on loopback. A test sets up a server,
// points the game at it with UseServer and sends an event; Pump then drives frames and the HTTP
// client until a condition holds. Results are read from the config model, the tables in memory,
// the files in the data folder, and the `logins` and `panels` lists.
class ConfigControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSdks = Tavol::Sdk::RecordingSdks::Install();
        // A fixed identity makes the requests predictable; "dev-1" is also what the guest login
        // test derives its expected user id from.
        WebManager::SetIdentitySource([] { return WebClientIdentity{"dev-1", "", 1, 1, "", 3}; });
        WebCommonController::SetLoginSource(WebLoginSource{
            .deviceInfo = [] { return std::string(R"({"model":"desk"})"); },
            .userData = [] { return std::string(R"({"pack":{}})"); },
            .onLogin = [this](const Tavol::Net::LoginResult& r) { logins.push_back(r); },
        });
        // The text source and the notes on applied downloads are shared by the whole process, so
        // they are reset before the architecture loads its config, and again in TearDown.
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
        ConfigUtillity::ForgetAppliedInMemory();
        arch = std::make_unique<ConfigTest::FreshArchitecture>([](ConfigTest::FreshArchitecture& a) {
            a.RegisterUtility(std::make_shared<ConfigUtillity>());
            a.RegisterModel(std::make_shared<ConfigModel>());
            a.RegisterController(std::make_shared<ConfigController>());
            a.RegisterController(std::make_shared<WebCommonController>());
        });
        arch->Start();
        // Fills the model's version map before a test begins, so that downloads are compared with
        // the built-in versions.
        arch->SendCommand<LoadVersionConfigCommand>();
        arch->RegisterEvent<OpenUpdatePanelEvent>([this](const OpenUpdatePanelEvent& e) { panels.push_back(e); }).KeepForever();
    }
    void TearDown() override {
        WebManager::SetIdentitySource({});
        // The login source's callback captures this fixture, so it must not outlive it.
        WebCommonController::SetLoginSource({});
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::nullopt);
        ForgetClient();
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
        ConfigUtillity::ForgetAppliedInMemory();
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    static void ForgetClient() {
        WebManager::Instance()->OnDestroy();
        WebProxy::Instance()->OnDestroy();
    }
    void UseServer(std::string base) {
        // The endpoint is changed first and the client objects are dropped afterwards, so the next
        // request is made by fresh ones that see the new address.
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::move(base));
        ForgetClient();
    }
    bool Pump(const std::function<bool()>& done) {
        return Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(), done);
    }
    // Lets queued replies reach their handlers.
    void Settle() {
        // A fixed number of rounds and not a condition, because the callers go on to check that
        // nothing more happened, and there is no event to wait for in that case.
        for (int i = 0; i < 20; ++i) {
            h.StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.005);
        }
    }
    ConfigModel& Model() { return *arch->GetModel<ConfigModel>(); }
    // Looks at the first row of the table in memory. The download tests change that same row, so
    // the value tells which copy is loaded.
    static int DayRewardUnlockLevel() { return TableMgr::Tables().TbUnlockA()->DataList().at(0)->UnlockLevel; }

    // The "/appcfg" reply of a server at `host` listing these files.
    static nlohmann::json VersionMapReply(const std::string& host, nlohmann::json files,
                                          int64_t timestamp = 1'900'000'000) {
        // Code 0 marks success. The default time stamp is not zero, since a map stamped zero is
        // refused.
        return {{"code", 0},
                {"reason", ""},
                {"data",
                 {{"version", "7"},
                  {"host", host},
                  {"levelBaseUrl", ""},
                  {"timestamp", timestamp},
                  {"commonBaseUrl", ""},
                  {"brameloConfigs", std::move(files)},
                  {"common", nlohmann::json::object()}}}};
    }
    // The local game server, its content folder holding a version map that
    // lists one file at `version` and that file's text, `body`.
    std::unique_ptr<LocalGameServer> ServeVersionMap(const std::string& file, const std::string& version,
                                                     const std::string& body) {
        const std::filesystem::path content = h.DataDir() / "server-content";
        const std::filesystem::path files = content / "static/level/dorvanith_collection/brameloConfigs";
        std::filesystem::create_directories(files);
        // The server is created before the map is written, because the map has to contain the
        // server's address.
        auto server = std::make_unique<LocalGameServer>(h.DataDir() / "server", content);
        // Only the inner data object is written, without the code and reason that surround it in a
        // reply.
        std::ofstream(content / "appcfg.json") << VersionMapReply(server->Address(), {{file, version}})["data"].dump();
        // The file's name joins its config name and version, as in tbunlocka_99.0.0.json. A name
        // with a slash gets no file, which keeps the test from writing outside its own folder.
        if (file.find('/') == std::string::npos) std::ofstream(files / (file + "_" + version + ".json")) << body;
        UseServer(server->Address());
        return server;
    }
    // How many config files the game asked the server for, answered or not.
    static int FileFetches(LocalGameServer& server) {
        int n = 0;
        // The comparison adds 1 when true. The version map itself is asked for under /appcfg and
        // so is not counted.
        for (const Tavol::Testing::ServedRequest& r : server.Requests()) n += r.path.starts_with("/static/");
        return n;
    }

    // Declared first and so destroyed last, after the architecture and the recorded results.
    Harness h;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> mSdks;
    std::unique_ptr<ConfigTest::FreshArchitecture> arch;
    std::vector<Tavol::Net::LoginResult> logins;
    std::vector<OpenUpdatePanelEvent> panels;
};

TEST_F(ConfigControllerTest, StartUpRequestsCarryTheTenCommonHeadersInOrder) {
    ServicesTest::RawHttpCapture raw;
    ASSERT_GT(raw.Port(), 0);
    UseServer(raw.BaseUrl());
    arch->SendEvent(WebUserLoginEvent{});
    arch->SendEvent(WebGetClientConfigEvent{});
    arch->SendEvent(WebGetVersionConfigEvent{});
    // All three requests are sent before any frame runs, and the wait ends once they have arrived.
    ASSERT_TRUE(Pump([&] { return raw.Requests().size() == 3; }));

    std::vector<std::string> lines;
    for (const std::string& request : raw.Requests()) {
        auto [line, names] = LineAndHeaderNames(request);
        EXPECT_EQ(names, kCommonHeaders) << line;
        lines.push_back(line);
    }
    // The requests may arrive in any order, so the lines are sorted. The header order was already
    // checked for each request in the loop.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"GET /appcfg HTTP/1.1", "GET /clientconfig HTTP/1.1",
                                               "POST /account/login HTTP/1.1"}));
}

struct LoginCase {
    const char* name;
    std::string token;
    // The whole form body after URL encoding, so the order of the fields is checked too.
    std::string expectedBody;
};

class GuestLoginTest : public ConfigControllerTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(GuestLoginTest, PostsTheFormAndHandsTheSessionToTheProfile) {
    auto player = std::make_shared<MemoryPlayerStateSource>();
    player->token = GetParam().token;
    PlayerState::Install(player);
    LocalGameServer server(h.DataDir() / "server");
    UseServer(server.Address());
    arch->SendEvent(WebUserLoginEvent{});
    // Checked before any pumping, so it proves that the token is taken when the request is sent
    // and not when the reply comes.
    EXPECT_EQ(player->token, "") << "the token leaves the profile when the login is sent";
    ASSERT_TRUE(Pump([&] { return !logins.empty(); }));
    PlayerState::Install(nullptr);
    EXPECT_FALSE(logins[0].sessionid.empty());
    // The server derives the id from the device id, so the expected value follows from the
    // identity set in SetUp.
    EXPECT_EQ(logins[0].userid, Tavol::LocalServer::GameServer::UserIdFor("dev-1"));
    const std::vector<Tavol::Testing::ServedRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, 200);
    EXPECT_EQ(seen[0].body, GetParam().expectedBody);
}

// The form is the encoded JSON from the login source: {"model":"desk"} becomes
// %7B%22model%22%3A%22desk%22%7D. Without a pending token the notifytoken field is left out
// altogether, not sent empty.
INSTANTIATE_TEST_SUITE_P(
    Tokens, GuestLoginTest,
    ::testing::Values(
        LoginCase{"NoPendingToken", "", "deviceinfo=%7B%22model%22%3A%22desk%22%7D&userdata=%7B%22pack%22%3A%7B%7D%7D"},
        LoginCase{"PendingToken", "tok",
                  "deviceinfo=%7B%22model%22%3A%22desk%22%7D&notifytoken=tok&userdata=%7B%22pack%22%3A%7B%7D%7D"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigControllerTest, AHubReportIsPostedToTheEventReportWithThePlayersLevelCountAsDeals) {
    auto player = std::make_shared<MemoryPlayerStateSource>();
    // Appears as deals=31 in all three bodies.
    player->snapshot.totalPlayCount = 31;
    PlayerState::Install(player);
    std::mutex mutex;
    std::vector<std::string> bodies;  // outlive the server
    LoopbackHttpServer server;
    server.Server().Post("/event/report/", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        res.set_content("not even json", "text/plain");  // the reply is ignored
    });
    UseServer(server.Url(""));
    // The reports start at the platform object, which finds the architecture through the locator,
    // while the other tests send events to it directly.
    Tavol::Framework::ArchitectureLocator::Set([this] { return static_cast<Tavol::Framework::IArchitecture*>(arch.get()); });
    Platform::Instance()->OnReportEvent(ReportEvent::ShowStartBtn);
    Platform::Instance()->OnAFReportEvent(AFReportEvent::Level10);
    Platform::Instance()->OnReportEvent(ReportEvent::IAPPurchase, ReportKey::value, "coins 1", "USD", "0.99", "T&1");
    ASSERT_TRUE(Pump([&] {
        // The bodies are added on the server's thread, so reading them takes the same lock.
        std::lock_guard lock(mutex);
        return bodies.size() == 3;
    }));
    // Lets the replies, which are not JSON, reach the game, so that handling them is part of the
    // test.
    Settle();
    Tavol::Framework::ArchitectureLocator::Reset();
    PlayerState::Install(nullptr);
    std::lock_guard lock(mutex);
    // Arguments that were not given still appear as empty fields. In the last body the blank in
    // "coins 1" becomes a plus sign and the ampersand in "T&1" becomes %26, since a bare one would
    // start a new field.
    EXPECT_THAT(bodies,
                ::testing::UnorderedElementsAre(  // three connections: any arrival order
                    "eventtype=ShowStartBtn&eventkey=&eventvalue=&extra1=&extra2=&extra3=&deals=31",
                    "eventtype=Level10&eventkey=&eventvalue=&extra1=&extra2=&extra3=&deals=31",
                    "eventtype=IAPPurchase&eventkey=value&eventvalue=coins+1&extra1=USD&extra2=0.99&extra3=T%261&deals=31"));
}

TEST_F(ConfigControllerTest, ARefusedLoginLeavesThePlayerLoggedOut) {
    LoopbackHttpServer server;
    // Set on the server's thread and read by the test, so it is atomic.
    std::atomic<bool> answered{false};
    server.Server().Post("/account/login", [&](const httplib::Request&, httplib::Response& res) {
        // The refusal carries a user id and a session on purpose: only the code 3 tells the game
        // to ignore them.
        res.set_content(R"({"code":3,"reason":"banned","data":{"userid":5,"sessionid":"nope"}})", "application/json");
        answered = true;
    });
    UseServer(server.Url(""));
    arch->SendEvent(WebUserLoginEvent{});
    ASSERT_TRUE(Pump([&] { return answered.load(); }));
    // The flag is set before the reply has left the server, so the game needs more frames before
    // the empty list means anything.
    Settle();
    EXPECT_TRUE(logins.empty());
}

TEST_F(ConfigControllerTest, ANewerUnlockTableIsDownloadedSavedRecordedAndApplied) {
    const int builtin = DayRewardUnlockLevel();
    nlohmann::json rows = nlohmann::json::parse(ReadBuiltinTableText("tbunlocka"));
    // Adding to the built-in value makes the new one different whatever the built-in table holds.
    rows[0]["unlock_level"] = builtin + 7;

    const auto server = ServeVersionMap("tbunlocka", "99.0.0", rows.dump());
    arch->SendEvent(WebGetVersionConfigEvent{});
    // Waits for the recorded version and not for the fetch. There is no Settle afterwards, so the
    // table and the saved files must already be in place when the version is recorded.
    ASSERT_TRUE(Pump([&] { return Model().Version.brameloConfigs.Find("tbunlocka") &&
                                  *Model().Version.brameloConfigs.Find("tbunlocka") == "99.0.0"; }));

    EXPECT_EQ(DayRewardUnlockLevel(), builtin + 7) << "the table in memory is replaced at once";
    EXPECT_TRUE(std::filesystem::exists(ConfigUtillity::DownloadedPath("tbunlocka")));
    const auto persisted = ConfigUtillity::ReadPersistedVersionConfig();
    ASSERT_TRUE(persisted.has_value());
    ASSERT_NE(persisted->brameloConfigs.Find("tbunlocka"), nullptr);
    EXPECT_EQ(*persisted->brameloConfigs.Find("tbunlocka"), "99.0.0");
    // This is the default stamp of VersionMapReply, carried from the reply into the saved map.
    EXPECT_EQ(persisted->timestamp, 1'900'000'000) << "the server's header fields are kept";
}

// A map with no files or no time stamp would rank every download older than
// the build at the next start and drop them all; such a map changes nothing.
TEST_F(ConfigControllerTest, AVersionMapWithoutFilesOrTimeStampIsRefused) {
    struct Case {
        const char* name;
        nlohmann::json files;
        int64_t timestamp;
    };
    // Each case breaks a single rule: the first has a good time stamp but no files, the second
    // names a file but has a zero stamp.
    const Case cases[] = {
        {"no files", nlohmann::json::object(), 1'900'000'000},
        {"zero time stamp", {{"tbunlocka", "99.0.0"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the comparison below needs the state from before the request.
        const VersionConfig before = Model().Version;
        std::atomic<int> fileFetches{0};  // before the server, whose handler counts
        LoopbackHttpServer server;
        std::atomic<bool> answered{false};
        const nlohmann::json reply = VersionMapReply(server.Url(""), c.files, c.timestamp);
        server.Server().Get("/appcfg", [&, text = reply.dump()](const httplib::Request&, httplib::Response& res) {
            res.set_content(text, "application/json");
            answered = true;
        });
        // Answers any file request, so a wrongly started download would be counted.
        server.Server().Get(R"(/static/.*)", [&](const httplib::Request&, httplib::Response& res) {
            ++fileFetches;
            res.set_content("[]", "application/json");
        });
        UseServer(server.Url(""));
        arch->SendEvent(WebGetVersionConfigEvent{});
        ASSERT_TRUE(Pump([&] { return answered.load(); }));
        Settle();
        EXPECT_EQ(Model().Version, before);
        EXPECT_FALSE(std::filesystem::exists(ConfigUtillity::PersistedVersionPath())) << "nothing is saved";
        EXPECT_EQ(fileFetches.load(), 0);
    }
}

// The version analytics report is that of the copy in use: the downloaded
// table while it is in memory and its file stays, the built-in one once the
// file is gone.
TEST_F(ConfigControllerTest, TheVersionInUseFollowsTheCopyTheGameUses) {
    // Read before anything is downloaded, as the value to return to at the end.
    const std::string builtinUnlock = *ConfigUtillity::VersionsInUse({"tbunlocka"})[0];
    // The download has the same text as the built-in table, so only its version number can tell
    // the two apart.
    const auto server = ServeVersionMap("tbunlocka", "99.0.0", ReadBuiltinTableText("tbunlocka"));
    arch->SendEvent(WebGetVersionConfigEvent{});
    ASSERT_TRUE(Pump([&] { return FileFetches(*server) == 1; }));
    // The server counts a request before the game has handled the answer, so further frames are
    // needed before the version is read.
    Settle();
    EXPECT_EQ(ConfigUtillity::VersionsInUse({"tbunlocka"})[0], std::optional<std::string>("99.0.0"));
    // Both traces of the download are removed, the note that it is in memory and the file itself,
    // much as if the game had restarted without it.
    ConfigUtillity::ForgetAppliedInMemory();
    std::filesystem::remove(ConfigUtillity::DownloadedPath("tbunlocka"));
    EXPECT_EQ(ConfigUtillity::VersionsInUse({"tbunlocka"})[0], std::optional<std::string>(builtinUnlock));
}

// A level file whose applier refuses it (the game refuses one with a level
// that cannot be played) is kept and recorded as downloaded, but the levels
// in memory stay, and so does the version analytics report for them: the
// built-in one, or an earlier download's.
TEST_F(ConfigControllerTest, TheVersionInUseOfALevelFileIsTheOneItsApplierKept) {
    const std::optional<std::string> builtinLevels = ConfigUtillity::VersionsInUse({"boardLevelConfig"})[0];
    ASSERT_TRUE(builtinLevels.has_value());
    const std::string levels =
        ConfigUtillity::ReadBuiltinText(std::string(ConfigUtillity::ConfigPath) + "boardLevelConfig");
    // The appliers are shared by all controllers, so the originals are kept and put back after
    // each step.
    const ConfigLayerAppliers saved = ConfigController::LayerAppliers();
    struct Step {
        const char* version;
        bool refuse;
        std::optional<std::string> inUse;
    };
    // Traced: 90 is refused and the built-in version stays in use, 91 is taken, 92 is refused and
    // 91 stays, 93 is taken. The recorded version carries over between steps, so the numbers must
    // rise for each file to count as newer.
    const Step steps[] = {{"90.0.0", true, builtinLevels},
                          {"91.0.0", false, "91.0.0"},
                          {"92.0.0", true, "91.0.0"},
                          {"93.0.0", false, "93.0.0"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.version);
        ConfigLayerAppliers appliers = saved;
        appliers.levelFile = [refuse = step.refuse](const std::string& name, const std::string&) {
            // This note is how an applier tells the config utility that it kept the old levels.
            // Without it the download counts as in use.
            if (refuse) ConfigUtillity::NoteDownloadRefused(name);
        };
        ConfigController::SetLayerAppliers(appliers);
        const auto server = ServeVersionMap("boardLevelConfig", step.version, levels);
        arch->SendEvent(WebGetVersionConfigEvent{});
        ASSERT_TRUE(Pump([&] { return FileFetches(*server) == 1; }));
        Settle();
        // Put back before the checks, because a failed ASSERT leaves the test at once.
        ConfigController::SetLayerAppliers(saved);
        const std::string* recorded = Model().Version.brameloConfigs.Find("boardLevelConfig");
        ASSERT_NE(recorded, nullptr);
        // The recorded version advances even on a refusal: after the third step it is 92.0.0 while
        // 91.0.0 is in use.
        EXPECT_EQ(*recorded, step.version);
        EXPECT_EQ(ConfigUtillity::VersionsInUse({"boardLevelConfig"})[0], step.inUse);
    }
}

// The vehicle tables go to the garage's applier through their command; the
// unlock and level-difficulty commands replace the table, a table that does
// not build reaches the sender and the old one stays.
TEST_F(ConfigControllerTest, ReloadCommandsHandTheirTextOn) {
    const ConfigLayerAppliers saved = ConfigController::LayerAppliers();
    std::vector<std::string> handed;
    ConfigLayerAppliers recording = saved;
    // Captures a local list by reference, so this applier is replaced before the test ends.
    recording.truckConfigData = [&](const std::string& name, const std::string& text) { handed.push_back(name + "=" + text); };
    ConfigController::SetLayerAppliers(recording);
    arch->SendCommand(UpdateTruckConfigDataCommand("TruckPart", "{}"));
    EXPECT_EQ(handed, (std::vector<std::string>{"TruckPart={}"}));
    ConfigController::SetLayerAppliers(saved);

    const int builtin = DayRewardUnlockLevel();
    nlohmann::json rows = nlohmann::json::parse(ReadBuiltinTableText("tbunlocka"));
    rows[0]["unlock_level"] = builtin + 3;
    arch->SendCommand(UpdateTbUnlockCommand("tbunlocka", rows.dump()));
    EXPECT_EQ(DayRewardUnlockLevel(), builtin + 3);
    // The text is cut off in the middle of a row. The error comes back through SendCommand, and
    // the next line still finds the value from the earlier reload, not the built-in one.
    EXPECT_ANY_THROW(arch->SendCommand(UpdateTbUnlockCommand("tbunlocka", "[{\"key\":")));
    EXPECT_EQ(DayRewardUnlockLevel(), builtin + 3);
    EXPECT_NO_THROW(arch->SendCommand(
        UpdateTbLevelDifficultyCommand("tbleveldifficultya", ReadBuiltinTableText("tbleveldifficultya"))));
    // The table is shared by the whole process, so the built-in text is loaded again for later
    // tests.
    TableMgr::Reload("tbunlocka", ReadBuiltinTableText("tbunlocka"));
}

struct CorruptCase {
    const char* name;
    const char* file;
    const char* body;
};

class CorruptDownloadTest : public ConfigControllerTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptDownloadTest, IsRefusedAndTheBuiltInCopyStays) {
    const CorruptCase& c = GetParam();
    const int builtin = DayRewardUnlockLevel();
    // Not every file needs an entry, so this may be null. The text is copied on the next line
    // because the update can change the map the pointer leads into.
    const std::string* before = Model().Version.brameloConfigs.Find(c.file);
    const std::optional<std::string> recordedBefore = before ? std::optional<std::string>(*before) : std::nullopt;

    const auto server = ServeVersionMap(c.file, "99.0.0", c.body);
    arch->SendEvent(WebGetVersionConfigEvent{});
    // A refused download leaves no trace in the model to wait for, so the wait is for the fetch
    // itself.
    ASSERT_TRUE(Pump([&] { return FileFetches(*server) == 1; }));
    Settle();

    EXPECT_FALSE(std::filesystem::exists(ConfigUtillity::DownloadedPath(c.file))) << "nothing is saved";
    const std::string* after = Model().Version.brameloConfigs.Find(c.file);
    EXPECT_EQ(after ? std::optional<std::string>(*after) : std::nullopt, recordedBefore) << "no version recorded";
    // Checked in all cases, so a bad file of another kind must not disturb the unlock table
    // either.
    EXPECT_EQ(DayRewardUnlockLevel(), builtin);
}

// The bodies fail at different depths: text that does not parse, valid JSON of the wrong outer
// type, a row whose key has the wrong type, a page that is not JSON, and an empty body.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CorruptDownloadTest,
    ::testing::Values(CorruptCase{"CutTable", "tbunlocka", R"([{"key":1,)"},
                      CorruptCase{"ObjectForATable", "tbunlocka", R"({"rows":[]})"},
                      CorruptCase{"TableRowOfTheWrongShape", "tbunlocka", R"([{"key":"one"}])"},
                      CorruptCase{"HtmlErrorPage", "tbleveldifficultya", "<html>502</html>"},
                      CorruptCase{"ArrayForAnObjectFile", "GlobalConfigA", "[1,2]"},
                      CorruptCase{"EmptyLevelFile", "boardLevelConfig", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigControllerTest, AServerFileNameThatCouldLeaveTheFolderIsNeverFetched) {
    // The name climbs out of the config folder with "..", and the version is high enough that it
    // would otherwise be downloaded.
    const auto server = ServeVersionMap("../tbunlocka", "99.0.0", "[]");
    arch->SendEvent(WebGetVersionConfigEvent{});
    // The map itself is accepted and only the entry is skipped, so the new time stamp is the sign
    // that the map has been processed.
    ASSERT_TRUE(Pump([&] { return Model().Version.timestamp == 1'900'000'000; }));
    Settle();
    EXPECT_EQ(FileFetches(*server), 0);
    EXPECT_EQ(server->Requests().size(), 1u) << "only the version map was asked for";
    EXPECT_EQ(Model().Version.brameloConfigs.Find("../tbunlocka"), nullptr);
}

// `data` is pasted into the reply as raw JSON, so "null" arrives as a JSON null and not as text.
struct ClientConfigCase {
    const char* name;
    const char* data;
    bool panel;
    bool funsStored;
    bool adsStored;
};

class ClientConfigTest : public ConfigControllerTest, public ::testing::WithParamInterface<ClientConfigCase> {};

TEST_P(ClientConfigTest, StoresWhatCameAndPromptsOnlyWithSwitches) {
    const ClientConfigCase& c = GetParam();
    LoopbackHttpServer server;
    std::atomic<bool> answered{false};
    const std::string reply = std::string(R"({"code":0,"reason":"","data":)") + c.data + "}";
    server.Server().Get("/clientconfig", [&, reply](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply, "application/json");
        answered = true;
    });
    UseServer(server.Url(""));
    arch->SendEvent(WebGetClientConfigEvent{});
    ASSERT_TRUE(Pump([&] { return answered.load(); }));
    Settle();

    // Stops here when the panel is missing, since the next line reads the first one.
    ASSERT_EQ(panels.size(), c.panel ? 1u : 0u);
    if (c.panel) EXPECT_EQ(panels[0].Info.Priority, UpdatePriority::ForcedUpdate);
    EXPECT_EQ(Model().CommonConfig.isHaveFreePackActivity, c.funsStored);
    // 17 is sent by a single case, so the cooldown has that value only if the ad settings of that
    // reply were stored.
    EXPECT_EQ(Model().AdsConfig.cooldown == 17, c.adsStored);
}

// A forced update opens the panel only when the switches under "funs" come with it. The second
// case has "update":1 without them, so no panel opens, though its ad settings are still stored. In
// the third the switches are stored but nothing is prompted.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClientConfigTest,
    ::testing::Values(
        ClientConfigCase{"ForcedWithSwitches", R"({"update":1,"funs":{"isHaveFreePackActivity":true}})", true, true,
                         false},
        ClientConfigCase{"ForcedWithoutSwitches", R"({"update":1,"adstrategy":{"cooldown":17}})", false, false, true},
        ClientConfigCase{"NoUpdateWithSwitches", R"({"update":0,"funs":{"isHaveFreePackActivity":true}})", false, true,
                         false},
        ClientConfigCase{"NoData", "null", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigControllerTest, WithTheServerDownEveryRequestGetsTheNetworkErrorAndBuiltInConfigStays) {
    int port = 0;
    {
        LoopbackHttpServer closed;  // a port that nobody listens on once this ends
        port = closed.Port();
    }
    UseServer("http://127.0.0.1:" + std::to_string(port));
    // A copy to compare with after the failed requests.
    const VersionConfig versionBefore = Model().Version;
    const int builtin = DayRewardUnlockLevel();

    std::vector<std::string> probes;
    // The controllers keep their replies to themselves, so two requests of the test's own show
    // what a caller receives when the connection fails.
    for (const char* path : {"/appcfg", "/clientconfig"})
        WebManager::Instance()->Get(
            Tavol::Net::WebCommand(path, [&](const std::string& reply) { probes.push_back(reply); }));
    arch->SendEvent(WebUserLoginEvent{});
    arch->SendEvent(WebGetClientConfigEvent{});
    arch->SendEvent(WebGetVersionConfigEvent{});
    ASSERT_TRUE(Pump([&] { return probes.size() == 2; }));
    // Only the probes were waited for; the controllers' three requests get these extra frames to
    // fail as well.
    Settle();

    // The failure reaches the callback as ordinary JSON with a code, so a caller handles it like
    // any other reply.
    for (const std::string& reply : probes) EXPECT_EQ(nlohmann::json::parse(reply).at("code"), -10001) << reply;
    EXPECT_TRUE(logins.empty());
    EXPECT_TRUE(panels.empty());
    EXPECT_EQ(Model().Version, versionBefore);
    // Nothing was written, so the next start would also read the built-in versions.
    EXPECT_FALSE(ConfigUtillity::ReadPersistedVersionConfig().has_value());
    EXPECT_EQ(DayRewardUnlockLevel(), builtin);
}

}  // namespace
