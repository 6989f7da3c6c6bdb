/*
 * Rates a device by turning one set of figures, stored at construction, into a level.
 * CheckDeviceLevel first tries the exits that settle the answer alone: a slow processor, too few
 * processors, then a listed model. Otherwise it adds the memory, graphics and processor scores, at
 * most 2 + 5 + 3 = 10, and LevelOfScore turns the sum into the level. A missing figure never ends
 * the check: it passes its gate, and its part of the score falls back to a fixed value.
 */
#include "app/device_performance_checker.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

constexpr float kDefaultGpuScore = 2.25f;

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string RemoveAll(std::string text, std::string_view part) {
    // The search resumes at the cut, so neighbouring copies go too. The part must not be empty: it
    // would be found at the same place without end.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Number(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string Figure(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string("unreadable");
}

}  // namespace

std::string_view DevicePerformanceLevelName(DevicePerformanceLevel level) {
    switch (level) {
        case DevicePerformanceLevel::Lowest: return "Lowest";
        case DevicePerformanceLevel::Low: return "Low";
        case DevicePerformanceLevel::Middle: return "Middle";
        case DevicePerformanceLevel::High: return "High";
        case DevicePerformanceLevel::Ultra: return "Ultra";
    }
    return "Ultra";
}

DevicePerformanceChecker::DevicePerformanceChecker(Engine::DeviceFigures figures) : mFigures(std::move(figures)) {
    // GpuScore walks the rows from top to bottom and takes the first whose text occurs in the chip
    // name. The bare "APPLE GPU" therefore has to stay below the rows with a core count; above
    // them it would also catch "APPLE GPU 8-CORE" and give 2.5 instead of 3.5.
    mGPUScores = {
        {"Immortalis-G715", 4.5f}, {"MALI-G720", 5.0f},    {"MALI-G615", 4.0f},    {"MALI-G610", 3.5f},
        {"MALI-G510", 3.0f},       {"MALI-G57", 3.0f},     {"MALI-G68", 3.0f},     {"MALI-G52", 2.0f},
        {"MALI-G57 MC2", 1.5f},    {"MALI-G52 MC2", 1.0f}, {"MALI-G52 2EE", 0.5f}, {"MALI-G715", 4.0f},
        {"MALI-G710", 4.0f},       {"MALI-G78", 3.5f},     {"MALI-G77", 3.0f},     {"MALI-G76", 3.0f},
        {"MALI-G72", 2.5f},        {"MALI-G71", 2.0f},     {"MALI-G51", 1.0f},     {"MALI-T880", 1.6f},
        {"MALI-T860", 1.5f},       {"MALI-T830", 1.4f},    {"MALI-T820", 1.3f},    {"Mali-T800", 1.2f},
        {"MALI-T760", 1.1f},       {"MALI-T720", 1.0f},    {"ADRENO 830", 5.0f},   {"ADRENO 750", 5.0f},
        {"ADRENO 740", 4.5f},      {"ADRENO 730", 4.0f},   {"ADRENO 725", 3.5f},   {"ADRENO 720", 3.0f},
        {"ADRENO 690", 2.8f},      {"ADRENO 660", 2.8f},   {"ADRENO 650", 2.8f},   {"ADRENO 640", 2.8f},
        {"ADRENO 630", 2.3f},      {"ADRENO 620", 2.3f},   {"ADRENO 618", 2.3f},   {"ADRENO 616", 2.0f},
        {"ADRENO 615", 2.0f},      {"ADRENO 540", 1.5f},   {"ADRENO 530", 1.5f},   {"ADRENO 512", 1.5f},
        {"ADRENO 510", 1.0f},      {"ADRENO 506", 1.0f},   {"APPLE GPU 16-CORE", 5.0f},
        {"APPLE GPU 14-CORE", 4.5f}, {"APPLE GPU 12-CORE", 4.0f}, {"APPLE GPU 10-CORE", 4.0f},
        {"APPLE GPU 8-CORE", 3.5f}, {"APPLE GPU 6-CORE", 3.0f}, {"APPLE GPU", 2.5f},
        {"default", kDefaultGpuScore},
    };
    // These rows must equal the whole model, case aside, and carry no brand word because
    // CheckDeviceLevel cuts "HUAWEI" out before it compares.
    mDeviceWhitelist = {
        {"Yale-L61A", DevicePerformanceLevel::Low},
        {"Yale-L61D", DevicePerformanceLevel::Low},
        {"Yale-L71A", DevicePerformanceLevel::Low},
        {"BAL-AL00", DevicePerformanceLevel::Low},
    };
    // The levels of device-model codes (ExtractModelCode); the rule does not
    // read them.
    mModelCodeLevels = {
        {"ALN", DevicePerformanceLevel::High},
        {"ALT", DevicePerformanceLevel::Middle},
        {"LIO", DevicePerformanceLevel::Low},
    };
}

