#include "services/server_def.h"

#include <array>
#include <cstdlib>

#include "engine/kv_store.h"
#include "framework/log_utils.h"

namespace Tavol::Net {
namespace {

std::array<std::optional<std::string>, 3>& Overrides() {
    static std::array<std::optional<std::string>, 3> overrides;
    return overrides;
}

bool IsHttpAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

std::string ServerDef::GetServerHost() {
    Engine::KeyValueStore& prefs = Engine::Prefs();
    int choice = 0;
    if (prefs.TypeOf(kServerHostKey) == Engine::KeyValueStore::Type::Int) choice = prefs.GetInt(kServerHostKey, 0);
    switch (choice) {
        case 1: return EndpointAddress(ServerEndpoint::Inner);
        case 3: return EndpointAddress(ServerEndpoint::Art);
        default: return EndpointAddress(ServerEndpoint::Outer);
    }
}

std::string ServerDef::EndpointAddress(ServerEndpoint endpoint) {
    const auto index = static_cast<size_t>(endpoint);
    if (const auto& address = Overrides()[index]) {
        if (IsHttpAddress(*address)) return *address;
        Tavol::Framework::LogUtils::LogWarning("ServerDef: ignoring server address \"" + *address +
                                               "\"; give an http:// or https:// address");
    }
    static constexpr std::array<std::string_view, 3> kVariables{kOuterHostVariable, kInnerHostVariable,
                                                                kArtHostVariable};
    static constexpr std::array<std::string_view, 3> kDefaults{outerServerHost, innerServerHost, artServerHost};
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

}  // namespace Tavol::Net
