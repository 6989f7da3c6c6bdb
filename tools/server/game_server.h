#pragma once
// The game's server and content server for a desktop: what the game's client
// talks to when nobody runs a real one. It speaks the game's wire protocol
// (form posts and gets with the ten common headers, replies
// {"code","reason","data"}) on a cpp-httplib server:
//
//   POST /account/login        a session id and a user id for the device
//   POST /pay/google/order     an order id for the product (needs a session)
//   POST /event/report/, /level/report/entry/, /level/report/end/,
//        /inventory/report/, /notify/init, /adshow/report,
//        /feedback/report_v1   checked and accepted
//   GET  /appcfg               the version map: "appcfg.json" of the content
//                              folder, else the game's built-in one
//   GET  /clientconfig         "clientconfig.json" of the content folder, else
//                              {"update":0} (nothing changes)
//   GET  /static/...           the content folder's "static/" files (the
//                              downloadable config files; no headers needed)
//   GET  <bundle path>         each vehicle bundle the build packs, at the
//                              path of the address its region row names
//
// Every request to the game paths must carry the ten headers, well formed (an
// empty session id arrives as none: cpp-httplib drops an empty header); a
// session id, when one is sent, must be one this server gave to that device.
// A malformed request gets an error reply (HTTP 4xx and a non-zero "code"),
// never a crash. Every request, answered or refused, is appended as one JSON
// line to "requests.log" in the server's own folder (rotated into
// "requests.log.1" at 4 MiB) before its answer goes out; session ids are
// never written there.
//
// Session ids are sealed (AES-GCM) under a key kept in the server's folder
// ("server.key", owner-only), so a server that was stopped and started again
// still knows the session of a game that kept running, and nothing else about
// sessions is stored. A device's user id is derived from its device id.
//
// Handlers run on the HTTP server's threads; everything shared is locked.
// The routes hold the server's state, so it may be dropped before the HTTP
// server stops.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Tavol::LocalServer {

struct GameServerOptions {
    // The server's own folder: the request log and the session key.
    std::filesystem::path folder;
    // What the developer serves: "appcfg.json", "clientconfig.json" (each the
    // reply's "data") and the files under "static/". May be empty or missing.
    std::filesystem::path contentFolder;
    // The game's built-in resources (the build's "builtin" folder): the
    // version map and the vehicle region table are read from its "config/".
    std::filesystem::path builtinFolder;
    // Where the build leaves the downloadable bundles ("truckasset/truck_2.ab").
    std::filesystem::path bundleFolder;
    // Bundles go out at most this fast, in bytes a second, so a download
    // shows its progress as on a real network; 0 sends them at once.
    int64_t bundleBytesPerSecond = 0;
    // A request body above this is refused (413); cpp-httplib refuses a
    // URL-encoded form above 8 KiB in any case.
    size_t maxBodyBytes = 8 * 1024;
};

// One bundle the server hands out: the path it answers and the file it sends.
struct BundleRoute {
    int truckId = 0;
    std::string path;
    std::filesystem::path file;
};

class GameServer {
public:
    // Reads the region table and the session key (made when missing). Errors
    // are logged to stderr; Ready() tells whether the server can answer.
    explicit GameServer(GameServerOptions options);
    // Ends bundle transfers still in flight; routes already installed keep
    // answering from the shared state.
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // False when the folder or the key could not be made.
    bool Ready() const;
    // Puts the routes, the body limit, the error replies and the request log
    // on a server (the program's own, or a test's loopback one).
    void Install(httplib::Server& server);

    const std::vector<BundleRoute>& Bundles() const;
    std::filesystem::path LogFile() const;

    // Called for every request once it is answered, before the answer goes
    // out (tests watch the wire with it). Any of the server's threads.
    using Observer = std::function<void(const httplib::Request&, const httplib::Response&)>;
    void SetObserver(Observer observer);

    // The user id this server gives a device (derived, always above 0).
    static int UserIdFor(const std::string& deviceId);

private:
    struct State;
    std::shared_ptr<State> mState;
};

}  // namespace Tavol::LocalServer