std::optional<DevicePerformanceLevel> DevicePerformanceChecker::ModelCodeLevel(std::string_view code) const {
    const std::string key = Upper(std::string(code));
    for (const auto& [listed, level] : mModelCodeLevels)
        if (Upper(listed) == key) return level;
    return std::nullopt;
}

bool DevicePerformanceChecker::IsHuaweiOrHonor() const {
    const std::string model = Upper(mFigures.deviceModel.value_or(""));
    return Contains(model, "HUAWEI") || Contains(model, "HONOR");
}

float DevicePerformanceChecker::GetChipsetBonus() const { return IsHuaweiOrHonor() ? 1.1f : 1.0f; }

std::string DevicePerformanceChecker::ExtractModelCode(std::string_view model) {
    size_t run = 0;
    for (size_t i = 0; i < model.size(); ++i) {
        // Anything but A to Z resets the run, so "BAL-AL00" gives "BAL", while "Yale-L61A" has no
        // three capitals in a row and gives an empty string.
        run = (model[i] >= 'A' && model[i] <= 'Z') ? run + 1 : 0;
        if (run == 3) return std::string(model.substr(i - 2, 3));
    }
    return {};
}

DevicePerformanceLevel DevicePerformanceChecker::LevelOfScore(float score) {
    // Each bound belongs to the higher level, so exactly 7.5 is High. Lowest is never given here.
    if (score >= 9.0f) return DevicePerformanceLevel::Ultra;
    if (score >= 7.5f) return DevicePerformanceLevel::High;
    if (score >= 5.0f) return DevicePerformanceLevel::Middle;
    return DevicePerformanceLevel::Low;
}

float DevicePerformanceChecker::MemoryScore() const {
    const std::optional<int>& mb = mFigures.systemMemoryMB;
    // The start value serves both an unreadable size and one below 3072 MB. The bounds are whole
    // gigabytes: 4096 MB scores 1.0, 4095 MB only 0.5.
    float score = 0.25f;
    if (!mb) LogUtils::LogWarning("DevicePerformanceChecker: the system memory could not be read");
    else if (*mb > 8191) score = 2.0f;
    else if (*mb > 6143) score = 1.5f;
    else if (*mb > 4095) score = 1.0f;
    else if (*mb >= 3072) score = 0.5f;
    LogUtils::Log("DevicePerformanceChecker memory: " + Figure(mb) + " MB -> " + Number(score));
    return score;
}

// Takes a base score from the table or, failing that, from the brand rule or the graphics memory,
// then raises it for the graphics API and caps it at 5. An ADRENO 640 under OpenGL ES 3 gets 2.8 *
// 1.1 = 3.08; an ADRENO 740 under Vulkan gets 4.5 * 1.2 = 5.4, cut to 5.
float DevicePerformanceChecker::GpuScore() const {
    std::string name = Upper(mFigures.graphicsDeviceName);
    const int memory = mFigures.graphicsMemoryMB.value_or(0);
    auto firstMatch = [&](const std::string& chip) -> std::optional<float> {
        for (const auto& [fragment, score] : mGPUScores) {
            if (fragment == "default") continue;
            if (Contains(chip, Upper(fragment))) return score;
        }
        return std::nullopt;
    };

    float score = kDefaultGpuScore;
    if (IsHuaweiOrHonor()) {
        if (auto found = firstMatch(name)) score = *found;
        else score = Contains(name, "MALI") ? 2.0f : kDefaultGpuScore;
    } else {
        // Turns "ADRENO (TM) 650" into "ADRENO 650", the form the table uses. The pattern is in
        // capitals because the name already is.
        if (Contains(name, "ADRENO")) name = RemoveAll(name, " (TM)");
        // An unlisted chip is judged by its graphics memory. Zero or an unreadable size says
        // nothing about it, so it gets the default 2.25 and not the 1.0 of a size below 1024 MB.
        if (auto found = firstMatch(name)) score = *found;
        else if (memory <= 0) score = kDefaultGpuScore;
        else if (memory > 4095) score = 3.3f;
        else if (memory > 2047) score = 2.8f;
        else if (memory < 1024) score = 1.0f;
        else score = 1.5f;
    }
    const float base = score;
    if (!mFigures.graphicsApi) {
        LogUtils::LogWarning("DevicePerformanceChecker: the graphics API could not be read");
    } else if (*mFigures.graphicsApi == Engine::GraphicsApi::OpenGLES3) {
        score *= 1.1f;
    } else if (*mFigures.graphicsApi == Engine::GraphicsApi::Metal ||
               *mFigures.graphicsApi == Engine::GraphicsApi::Vulkan) {
        score *= 1.2f;
    }
    score = std::min(score, 5.0f);
    LogUtils::Log("DevicePerformanceChecker graphics: " + name + ", " + std::to_string(memory) + " MB, " +
                  std::string(mFigures.graphicsApi ? Engine::GraphicsApiName(*mFigures.graphicsApi) : "unreadable") +
                  " -> " + Number(base) + " -> " + Number(score));
    return score;
}

