/*
 * Chooses the frame rate, the screen resolution, the render scale and the performance level. Init
 * stores a default frame rate taken from the display's refresh rate, and SetTargetFrameRate hands
 * that value back for the Default level, so Init has to run first for it to follow the display.
 * Init, SetDesignContentScale and GetPerformanceLevel each do their work once, behind a flag.
 * GetPerformanceLevel relies on DevicePerformanceChecker, not on the Evaluate functions, whose
 * values differ.
 */
#include "app/game_quality.h"

#include <cmath>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

std::string_view TargetFrameRateLevelName(TargetFrameRateLevel level) {
    switch (level) {
        case TargetFrameRateLevel::Default: return "Default";
        case TargetFrameRateLevel::Still: return "Still";
        case TargetFrameRateLevel::Low: return "Low";
        case TargetFrameRateLevel::Middle: return "Middle";
        case TargetFrameRateLevel::High: return "High";
    }
    return {};
}

void GameQuality::Init() {
    if (mInit) return;
    mInit = true;
    LogUtils::Log("GameQuality Init");
    InitTargetFrameRate();
    StopAllRoutines();
}

std::optional<Engine::ResolutionRequest> GameQuality::DesignContentResolution(int screenWidth, int screenHeight) {
    constexpr int kDesignWidth = 1080, kDesignHeight = 1920;
    if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
    Engine::ResolutionRequest request{kDesignWidth, kDesignHeight, true};
    const double aspect = static_cast<double>(screenHeight) / screenWidth;
    // One side keeps its design size and the other grows to keep the screen's shape. A 1440 x 3200
    // screen is taller than the design, so the width stays 1080 and the height becomes 2400; a
    // 1600 x 2560 one is wider, so the height stays 1920 and the width becomes 1200.
    if (aspect > static_cast<double>(kDesignHeight) / kDesignWidth) {
        request.height = static_cast<int>(std::lround(kDesignWidth * aspect));
    } else {
        request.width = static_cast<int>(std::lround(kDesignHeight / aspect));
    }
    // Only ever scales down: a screen 1080 wide or narrower keeps its own resolution. Comparing
    // widths is enough because both sizes have the same shape.
    if (request.width >= screenWidth) return std::nullopt;
    return request;
}

void GameQuality::SetDesignContentScale() {
    if (mDesignContentScaled) return;
    // The flag goes up before the size is read, so only the first call counts, even when it ends
    // without a change.
    mDesignContentScaled = true;
    const int width = Engine::Screen::Width(), height = Engine::Screen::Height();
    LogUtils::LogFormat("GameQuality SetDesignContentScale: width = {0}, height = {1}", width, height);
    const std::optional<Engine::ResolutionRequest> request = DesignContentResolution(width, height);
    if (!request) return;
    LogUtils::LogFormat("GameQuality SetDesignContentScale SetResolution: scaleWidth = {0}, scaleHeight = {1}",
                        request->width, request->height);
    Engine::Screen::SetResolution(request->width, request->height, request->fullScreen);
}

// Keeps the rate between 30 and 60: 120 Hz gives 60, 48 stays 48, and 0 gives 30.
int GameQuality::DefaultFrameRateFor(int refreshRate) {
    if (refreshRate >= 60) return 60;
    if (refreshRate >= 30) return refreshRate;
    return 30;
}

void GameQuality::InitTargetFrameRate() {
    defaultTargetFrameRate = DefaultFrameRateFor(Engine::DeviceInfo::RefreshRate());
    LogUtils::LogFormat("GameQuality InitTargetFrameRate: default rate = {0}", defaultTargetFrameRate);
    Engine::Application::SetTargetFrameRate(defaultTargetFrameRate);
}

