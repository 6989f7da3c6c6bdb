/*
 * Answers questions about the machine from the kernel's files, uname, SDL and the current GL
 * context. Read gathers the figures together, while the single getters fetch one; figures set
 * through SetOverride take the place of the host's in both. The parsers for /proc text work on the
 * string they are given and touch no shared state. OpenURL stands apart: it checks the URL, then
 * hands a command to a replaceable launcher or to a child process.
 */
#include "engine/platform/device_info.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

extern char** environ;

namespace Engine {

namespace {

std::optional<DeviceFigures>& Override() {
    static std::optional<DeviceFigures> figures;
    return figures;
}

DeviceInfo::Launcher& CustomLauncher() {
    static DeviceInfo::Launcher launcher;
    return launcher;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The value after "key:" on a line whose key (trimmed) is `key`.
std::optional<std::string_view> FieldValue(std::string_view line, std::string_view key) {
    // The comparison is case-sensitive, which matters in /proc/cpuinfo: a "processor : 0" line
    // does not answer to the key "Processor". Only the first colon splits, so a value may hold
    // more of them.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    if (Trim(line.substr(0, colon)) != key) return std::nullopt;
    return Trim(line.substr(colon + 1));
}

template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    // Lines are views into the caller's text, without their newline. A last line with no newline
    // is still passed on, and a closing newline adds no empty line after it.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Leading decimal digits as a number (a fraction is cut off); nullopt for none.
std::optional<long long> LeadingNumber(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a minus sign, hence the check below zero, and reports a number too large
    // for long long as an error. "2399.998" gives 2399.
    if (ec != std::errc() || end == text.data() || value < 0) return std::nullopt;
    return value;
}

std::optional<utsname> Uname() {
    utsname names{};
    if (uname(&names) != 0) return std::nullopt;
    return names;
}

std::optional<int> HostFrequencyMHz(const DeviceInfo::CpuInfoText& cpu) {
    // The highest clock the first processor can run at, in kHz, where the
    // kernel exposes frequency scaling; the clock now from cpuinfo otherwise.
    if (auto text = Files::ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
        // For example 3600000 becomes 3600; text without a positive number falls through to the
        // cpuinfo clock.
        if (auto khz = LeadingNumber(Trim(*text)); khz && *khz > 0) return static_cast<int>(*khz / 1000);
    }
    return cpu.frequencyMHz;
}

std::optional<std::string> HostProcessorType(const DeviceInfo::CpuInfoText& cpu) {
    if (cpu.type && !cpu.type->empty()) return cpu.type;
    auto names = Uname();
    if (!names) return std::nullopt;
    const std::string machine = names->machine;
    // The exact 64-bit names go first, since "arm64" would also match the "arm" prefix that
    // catches names such as "armv7l". Other machines, such as "x86_64", keep the kernel's name.
    if (machine == "aarch64" || machine == "arm64") return std::string("ARM64");
    if (machine.rfind("arm", 0) == 0) return std::string("ARM");
    return machine.empty() ? std::nullopt : std::optional<std::string>(machine);
}

void HostGraphics(DeviceFigures& figures) {
    // These stand when there is no current context: glGetString needs one, so the function returns
    // before calling it.
    figures.graphicsDeviceName = "null";
    figures.graphicsApi = GraphicsApi::Null;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (renderer) figures.graphicsDeviceName = renderer;
    const std::string_view versionText = version ? version : "";
    figures.graphicsApi =
        versionText.rfind("OpenGL ES", 0) == 0 ? GraphicsApi::OpenGLES3 : GraphicsApi::OpenGLCore;
}

int HostRefreshRate() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 60;
    SDL_DisplayMode mode{};
    // SDL gives 0 for a rate it does not know, so that too becomes 60. Only display 0 is asked,
    // whichever one the window is on.
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // The pointers borrow argv's strings, which outlive the spawn, and the list must end in a null
    // pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno, so
    // result goes to strerror. Success means the child was started, not that it did its work.
    const int result = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (result != 0) {
        LogError("could not start '" + argv[0] + "': " + std::strerror(result));
        return false;
    }
    // The opener hands the URL on and exits; reap it off the frame thread so
    // that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

std::string_view GraphicsApiName(GraphicsApi api) {
    switch (api) {
        case GraphicsApi::Null: return "Null";
        case GraphicsApi::OpenGLCore: return "OpenGLCore";
        case GraphicsApi::OpenGLES3: return "OpenGLES3";
        case GraphicsApi::Vulkan: return "Vulkan";
        case GraphicsApi::Metal: return "Metal";
    }
    return "Null";
}

DeviceFigures DeviceInfo::Read() {
    // An override is returned whole, so nothing of the host mixes in. Past this line DeviceModel
    // and PlatformName find no override either and give the host's answers.
    if (Override()) return *Override();
    DeviceFigures figures;
    CpuInfoText cpu;
    // An unreadable file leaves cpu empty, so the clock and the type then depend on the helpers'
    // other sources.
    if (auto text = Files::ReadFile("/proc/cpuinfo")) cpu = ParseCpuInfo(*text);
    figures.processorFrequencyMHz = HostFrequencyMHz(cpu);
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; the field then keeps its default.
    if (count > 0) figures.processorCount = static_cast<int>(count);
    figures.processorType = HostProcessorType(cpu);
    if (auto text = Files::ReadFile("/proc/meminfo")) figures.systemMemoryMB = ParseMemTotalMB(*text);
    HostGraphics(figures);
    figures.deviceModel = DeviceModel();
    figures.platform = PlatformName();
    figures.refreshRate = HostRefreshRate();
    return figures;
}

void DeviceInfo::SetOverride(std::optional<DeviceFigures> figures) { Override() = std::move(figures); }

std::string DeviceInfo::PlatformName() {
    if (Override()) return Override()->platform;
    return "LinuxPlayer";
}

std::optional<std::string> DeviceInfo::DeviceModel() {
    if (Override()) return Override()->deviceModel;
    auto names = Uname();
    if (!names) return std::nullopt;
    // The kernel's name and the machine, no host name or release: the same
    // text on every run of the same kind of desktop.
    return std::string(names->sysname) + " " + names->machine;
}

int DeviceInfo::RefreshRate() {
    if (Override()) return Override()->refreshRate;
    return HostRefreshRate();
}

std::optional<int> DeviceInfo::ParseMemTotalMB(std::string_view meminfo) {
    std::optional<int> result;
    ForEachLine(meminfo, [&](std::string_view line) {
        // ForEachLine cannot be stopped early, so later lines are skipped here once a value is
        // found.
        if (result) return;
        auto value = FieldValue(line, "MemTotal");
        if (!value) return;
        size_t digits = 0;
        while (digits < value->size() && std::isdigit(static_cast<unsigned char>((*value)[digits]))) ++digits;
        // Digits and unit are split so that the unit can be checked: "16384000 kB" gives 16000,
        // while a line with another unit or no digits is passed over.
        auto kb = LeadingNumber(value->substr(0, digits));
        if (!kb || Trim(value->substr(digits)) != "kB") return;
        // Compared as long long, before the cast to int could lose bits.
        if (*kb / 1024 > std::numeric_limits<int>::max()) return;
        result = static_cast<int>(*kb / 1024);
    });
    return result;
}

DeviceInfo::CpuInfoText DeviceInfo::ParseCpuInfo(std::string_view cpuinfo) {
    CpuInfoText out;
    std::optional<std::string> modelName, processor, hardware;
    ForEachLine(cpuinfo, [&](std::string_view line) {
        if (auto value = FieldValue(line, "cpu MHz")) {
            if (auto mhz = LeadingNumber(*value); mhz && *mhz > 0 && *mhz <= std::numeric_limits<int>::max()) {
                // A processor's clock can differ from its neighbour's, so the fastest is kept:
                // lines at 800.000 and 2400.000 give 2400.
                out.frequencyMHz = std::max(out.frequencyMHz.value_or(0), static_cast<int>(*mhz));
            }
        } else if (auto model = FieldValue(line, "model name"); model && !modelName && !model->empty()) {
            modelName = std::string(*model);
        } else if (auto name = FieldValue(line, "Processor"); name && !processor && !name->empty()) {
            processor = std::string(*name);
        } else if (auto hw = FieldValue(line, "Hardware"); hw && !hardware && !hw->empty()) {
            hardware = std::string(*hw);
        }
    });
    // Preference is settled here, not by the order of lines in the text; within one key the first
    // non-empty value was kept. With none of the three, type stays empty.
    out.type = modelName ? modelName : processor ? processor : hardware;
    return out;
}

bool DeviceInfo::IsOpenableUrl(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    // Schemes are case-insensitive, so "HTTPS" passes; only this copy is lowered and the URL
    // itself goes on unchanged.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view rest = url.substr(colon + 1);
    if (rest.empty()) return false;
    // Control characters have no place in a URL and would confuse the opener.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    if (scheme == "http" || scheme == "https") return rest.rfind("//", 0) == 0 && rest.size() > 2;
    return scheme == "mailto";
}

bool DeviceInfo::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        LogError("OpenURL refused a URL that is not http, https or mailto");
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    // A custom launcher gets the same argv the child would, and only for URLs that passed the
    // check.
    if (CustomLauncher()) return CustomLauncher()(argv);
    return SpawnDetached(argv);
}

void DeviceInfo::SetLauncher(Launcher launcher) { CustomLauncher() = std::move(launcher); }

}  // namespace Engine
