#pragma once
// One evaluation of how much the device can take, from its processor, memory
// and graphics chip. Made for a single answer (GameQuality asks once a run);
// every step writes its inputs and result to the log.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/device_info.h"

namespace Tavol::Common {

enum class DevicePerformanceLevel { Lowest = 0, Low = 1, Middle = 2, High = 3, Ultra = 4 };
std::string_view DevicePerformanceLevelName(DevicePerformanceLevel level);

class DevicePerformanceChecker {
public:
    static constexpr int CPU_FREQ_MEDIUM = 1800;  // MHz
    static constexpr int CPU_FREQ_HIGH = 2500;    // MHz

    explicit DevicePerformanceChecker(Engine::DeviceFigures figures);

    // The level: the processor and model gates first, then the score.
    DevicePerformanceLevel CheckDeviceLevel();

    // The three parts of the score.
    float MemoryScore() const;
    float GpuScore() const;
    float CpuScore() const;
    // The score a sum maps to.
    static DevicePerformanceLevel LevelOfScore(float score);

    // The first run of three capital letters A to Z in the model text, or "".
    static std::string ExtractModelCode(std::string_view model);
    // 1.1 on a HUAWEI or HONOR device, else 1.
    float GetChipsetBonus() const;

    // The level listed for a three-letter model code, ignoring case; nothing
    // for a code the table lacks.
    std::optional<DevicePerformanceLevel> ModelCodeLevel(std::string_view code) const;
    const std::vector<std::pair<std::string, DevicePerformanceLevel>>& ModelCodeLevels() const {
        return mModelCodeLevels;
    }

    // The graphics table, in the order that decides (first match wins).
    const std::vector<std::pair<std::string, float>>& GpuScores() const { return mGPUScores; }

private:
    bool IsHuaweiOrHonor() const;

    Engine::DeviceFigures mFigures;
    std::vector<std::pair<std::string, float>> mGPUScores;
    std::vector<std::pair<std::string, DevicePerformanceLevel>> mDeviceWhitelist;
    std::vector<std::pair<std::string, DevicePerformanceLevel>> mModelCodeLevels;
};

}  // namespace Tavol::Common
