#pragma once
// The frame rate and render scale the game runs at, and how much the device
// can take. Start-up calls Init first of all, which fixes the default frame
// rate from the display; the puzzle screen and the garage then ask for the
// rate and render scale they want. The performance level is computed only
// when first asked and kept for the run.
//
// A scene-component singleton (GameQuality::Instance()); frame-loop only.
#include <optional>
#include <string>
#include <string_view>

#include "app/device_performance_checker.h"
#include "engine/platform/screen.h"
#include "framework/scene_singleton.h"

namespace Tavol::Common {

enum class TargetFrameRateLevel { Default = 0, Still = 1, Low = 2, Middle = 3, High = 4 };
std::string_view TargetFrameRateLevelName(TargetFrameRateLevel level);

class GameQuality final : public Tavol::Framework::SceneSingleton<GameQuality> {
public:
    // --- Start-up
    // Once a run (later calls do nothing): the default frame rate, and any
    // routine of this component stopped.
    void Init();
    void InitTargetFrameRate();
    // 60 from 60 Hz up, the refresh rate itself from 30 to 59 Hz, 30 below.
    static int DefaultFrameRateFor(int refreshRate);

    // --- Asked for by the screens
    void SetTargetFrameRate(TargetFrameRateLevel level);
    // The render scale of the active renderer; nothing without one.
    void SetRenderPipelineRenderScale(float scale);
    // Computed on the first call, answered from then on. Ultra on the desktop
    // players of macOS and Windows and their editors.
    DevicePerformanceLevel GetPerformanceLevel();

    int DefaultTargetFrameRate() const { return defaultTargetFrameRate; }
    bool IsInitialised() const { return mInit; }

    // --- Figures no screen asks for
    static float EvaluateMemory(int systemMemoryMB);
    // Nullopt for the API when it could not be read: no multiplier then.
    static float EvaluateGPU(int graphicsMemoryMB, std::optional<Engine::GraphicsApi> api);
    static float EvaluateCpu(int processorCount, int frequencyMHz, std::optional<std::string> processorType);
    // Once a run: asks for a portrait resolution 1080 wide (1920 high, or
    // taller to keep a taller screen's shape; for a wider screen 1920 high
    // and the width that keeps its shape), full screen, when that is smaller
    // than the screen.
    void SetDesignContentScale();
    // The resolution that asks for: nothing when it would not be smaller.
    static std::optional<Engine::ResolutionRequest> DesignContentResolution(int screenWidth, int screenHeight);

private:
    int defaultTargetFrameRate = 60;
    bool mInit = false;
    bool mDesignContentScaled = false;
    bool mHasGetPerformanceLevel = false;
    DevicePerformanceLevel mDevicePerformanceLevel = DevicePerformanceLevel::Ultra;
};

}  // namespace Tavol::Common
