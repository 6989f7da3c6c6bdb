#include "tests/support/harness.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/files.h"
#include "engine/kv_store.h"
#include "engine/scene.h"

namespace Tavol::Testing {
namespace {

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavol-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("could not make a temporary folder for the test");
    return pattern;
}

}  // namespace

Harness::Harness() : mDataDir(MakeTempDir()), mPreviousClock(&Engine::GetClock()) {
    Engine::Files::SetPersistentDataPath(mDataDir);
    Engine::SetPrefs(Engine::KeyValueStore::Open(mDataDir / "prefs.db"));
    Engine::SetClock(&mClock);
    mApp = std::make_unique<Engine::App>();
}

Harness::~Harness() {
    mApp.reset();
    Engine::SetClock(mPreviousClock);
    Engine::SetPrefs(nullptr);  // closes the file before its folder goes
    Engine::Files::SetPersistentDataPath({});
    std::error_code ignored;
    std::filesystem::remove_all(mDataDir, ignored);
}

void Harness::StepFrame(double seconds) {
    mClock.Advance(seconds);
    mApp->RunFrame();
}

void Harness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame(kFrameSeconds);
}

void Harness::StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

Engine::GameObject* Harness::Find(std::string_view path) { return mApp->Scenes().Find(path); }

}  // namespace Tavol::Testing
