// The game against the local server program itself, as `tools/run.sh` runs
// them: tavol_server started as a process on a free loopback port, the game
// started headless with its server address and bundle address pointed at it.
// The player logs in on the way to the hall, vehicle 2's bundle comes down
// from the address its table names, and a coin pack bought in the shop
// completes through the desktop store with the server's order and is
// delivered once. Then the server is killed while
// the game runs: the game plays on (the next order fails with the network
// pop-up) and, once the server is back on its port, the same session buys
// again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/user_model.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "hall/guide_model.h"
#include "hall/pay_util_sdk.h"
#include "hall/shop_panel.h"
#include "puzzle/flow/game_data_model.h"
#include "resources/asset_bundle_download.h"
#include "services/server_def.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/web_common_controller.h"
#include "tests/app/start_up_fixture.h"
#include "tools/server/game_server.h"

extern char** environ;

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
namespace fs = std::filesystem;

constexpr int kCoin = 1001;
const std::string kShopRow = "ctn_shop/body/ScrollViewPort/Content/Content2/Coins/Row_7";

// tavol_server as a child process, on a port of its choosing or a given one.
class ServerProcess {
public:
    ServerProcess(const fs::path& folder, int port) {
        const fs::path portFile = folder / "port";
        fs::remove(portFile);
        std::vector<std::string> args{TAVOL_SERVER_PROGRAM, "--port", std::to_string(port), "--port-file",
                                      portFile.string(), "--folder", (folder / "own").string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = (folder / "server.out").string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawn(&mPid, TAVOL_SERVER_PROGRAM, &files, nullptr, argv.data(), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&files);
        // The program writes the port file once it listens.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mPid > 0 && mPort <= 0 && std::chrono::steady_clock::now() < limit) {
            std::ifstream in(portFile);
            if (!(in >> mPort)) mPort = 0;
            if (mPort <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return mPort; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    void Stop(int signal) {
        if (mPid <= 0) return;
        ::kill(mPid, signal);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    int mPort = 0;
};

class LocalServerRunTest : public HallPlayerFixture {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        folder = h.DataDir() / "local-server";
        fs::create_directories(folder);
        UseDesktopStore(store);
        store->SetPurchaseSeconds(0.2);
    }
    void TearDown() override {
        server.reset();
        Tavol::Net::ServerDef::SetBundleHost(std::nullopt);
        TruckFunc::Instance()->RefreshConfigData();
        HallPlayerFixture::TearDown();
    }
    // What tools/run.sh does: the server first, then the game pointed at it.
    void StartServerAndPointTheGameAtIt() {
        server = std::make_unique<ServerProcess>(folder, 0);
        ASSERT_GT(server->Port(), 0) << "tavol_server did not start listening";
        UseServer(server->Address());
        Tavol::Net::ServerDef::SetBundleHost(server->Address());
        TruckFunc::Instance()->RefreshConfigData();
    }
    // The server's request log: how many requests to the path it answered with the status.
    int ServerLogged(const std::string& path, int status = 200) const {
        std::ifstream in(folder / "own" / "requests.log");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("path", "") == path && entry.value("status", 0) == status) ++n;
        }
        return n;
    }
    Tavol::Framework::UIPanel* Shop() { return UIKit::GetPanel(TemplateRes::SHOP_PANEL); }
    // The shop from a tap on the hall's coin counter.
    ::testing::AssertionResult OpenTheShop() {
        Engine::GameObject* counter = MainPanel()->GetGameObject().Find(
            std::string(TruckMainPanel::kNormalAreaPath) + "/weight_items/widget_coin/btn_shop");
        if (!counter) return ::testing::AssertionFailure() << "the hall has no coin counter";
        if (auto r = TapWhenFree(*counter); !r) return r;
        if (!StepUntil([this] { return Shop() != nullptr; }, 120)) return ::testing::AssertionFailure() << "no shop";
        h.StepSeconds(0.6);
        return ::testing::AssertionSuccess();
    }
    // Taps the coin pack's row; true once the store's payment sheet is up.
    bool BuyTheCoinPack() {
        Engine::GameObject* row = Shop() ? Shop()->GetGameObject().Find(kShopRow) : nullptr;
        if (!row || !TapWhenFree(*row)) return false;
        return StepWithServer([this] { return store->IsPurchasing(); });
    }
    // Lets the payment sheet answer and collects the reward pop-up.
    ::testing::AssertionResult CollectThePurchase() {
        h.StepSeconds(0.5);
        auto gain = [] { return UIKit::GetPanel(TemplateRes::GAIN_REWARD_PANEL); };
        if (!StepUntil([&] { return gain() != nullptr; }, 120)) return ::testing::AssertionFailure() << "no reward pop-up";
        h.StepSeconds(0.6);
        Engine::GameObject* collect = gain()->GetGameObject().Find("Frame/Collect");
        if (!collect) return ::testing::AssertionFailure() << "the pop-up has no Collect";
        if (auto r = TapWhenFree(*collect); !r) return r;
        h.StepSeconds(3.0);  // the coins fly in
        return ::testing::AssertionSuccess();
    }
    GameDataModel& Data() { return *Game()->GetModel<GameDataModel>(); }

    fs::path folder;
    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<Tavol::Sdk::DesktopStoreSdk> store = std::make_shared<Tavol::Sdk::DesktopStoreSdk>();
};

TEST_F(LocalServerRunTest, TheGameLogsInDownloadsVehicleTwoAndBuysCoinsAndPlaysOnWhileTheServerIsDown) {
    StartServerAndPointTheGameAtIt();
    Game()->GetModel<GuideModel>()->isShowGuide.Value(false);  // a player past the tutorial
    Boot();
    ASSERT_TRUE(ReachHall());

    // The login, on the way to the hall.
    ASSERT_TRUE(StepWithServer([this] { return Game()->GetModel<UserModel>()->IsUserLogin(); }, 10.0))
        << "the player never logged in";
    EXPECT_TRUE(Logged(
        "logged in as user " +
        std::to_string(Tavol::LocalServer::GameServer::UserIdFor(Game()->GetModel<UserModel>()->DeviceId))));
    EXPECT_EQ(ServerLogged("/account/login"), 1);

    // The hall fetches the next vehicle on a local network: from the
    // server, at the path vehicle 2's row names, into the bundle folder.
    const std::string bundleUrl = server->Address() + "/truckasset/truck_2_v1.ab";
    const fs::path bundle =
        Tavol::Framework::AssetBundles::AssetBundleDownload::DownloadFilePath("truckasset/truck_2.ab");
    TruckModel& trucks = *Game()->GetModel<TruckModel>();
    ASSERT_TRUE(StepWithServer([&] { return trucks.TruckAssetUrlDic.Find(2) != nullptr; }, 10.0))
        << "vehicle 2's bundle never arrived";
    EXPECT_EQ(*trucks.TruckAssetUrlDic.Find(2), Engine::Crypto::Md5Hex(bundleUrl));
    EXPECT_EQ(Engine::Files::ReadFile(bundle),
              Engine::Files::ReadFile(fs::path(TAVOL_BINARY_DIR) / "download/truckasset/truck_2.ab"));

    // A coin pack: the server's order, the desktop store, one delivery.
    const int coins = Data().GetPropCount(kCoin);
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    ASSERT_TRUE(OpenTheShop());
    ASSERT_TRUE(BuyTheCoinPack()) << "no purchase started";
    ASSERT_TRUE(CollectThePurchase());
    EXPECT_EQ(ServerLogged("/pay/google/order"), 1);
    EXPECT_EQ(ServerLogged("/truckasset/truck_2_v1.ab"), 1);
    EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 1u);
    EXPECT_EQ(Data().GetPropCount(kCoin), coins + 1100);
    EXPECT_TRUE(store->PendingPurchases().empty()) << "the store heard the confirmation";