// When CheckDeviceLevel calls this, the start values 0.2 and 0.8 remain only for unreadable
// figures, as its gates have already turned away 3 or fewer processors and anything under 1800
// MHz. Eight processors at 2400 MHz on ARM64 score 0.8 + 1.2 + 0.4 = 2.4.
float DevicePerformanceChecker::CpuScore() const {
    const std::optional<int>& count = mFigures.processorCount;
    const std::optional<int>& mhz = mFigures.processorFrequencyMHz;
    float countPart = 0.2f;
    if (count) {
        if (*count > 7) countPart = 0.8f;
        else if (*count > 5) countPart = 0.6f;
        else if (*count > 3) countPart = 0.4f;
    }
    float frequencyPart = 0.8f;
    if (mhz) {
        if (*mhz >= CPU_FREQ_HIGH) frequencyPart = 1.8f;
        else if (*mhz >= CPU_FREQ_MEDIUM) frequencyPart = 1.2f;
    }
    float architecturePart = 0.0f;
    if (!mFigures.processorType) {
        LogUtils::LogWarning("DevicePerformanceChecker: the processor type could not be read");
    } else {
        const std::string type = Upper(*mFigures.processorType);
        // "ARM64" and "ARM-V8" also contain "ARM", so they must be tested first or they would get
        // 0.2.
        if (Contains(type, "ARM64") || Contains(type, "ARM-V8")) architecturePart = 0.4f;
        else if (Contains(type, "ARM")) architecturePart = 0.2f;
    }
    const float score = std::min(countPart + frequencyPart + architecturePart, 3.0f);
    LogUtils::Log("DevicePerformanceChecker processor: " + Figure(count) + " x " + Figure(mhz) + " MHz, " +
                  mFigures.processorType.value_or("unreadable") + " -> " + Number(score));
    return score;
}

DevicePerformanceLevel DevicePerformanceChecker::CheckDeviceLevel() {
    const std::optional<int>& mhz = mFigures.processorFrequencyMHz;
    // The two processor gates come before the model list, so a listed model with a slow processor
    // never reaches its row.
    if (!mhz) {
        LogUtils::LogWarning("DevicePerformanceChecker: the processor frequency could not be read");
    } else if (*mhz < CPU_FREQ_MEDIUM) {
        LogUtils::Log("DevicePerformanceChecker: " + std::to_string(*mhz) + " MHz -> Low");
        return DevicePerformanceLevel::Low;
    }
    const std::optional<int>& count = mFigures.processorCount;
    if (!count) {
        LogUtils::LogWarning("DevicePerformanceChecker: the processor count could not be read");
    } else if (*count <= 3) {
        LogUtils::Log("DevicePerformanceChecker: " + std::to_string(*count) + " processors -> Low");
        return DevicePerformanceLevel::Low;
    }
    if (!mFigures.deviceModel) LogUtils::LogWarning("DevicePerformanceChecker: the device model could not be read");
    // The cut leaves the space of "HUAWEI Yale-L61A" in front, so Trim must follow. Trim's view
    // points into the temporary that RemoveAll returns, so it has to be copied into a string
    // within this statement.
    const std::string model(Trim(RemoveAll(mFigures.deviceModel.value_or(""), "HUAWEI")));
    const std::string modelKey = Upper(model);
    for (const auto& [listed, level] : mDeviceWhitelist) {
        if (Upper(listed) == modelKey) {
            LogUtils::Log("DevicePerformanceChecker: model " + model + " is listed -> " +
                          std::string(DevicePerformanceLevelName(level)));
            return level;
        }
    }
    // For example, 1.0 for 6000 MB, 3.08 for the graphics and 2.4 for the processor add up to
    // 6.48, which is Middle.
    const float score = MemoryScore() + GpuScore() + CpuScore();
    const DevicePerformanceLevel level = LevelOfScore(score);
    LogUtils::Log("DevicePerformanceChecker: score " + Number(score) + " -> " +
                  std::string(DevicePerformanceLevelName(level)));
    return level;
}

}  // namespace Tavol::Common
