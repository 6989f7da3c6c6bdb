#pragma once
// The game's local server (tools/server/game_server.h, the routes the
// desktop's tavol_server answers with) on a loopback port, for tests that
// need a working game server or content server: logins, orders, reports, the
// version map and config files, and the vehicle bundles the build packs, at
// the paths their region rows name.
//
//     LocalGameServer server(h.DataDir() / "server");
//     UseServer(server.Address());
//     ... play ...
//     EXPECT_EQ(server.Seen("/account/login"), 1);
//
// Tests that need a server to misbehave (fail, stall, answer nonsense) script
// a LoopbackHttpServer of their own instead.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"
#include "tests/support/loopback_http.h"
#include "tools/server/game_server.h"

namespace Tavol::Testing {

// One request as the server saw it and answered it.
struct ServedRequest {
    std::string method;
    std::string path;
    int status = 0;
    httplib::Headers headers;
    std::string body;  // the form as sent, its fields in order
};

class LocalGameServer {
public:
    // `folder` is the server's own (request log, session key); `content` the
    // folder it serves config from (none by default). Bundles go out at
    // `bundleBytesPerSecond` (0: at once).
    explicit LocalGameServer(std::filesystem::path folder, std::filesystem::path content = {},
                             int64_t bundleBytesPerSecond = 0)
        : mGame(LocalServer::GameServerOptions{
              .folder = std::move(folder),
              .contentFolder = std::move(content),
              .builtinFolder = Engine::Files::BuiltinPath(),
              .bundleFolder = std::filesystem::path(TAVOL_BINARY_DIR) / "download",
              .bundleBytesPerSecond = bundleBytesPerSecond,
          }) {
        mGame.SetObserver([this](const httplib::Request& req, const httplib::Response& res) {
            std::function<void(const httplib::Request&)> watch;
            {
                std::lock_guard guard(mLock);
                mSeen.push_back({req.method, req.path, res.status, req.headers, req.body});
                watch = mWatch;
            }
            // Outside the lock: the test's record has a lock of its own.
            if (watch) watch(req);
        });
        mGame.Install(mHttp.Server());
    }
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    bool Ready() const { return mHttp.Listening() && mGame.Ready(); }
    // The base address the game's client is pointed at.
    std::string Address() const { return mHttp.Url(""); }
    std::string Url(std::string_view path) const { return mHttp.Url(path); }
    LocalServer::GameServer& Game() { return mGame; }

    // Also hands every request, as it is answered, to a test's own record.
    void Watch(std::function<void(const httplib::Request&)> watch) {
        std::lock_guard guard(mLock);
        mWatch = std::move(watch);
    }
    std::vector<ServedRequest> Requests() {
        std::lock_guard guard(mLock);
        return mSeen;
    }
    // How many requests to the path were answered with this status.
    int Seen(std::string_view path, int status = 200) {
        std::lock_guard guard(mLock);
        int n = 0;
        for (const ServedRequest& r : mSeen)
            if (r.path == path && r.status == status) ++n;
        return n;
    }
    // The request log, one JSON value a line.
    std::vector<nlohmann::json> LogLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(mGame.LogFile());
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }

private:
    std::mutex mLock;
    std::vector<ServedRequest> mSeen;
    std::function<void(const httplib::Request&)> mWatch;
    LoopbackHttpServer mHttp;
    // Goes first, so a bundle still streaming ends before the server stops.
    LocalServer::GameServer mGame;
};

}  // namespace Tavol::Testing
