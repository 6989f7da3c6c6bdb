#pragma once
// ConfigController asks the game server for the client configuration and the
// version map at start-up and downloads the config files that are newer on
// the server. Registered in the game architecture, it subscribes its three
// handlers when it initialises (before any model does) and keeps them for the
// whole run.
//
// This layer sits below the server client, so for now the handlers only log
// that the request was not sent: the game starts and plays on its built-in
// configuration, exactly as when the server is unreachable.
//
// Frame loop only.
#include <string>

#include "framework/architecture.h"

namespace Tavol::Common {

// Ask for the version map ("/appcfg").
struct WebGetVersionConfigEvent {};
// Ask for the client configuration ("/clientconfig").
struct WebGetClientConfigEvent {};
// Download one config file of the version map.
struct WebGetConfigEvent {
    std::string Key;         // the map's name, "bramelo"
    std::string ConfigName;  // the file name without extension
    std::string Version;     // the version to fetch
    std::string Host;
    std::string BaseUrl;
    std::string CommonBaseUrl;
};

class ConfigController : public Tavol::Framework::AbstractController {
public:
    void OnGetVersionConfig(const WebGetVersionConfigEvent& e);
    void OnGetClientConfig(const WebGetClientConfigEvent& e);
    void OnGetConfigText(const WebGetConfigEvent& e);

protected:
    void OnInit() override;
};

}  // namespace Tavol::Common
