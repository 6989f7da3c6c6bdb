#pragma once
// What a benchmark run of the whole game starts from: the game's architecture
// made fresh, and a fresh world for it (an empty data folder with its own
// store, the stepped clock, a 720 x 1280 screen, the plain singletons and the
// panel table emptied, the desktop SDK stand-ins).
#include <filesystem>

#include "app/game_architecture.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/screen.h"
#include "framework/timer.h"
#include "hall/guide_manager.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"
#include "ui/ui_kit.h"

namespace BenchSupport {

class ColdGame final : public Tavol::Common::GameArchitecture {
public:
    ColdGame() {
        Init();
        InitPending();
    }
};

inline void PrepareFreshRun(const std::filesystem::path& folder, Engine::ManualClock& clock) {
    Engine::Files::SetPersistentDataPath(folder);
    Engine::SetPrefs(Engine::KeyValueStore::Open(folder / "prefs.db"));
    Engine::SetClock(&clock);
    Engine::Screen::SetSize(720, 1280);
    Tavol::Common::Platform::Instance()->OnDestroy();
    Tavol::Common::GuideManager::Instance()->OnDestroy();
    Tavol::Framework::Timer::RemoveAll();
    Tavol::Framework::UIKit::ClearUIPanelStack();
    Tavol::Framework::UIKit::Table().Clear();
    Tavol::Sdk::SdkLayers::UseDesktop();
}

}  // namespace BenchSupport
