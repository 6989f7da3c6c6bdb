/*
 * Binds the three config request events to handlers that each write one warning and change nothing
 * else, so the config in use stays as it was.
 */
#include "config/config_controller.h"

#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

void ConfigController::OnInit() {
    RegisterEvent<WebGetVersionConfigEvent>(this, &ConfigController::OnGetVersionConfig);
    RegisterEvent<WebGetConfigEvent>(this, &ConfigController::OnGetConfigText);
    RegisterEvent<WebGetClientConfigEvent>(this, &ConfigController::OnGetClientConfig);
}

void ConfigController::OnGetVersionConfig(const WebGetVersionConfigEvent&) {
    LogUtils::LogWarning("ConfigController: version map not requested; the built-in versions stay in use");
}

void ConfigController::OnGetClientConfig(const WebGetClientConfigEvent&) {
    LogUtils::LogWarning("ConfigController: client config not requested; the built-in config stays in use");
}

// Only the file name reaches the log; the event's key, version and addresses are not read.
void ConfigController::OnGetConfigText(const WebGetConfigEvent& e) {
    LogUtils::LogWarning("ConfigController: config file not downloaded: " + e.ConfigName);
}

}  // namespace Tavol::Common
