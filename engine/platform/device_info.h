#pragma once
// What the game may learn about the device it runs on, and the one thing it
// may ask of the host: to open a URL.
//
// Figures come from the host each time they are read: processor frequency,
// count and type and the system memory from /proc and /sys, the graphics chip
// name and API from the current GL context ("null" with no GL renderer), the
// device model as a fixed text from uname, the display's refresh rate from SDL
// when the video system runs. A figure the host cannot give stays empty, and
// readers decide what that counts as. Tests replace the whole set with
// SetOverride.
//
// OpenURL hands the URL to the desktop opener ("xdg-open") as one argument of
// a spawned process, never through a shell, and accepts only http, https and
// mailto URLs. Tests replace the launcher with a recording one.
//
// Frame-loop only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class GraphicsApi { Null, OpenGLCore, OpenGLES3, Vulkan, Metal };
std::string_view GraphicsApiName(GraphicsApi api);

struct DeviceFigures {
    std::optional<int> processorFrequencyMHz;  // the highest clock of the first processor
    std::optional<int> processorCount;
    std::optional<std::string> processorType;
    std::optional<int> systemMemoryMB;
    std::string graphicsDeviceName = "null";
    std::optional<int> graphicsMemoryMB;  // hosts without a way to ask leave it empty
    std::optional<GraphicsApi> graphicsApi;
    std::optional<std::string> deviceModel;
    std::string platform = "LinuxPlayer";  // the running platform's name
    int refreshRate = 60;                  // Hz of the current display mode
};

class DeviceInfo {
public:
    // --- Figures
    // The override when one is set, else the host's figures now.
    static DeviceFigures Read();
    // Replaces what Read answers (tests); nullopt returns to the host.
    static void SetOverride(std::optional<DeviceFigures> figures);

    // The host's figures, each on its own.
    static std::string PlatformName();
    static std::optional<std::string> DeviceModel();
    static int RefreshRate();

    // Readers of the host's text files, kept apart so bad input can be tried.
    // "MemTotal:  16318120 kB" -> 15935; nullopt when the line is missing or malformed.
    static std::optional<int> ParseMemTotalMB(std::string_view meminfo);
    struct CpuInfoText {
        std::optional<int> frequencyMHz;  // the highest "cpu MHz" line
        std::optional<std::string> type;  // "model name", else "Processor", else "Hardware"
    };
    static CpuInfoText ParseCpuInfo(std::string_view cpuinfo);

    // --- Opening a URL in the host
    // The program and its arguments; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // Starts the desktop opener with the URL as its one argument. False (logged)
    // for a URL that is not http, https or mailto, or when nothing could be started.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Replaces the process launcher (tests); an empty one restores the real launcher.
    static void SetLauncher(Launcher launcher);
};

}  // namespace Engine
