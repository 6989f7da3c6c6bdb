/*
 * Resolves the addresses of the game server and of the vehicle bundles. Settings are looked up on
 * each call, from an override held in a function-local static, then an environment variable, so a
 * change applies to the next lookup. Server endpoints end in a built-in default, while bundle
 * addresses fall back to the one from the table.
 */
#include "services/server_def.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"

namespace Tavol::Net {
namespace {

// Indexed by the ServerEndpoint value: Outer 0, Inner 1, Art 2.
std::array<std::optional<std::string>, 3>& Overrides() {
    static std::array<std::optional<std::string>, 3> overrides;
    return overrides;
}

std::optional<std::string>& BundleHostOverride() {
    static std::optional<std::string> host;
    return host;
}

bool IsHttpAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

// "http(s)://host[:port]", with at most a closing "/": a host a path can follow.
bool IsSchemeAndHost(std::string_view address) {
    if (!IsHttpAddress(address)) return false;
    std::string_view host = address.substr(address.find("://") + 3);
    if (host.ends_with('/')) host.remove_suffix(1);
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c == '[' || c == ']';
    });
}

// The bundle host in force, without a closing "/"; empty when none is set.
std::string BundleHost() {
    std::string host;
    std::string source;
    // An override hides the environment variable even when it is empty or malformed; setting an
    // empty one therefore turns the bundle host off for the run.
    if (BundleHostOverride()) {
        host = *BundleHostOverride();
        source = "the bundle host";
    } else if (const char* value = std::getenv(std::string(ServerDef::kBundleHostVariable).c_str()); value && *value) {
        host = value;
        source = std::string(ServerDef::kBundleHostVariable);
    }
    if (host.empty()) return {};
    if (!IsSchemeAndHost(host)) {
        Tavol::Framework::LogUtils::LogWarning("ServerDef: ignoring " + source + " \"" + host +
                                               "\"; give http(s)://host[:port] with no path");
        return {};
    }
    // The path appended by BundleAddress brings its own leading slash.
    if (host.ends_with('/')) host.pop_back();
    return host;
}

}  // namespace

std::string ServerDef::GetServerHost() {
    Engine::KeyValueStore& prefs = Engine::Prefs();
    int choice = 0;
    // A value stored under another type is treated as 0 and selects the Outer endpoint.
    if (prefs.TypeOf(kServerHostKey) == Engine::KeyValueStore::Type::Int) choice = prefs.GetInt(kServerHostKey, 0);
    // These are stored numbers, not enum values: 3 selects Art, whose enum value is 2, and a
    // stored 2 goes to Outer.
    switch (choice) {
        case 1: return EndpointAddress(ServerEndpoint::Inner);
        case 3: return EndpointAddress(ServerEndpoint::Art);
        default: return EndpointAddress(ServerEndpoint::Outer);
    }
}

std::string ServerDef::EndpointAddress(ServerEndpoint endpoint) {
    const auto index = static_cast<size_t>(endpoint);
    // A refused override falls through to the environment variable and then the default, unlike a
    // refused bundle host. An accepted address is returned unchanged, including any closing slash.
    if (const auto& address = Overrides()[index]) {
        if (IsHttpAddress(*address)) return *address;
        Tavol::Framework::LogUtils::LogWarning("ServerDef: ignoring server address \"" + *address +
                                               "\"; give an http:// or https:// address");
    }
    // Both arrays must follow the order of ServerEndpoint, as they share its index with the
    // overrides.
    static constexpr std::array<std::string_view, 3> kVariables{kOuterHostVariable, kInnerHostVariable,
                                                                kArtHostVariable};
    static constexpr std::array<std::string_view, 3> kDefaults{outerServerHost, innerServerHost, artServerHost};
    // A variable that is set but empty counts as unset and gives no warning.
    if (const char* value = std::getenv(std::string(kVariables[index]).c_str()); value && *value) {
        if (IsHttpAddress(value)) return value;
        Tavol::Framework::LogUtils::LogWarning("ServerDef: ignoring " + std::string(kVariables[index]) + "=\"" +
                                               value + "\"; give an http:// or https:// address");
    }
    return std::string(kDefaults[index]);
}

void ServerDef::SetEndpoint(ServerEndpoint endpoint, std::optional<std::string> address) {
    Overrides()[static_cast<size_t>(endpoint)] = std::move(address);
}

std::string ServerDef::BundleAddress(std::string_view tableAddress) {
    if (tableAddress.empty()) return {};
    const std::string host = BundleHost();
    if (host.empty()) return std::string(tableAddress);
    const size_t scheme = tableAddress.find("://");
    const size_t path = scheme == std::string_view::npos ? std::string_view::npos : tableAddress.find('/', scheme + 3);
    if (path == std::string_view::npos) {
        Tavol::Framework::LogUtils::LogWarning("ServerDef: the bundle address \"" + std::string(tableAddress) +
                                               "\" has no path to put on the bundle host; kept as it is");
        return std::string(tableAddress);
    }
    return host + std::string(tableAddress.substr(path));
}

// Stored unchecked; BundleHost validates it at each use.
void ServerDef::SetBundleHost(std::optional<std::string> host) { BundleHostOverride() = std::move(host); }

}  // namespace Tavol::Net
