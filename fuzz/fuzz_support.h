#pragma once
// What every fuzz target sets up once, before the first input: the built-in
// folder of this build, a persistent folder of its own (removed at exit), an
// in-memory key-value store, the game server pointed at a closed loopback
// port, a frame-loop App for the scene singletons, and no log output (a
// target runs millions of inputs; the lines would drown the report).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/scene/app.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/log.h"

namespace FuzzSupport {

class World {
public:
    World() {
        setenv("TAVOL_BUILTIN_DIR", TAVOL_BINARY_DIR "/builtin", 0);
        setenv("TAVOL_SERVER_HOST", "http://127.0.0.1:9", 0);
        setenv("TAVOL_SERVER_HOST_INNER", "http://127.0.0.1:9", 0);
        setenv("TAVOL_SERVER_HOST_ART", "http://127.0.0.1:9", 0);
        Engine::SetLogToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tavol-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) mDataDir = pattern;
        Engine::Files::SetPersistentDataPath(mDataDir);
        Engine::SetPrefs(nullptr);  // in memory only
        mApp = std::make_unique<Engine::App>();
    }
    ~World() {
        mApp.reset();
        Engine::SetPrefs(nullptr);
        Engine::Files::SetPersistentDataPath({});
        std::error_code ignored;
        if (!mDataDir.empty()) std::filesystem::remove_all(mDataDir, ignored);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    std::filesystem::path mDataDir;
    std::unique_ptr<Engine::App> mApp;
};

// The one world of the fuzz run, made on first use.
inline World& Shared() {
    static World world;
    return world;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace FuzzSupport
