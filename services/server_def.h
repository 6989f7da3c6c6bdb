#pragma once
// Where the game server lives, and the client's fixed constants.
//
// The stored int "ServerHost" picks the endpoint: 1 the inner test server, 3
// the emulation server, anything else (or no key) production. Each endpoint's
// address is a setting: the built-in default below, replaced by the
// environment variable named next to it, or by SetEndpoint (tests point the
// client at a loopback server that way). An address is a scheme and host
// ("https://host" or "http://127.0.0.1:port"); request paths are appended to it
// directly.
#include <optional>
#include <string>
#include <string_view>

namespace Tavol::Net {

enum class ServerEndpoint { Outer, Inner, Art };

class ServerDef {
public:
    static constexpr std::string_view kServerHostKey = "ServerHost";

    // Built-in defaults and the environment variables that replace them.
    static constexpr std::string_view outerServerHost = "https://api.tornaval-game.com";
    static constexpr std::string_view innerServerHost = "https://api-test.tornaval-game.com";
    static constexpr std::string_view artServerHost = "https://api-emu.tornaval-game.com";
    static constexpr std::string_view kOuterHostVariable = "TAVOL_SERVER_HOST";
    static constexpr std::string_view kInnerHostVariable = "TAVOL_SERVER_HOST_INNER";
    static constexpr std::string_view kArtHostVariable = "TAVOL_SERVER_HOST_ART";

    static constexpr std::string_view TermsUrl = "https://www.tornaval-game.com/terms.html";
    static constexpr std::string_view PrivacyUrl = "https://www.tornaval-game.com/privacy.html";

    // The base address chosen by the stored "ServerHost" value.
    static std::string GetServerHost();
    // The address of one endpoint: the override, else the environment, else
    // the default. An override or variable that is not an http(s) address is
    // ignored (logged).
    static std::string EndpointAddress(ServerEndpoint endpoint);
    // Replaces an endpoint's address for this run; nullopt restores it.
    static void SetEndpoint(ServerEndpoint endpoint, std::optional<std::string> address);
};

class AppConstDef {
public:
    static constexpr int netErrorCode = -10001;
    static constexpr bool isDebug = false;
    static constexpr int NetErrorCode() { return netErrorCode; }
    static constexpr bool IsDebug() { return isDebug; }
};

}  // namespace Tavol::Net