void GameQuality::SetTargetFrameRate(TargetFrameRateLevel level) {
    const std::string_view name = TargetFrameRateLevelName(level);
    // A value outside the enum has no name, so its number is logged; the switch below then matches
    // nothing and the frame rate stays as it was.
    LogUtils::LogFormat("GameQuality SetTargetFrameRate: {0}",
                        name.empty() ? std::to_string(static_cast<int>(level)) : std::string(name));
    switch (level) {
        case TargetFrameRateLevel::Default: Engine::Application::SetTargetFrameRate(defaultTargetFrameRate); break;
        case TargetFrameRateLevel::Still: Engine::Application::SetTargetFrameRate(20); break;
        case TargetFrameRateLevel::Low: Engine::Application::SetTargetFrameRate(30); break;
        case TargetFrameRateLevel::Middle: Engine::Application::SetTargetFrameRate(40); break;
        case TargetFrameRateLevel::High: Engine::Application::SetTargetFrameRate(60); break;
    }
}

void GameQuality::SetRenderPipelineRenderScale(float scale) {
    if (Engine::RenderSystem* render = Engine::RenderSystem::Current()) render->GetRenderer().SetRenderScale(scale);
}

DevicePerformanceLevel GameQuality::GetPerformanceLevel() {
    if (mHasGetPerformanceLevel) return mDevicePerformanceLevel;
    static constexpr std::array<std::string_view, 4> kDesktops = {"OSXEditor", "OSXPlayer", "WindowsEditor",
                                                                  "WindowsPlayer"};
    const std::string platform = Engine::DeviceInfo::PlatformName();
    // On these desktop platforms the level is Ultra without reading the device's figures; the name
    // must match a listed one exactly.
    if (std::find(kDesktops.begin(), kDesktops.end(), platform) != kDesktops.end()) {
        mDevicePerformanceLevel = DevicePerformanceLevel::Ultra;
    } else {
        DevicePerformanceChecker checker(Engine::DeviceInfo::Read());
        mDevicePerformanceLevel = checker.CheckDeviceLevel();
    }
    mHasGetPerformanceLevel = true;
    return mDevicePerformanceLevel;
}

float GameQuality::EvaluateMemory(int systemMemoryMB) {
    if (systemMemoryMB > 8191) return 2.0f;
    if (systemMemoryMB > 6143) return 1.5f;
    if (systemMemoryMB >= 4096) return 1.0f;
    if (systemMemoryMB >= 3072) return 0.5f;
    return 0.25f;
}

// The memory sets the base, the API raises it and the cap comes last: 2048 MB under OpenGL ES 3
// gives 2.3 * 1.1 = 2.53, while 4096 MB under Vulkan gives 4.5 * 1.2 = 5.4, cut to 4.5.
float GameQuality::EvaluateGPU(int graphicsMemoryMB, std::optional<Engine::GraphicsApi> api) {
    float score = 1.0f;
    if (graphicsMemoryMB > 4095) score = 4.5f;
    else if (graphicsMemoryMB >= 3072) score = 3.5f;
    else if (graphicsMemoryMB >= 2048) score = 2.3f;
    else if (graphicsMemoryMB >= 1024) score = 1.5f;
    if (!api) LogUtils::LogError("GameQuality EvaluateGPU: the graphics API could not be read");
    else if (*api == Engine::GraphicsApi::OpenGLES3) score *= 1.1f;
    else if (*api == Engine::GraphicsApi::Metal || *api == Engine::GraphicsApi::Vulkan) score *= 1.2f;
    return std::min(score, 4.5f);
}

// Adds a part each for count, frequency and architecture: 8 processors at 2400 MHz on ARM64 give
// 1.5 + 0.8 + 0.8 = 3.1. A missing type is logged as an error and adds nothing.
float GameQuality::EvaluateCpu(int processorCount, int frequencyMHz, std::optional<std::string> processorType) {
    float score = 0.4f;
    if (processorCount > 7) score = 1.5f;
    else if (processorCount > 5) score = 1.2f;
    else if (processorCount >= 4) score = 0.8f;
    if (frequencyMHz >= 2500) score += 1.2f;
    else if (frequencyMHz >= 1800) score += 0.8f;
    else score += 0.4f;
    if (!processorType) {
        LogUtils::LogError("GameQuality EvaluateCpu: the processor type could not be read");
    } else {
        std::string type = *processorType;
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (type.find("ARM64") != std::string::npos || type.find("ARM-V8") != std::string::npos) score += 0.8f;
        else if (type.find("ARM") != std::string::npos) score += 0.4f;
    }
    return std::min(score, 3.5f);
}

}  // namespace Tavol::Common
