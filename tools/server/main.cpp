// The game's local server as a program: the game server and content server
// of tools/server/game_server.h on 127.0.0.1 only. `bash tools/run.sh` starts
// it for the game; a developer can start it alone:
//
//     tavol_server [--port N] [--port-file FILE] [--folder DIR] [--content DIR]
//                  [--builtin DIR] [--bundles DIR] [--bundle-rate BYTES_PER_S]
//
// --port 0 (the default) takes any free port. Once it listens it prints
// "tavol_server: listening on http://127.0.0.1:<port>" and writes the port to
// the port file (written whole, then renamed into place). It runs until
// SIGINT or SIGTERM. The folders default to this build's own: the server
// folder "server" beside the executable, the content folder tools/server/
// content of the source tree, the built-in resources and the download
// bundles of the build.
//
// Exit codes: 0 stopped, 1 could not start, 2 bad arguments, 3 the port is taken.
#include <httplib.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "tools/server/game_server.h"

namespace {

namespace fs = std::filesystem;

httplib::Server* gServer = nullptr;

void OnSignal(int) {
    // stop() only flags the listening loop and shuts its socket.
    if (gServer) gServer->stop();
}

bool ReadNumber(const char* text, long long& out) {
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "tavol_server: %s\n"
                 "usage: tavol_server [--port N] [--port-file FILE] [--folder DIR] [--content DIR] "
                 "[--builtin DIR] [--bundles DIR] [--bundle-rate BYTES_PER_S]\n",
                 why);
    return 2;
}

bool WritePortFile(const fs::path& file, int port) {
    const fs::path temp = fs::path(file) += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    Tavol::LocalServer::GameServerOptions options{
        .folder = fs::path(TAVOL_SERVER_DEFAULT_FOLDER),
        .contentFolder = fs::path(TAVOL_SERVER_DEFAULT_CONTENT),
        .builtinFolder = fs::path(TAVOL_SERVER_DEFAULT_BUILTIN),
        .bundleFolder = fs::path(TAVOL_SERVER_DEFAULT_BUNDLES),
    };
    long long port = 0;
    fs::path portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return Usage(("no value after " + std::string(flag)).c_str());
        const char* value = argv[++i];
        if (flag == "--port") {
            if (!ReadNumber(value, port) || port < 0 || port > 65535) return Usage("--port takes 0 to 65535");
        } else if (flag == "--port-file") {
            portFile = value;
        } else if (flag == "--folder") {
            options.folder = value;
        } else if (flag == "--content") {
            options.contentFolder = value;
        } else if (flag == "--builtin") {
            options.builtinFolder = value;
        } else if (flag == "--bundles") {
            options.bundleFolder = value;
        } else if (flag == "--bundle-rate") {
            long long rate = 0;
            if (!ReadNumber(value, rate) || rate < 0) return Usage("--bundle-rate takes a byte count a second");
            options.bundleBytesPerSecond = rate;
        } else {
            return Usage(("unknown argument " + std::string(flag)).c_str());
        }
    }

    Tavol::LocalServer::GameServer game(options);
    if (!game.Ready()) return 1;
    httplib::Server server;
    game.Install(server);
    // Loopback only: this server hands out sessions to whoever asks.
    const char* host = "127.0.0.1";
    int bound = -1;
    if (port == 0) {
        bound = server.bind_to_any_port(host);
    } else if (server.bind_to_port(host, static_cast<int>(port))) {
        bound = static_cast<int>(port);
    }
    if (bound <= 0) {
        std::fprintf(stderr, "tavol_server: cannot listen on %s:%lld\n", host, port);
        return port == 0 ? 1 : 3;
    }
    gServer = &server;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    for (const auto& bundle : game.Bundles())
        std::printf("tavol_server: vehicle %d's bundle at %s\n", bundle.truckId, bundle.path.c_str());
    std::printf("tavol_server: request log %s\n", game.LogFile().c_str());
    std::printf("tavol_server: listening on http://%s:%d\n", host, bound);
    std::fflush(stdout);
    if (!portFile.empty() && !WritePortFile(portFile, bound)) {
        std::fprintf(stderr, "tavol_server: cannot write the port file %s\n", portFile.c_str());
        return 1;
    }
    const bool ran = server.listen_after_bind();
    gServer = nullptr;
    std::printf("tavol_server: stopped\n");
    return ran ? 0 : 1;
}