    // The server goes away: the game plays on, its order fails as a network error.
    const int port = server->Port();
    server->Stop(SIGKILL);
    ASSERT_TRUE(TapWhenFree(*Shop()->GetGameObject().Find(kShopRow)));
    auto networkError = [] { return UIKit::GetPanel(TemplateRes::COMMON_POP_PANEL); };
    ASSERT_TRUE(StepWithServer([&] { return networkError() != nullptr; })) << "no network-error pop-up";
    EXPECT_FALSE(store->IsPurchasing());
    UIKit::ClosePanel(TemplateRes::COMMON_POP_PANEL);
    h.StepSeconds(1.0);
    ASSERT_NE(Shop(), nullptr) << "the game goes on";

    // Back on the same port: the session of this run is still good.
    server = std::make_unique<ServerProcess>(folder, port);
    ASSERT_EQ(server->Port(), port);
    ASSERT_TRUE(BuyTheCoinPack()) << "no purchase after the server came back";
    ASSERT_TRUE(CollectThePurchase());
    EXPECT_EQ(ServerLogged("/pay/google/order"), 2);
    EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 2u);
    EXPECT_EQ(Data().GetPropCount(kCoin), coins + 2200);
    EXPECT_EQ(ServerLogged("/pay/google/order", 401), 0) << "the restarted server knew the session";
}

}  // namespace
