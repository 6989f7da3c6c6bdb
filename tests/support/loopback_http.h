#pragma once
// A real HTTP server on 127.0.0.1 (a free port, plain http) for tests of the
// HTTP layer and everything that downloads, and a pump that steps frames while
// bytes travel.
//
//     LoopbackHttpServer server;
//     server.Server().Get("/x", [](const httplib::Request&, httplib::Response& res) { ... });
//     client.Send({.url = server.Url("/x")}, ...);
//     ASSERT_TRUE(PumpUntil(harness, client, [&] { return done; }));
//
// Handlers run on the server's threads. A handler that must hang (a stalled or
// slow server) calls WaitForRelease, which returns once the test calls Release
// or the server is torn down, and never later than five seconds.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/http.h"
#include "tests/support/harness.h"

namespace Tavol::Testing {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() : LoopbackHttpServer(0) {}
    // On this port (0: any free one); Listening() is false when it is taken.
    // A test that needs a refused connection first takes a free port from a
    // server it then drops, and later brings a server up on that same port.
    explicit LoopbackHttpServer(int port) {
        // One request per connection: a client's cached connection would
        // otherwise hold a server thread (and so the teardown) for seconds.
        mServer.set_keep_alive_max_count(1);
        if (port == 0) {
            mPort = mServer.bind_to_any_port("127.0.0.1");
        } else {
            mPort = mServer.bind_to_port("127.0.0.1", port) ? port : -1;
        }
        if (mPort <= 0) return;
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        // The socket already listens; wait only so that stop() meets a running loop.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!mServer.is_running() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    }
    ~LoopbackHttpServer() {
        Release();
        mServer.stop();
        if (mThread.joinable()) mThread.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& Server() { return mServer; }
    int Port() const { return mPort; }
    bool Listening() const { return mPort > 0; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + std::string(path);
    }

    void WaitForRelease() {
        std::unique_lock lock(mMutex);
        mReleased.wait_for(lock, std::chrono::seconds(5), [this] { return mRelease; });
    }
    void Release() {
        {
            std::lock_guard lock(mMutex);
            mRelease = true;
        }
        mReleased.notify_all();
    }

private:
    httplib::Server mServer;
    int mPort = -1;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
};

// Steps frames until done() holds or `wallSeconds` of real time passed; between
// frames it waits a few milliseconds for the client's sockets. Returns done().
inline bool PumpUntil(Harness& harness, Engine::HttpClient& client, const std::function<bool()>& done,
                      double wallSeconds = 5.0) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        harness.StepFrame();
        if (!done()) client.WaitForActivity(0.005);
    }
    return true;
}

}  // namespace Tavol::Testing
