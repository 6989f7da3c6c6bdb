#pragma once
// Where the game server lives, and the client's fixed constants.
//
// The stored int "ServerHost" picks the endpoint: 1 the inner test server, 3
// the emulation server, anything else (or no key) production. Each endpoint's
// address is a setting: the built-in default below, replaced by the
// environment variable named next to it, or by SetEndpoint (tests point the
// client at a loopback server that way). An address is a scheme and host
// ("https://host" or "http://127.0.0.1:port"); request paths are appended to it
// directly. The built-in defaults are names under the reserved ".test" domain,
// which never resolve: a build reaches a server only where one is named.
//
// The vehicle bundles' addresses come from the region table. When the
// environment variable TAVOL_BUNDLE_HOST (or SetBundleHost) names a scheme and
// host, every bundle address keeps its path and takes that scheme and host
// instead, so one local content server can stand in for the table's host.
#include <optional>
#include <string>
#include <string_view>

namespace Tavol::Net {

enum class ServerEndpoint { Outer, Inner, Art };

class ServerDef {
public:
    static constexpr std::string_view kServerHostKey = "ServerHost";

    // Built-in defaults and the environment variables that replace them.
    static constexpr std::string_view outerServerHost = "https://api.tornaval.test";
    static constexpr std::string_view innerServerHost = "https://api-inner.tornaval.test";
    static constexpr std::string_view artServerHost = "https://api-emu.tornaval.test";
    static constexpr std::string_view kOuterHostVariable = "TAVOL_SERVER_HOST";
    static constexpr std::string_view kInnerHostVariable = "TAVOL_SERVER_HOST_INNER";
    static constexpr std::string_view kArtHostVariable = "TAVOL_SERVER_HOST_ART";

    static constexpr std::string_view kBundleHostVariable = "TAVOL_BUNDLE_HOST";

    static constexpr std::string_view TermsUrl = "https://www.tornaval.test/terms.html";
    static constexpr std::string_view PrivacyUrl = "https://www.tornaval.test/privacy.html";

    // The base address chosen by the stored "ServerHost" value.
    static std::string GetServerHost();
    // The address of one endpoint: the override, else the environment, else
    // the default. An override or variable that is not an http(s) address is
    // ignored (logged).
    static std::string EndpointAddress(ServerEndpoint endpoint);
    // Replaces an endpoint's address for this run; nullopt restores it.
    static void SetEndpoint(ServerEndpoint endpoint, std::optional<std::string> address);

    // A bundle address as the game downloads it: the table's, or its path on
    // the bundle host when one is set. An empty address stays empty; a host
    // that is not "http(s)://host[:port]" is ignored (logged).
    static std::string BundleAddress(std::string_view tableAddress);
    // Replaces the bundle host for this run; nullopt goes back to the environment.
    static void SetBundleHost(std::optional<std::string> host);
};

class AppConstDef {
public:
    static constexpr int netErrorCode = -10001;
    static constexpr bool isDebug = false;
    static constexpr int NetErrorCode() { return netErrorCode; }
    static constexpr bool IsDebug() { return isDebug; }
};

}  // namespace Tavol::Net
