// engine/engine.h is the read-me-first header. It must compile as the first
// and only engine include of a file, and it must bring in no backend's
// headers: code written against it stays headless and free of SDL, GL,
// SDL_mixer, FreeType, SQLite, libcurl, OpenSSL and Box2D.
#include "engine/engine.h"

#if defined(SDL_h_) || defined(SDL_MIXER_H_) || defined(EPOXY_GL_H) || defined(__gl_h_) || \
    defined(FT2BUILD_H_) || defined(SQLITE3_H) || defined(CURLINC_CURL_H) || defined(OPENSSL_EVP_H) || \
    defined(BOX2D_H)
#error "engine/engine.h reaches a backend header; keep backend includes in engine/backends/"
#endif

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::LogLevel;

// The engine's log is the sink every line of the game ends in: each sink gets
// every line at its level, in the order written, until it is removed, and a
// sink removed does not stop the others.
TEST(EngineLog, EverySinkGetsEveryLineAtItsLevelUntilRemoved) {
    struct Line {
        LogLevel level;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> first, second;
    const int a = Engine::AddLogSink([&](LogLevel l, std::string_view m) { first.push_back({l, std::string(m)}); });
    const int b = Engine::AddLogSink([&](LogLevel l, std::string_view m) { second.push_back({l, std::string(m)}); });
    const std::vector<Line> written = {
        {LogLevel::Info, "info line"}, {LogLevel::Warning, "warning line"}, {LogLevel::Error, "error line"},
        {LogLevel::Info, ""},  // an empty line is still a line
    };
    for (const Line& line : written) Engine::Log(line.level, line.text);
    Engine::RemoveLogSink(a);
    Engine::LogWarning("after the first went");
    Engine::RemoveLogSink(b);
    Engine::LogError("after both went");
    Engine::RemoveLogSink(b);  // a second removal is harmless

    EXPECT_EQ(first, written);
    std::vector<Line> expected = written;
    expected.push_back({LogLevel::Warning, "after the first went"});
    EXPECT_EQ(second, expected);
}

}  // namespace
