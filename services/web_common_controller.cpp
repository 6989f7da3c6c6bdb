#include "services/web_common_controller.h"

#include <utility>

#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "services/player_state_source.h"
#include "services/web_command.h"
#include "services/web_manager.h"

namespace Tavol::Common {

using Tavol::Framework::JsonUtils;
using Tavol::Framework::LogUtils;

namespace {

WebLoginSource& LoginSource() {
    static WebLoginSource source;
    return source;
}

std::string Call(const std::function<std::string()>& f) { return f ? f() : std::string(); }

}  // namespace

void WebCommonController::SetLoginSource(WebLoginSource source) { LoginSource() = std::move(source); }

void WebCommonController::OnInit() {
    RegisterEvent<WebUserLoginEvent>(this, &WebCommonController::OnUserLogin).KeepForever();
    RegisterEvent<WebPostReportEvent>(this, &WebCommonController::OnPostReport).KeepForever();
}

void WebCommonController::OnUserLogin(const WebUserLoginEvent&) {
    const WebLoginSource& source = LoginSource();
    Tavol::Net::WebCommand command(std::string(kLoginPath),
                                   [this](const std::string& reply) { OnLoginParseJsonData(reply); });
    command.Variables().InputString("deviceinfo", Call(source.deviceInfo));
    // The token leaves the profile now, before any reply: a token that arrives
    // later is sent on its own once the session exists.
    if (const std::string token = Call(source.takeNotifyToken); !token.empty())
        command.Variables().InputString("notifytoken", token);
    command.Variables().InputString("userdata", Call(source.userData));
    Tavol::Net::WebManager::Instance()->Post(std::move(command));
}

void WebCommonController::OnLoginParseJsonData(const std::string& json) {
    Tavol::Net::WebResult<Tavol::Net::LoginResult> result;
    if (!JsonUtils::FormJson(json, result)) {
        LogUtils::LogWarning("WebCommonController: the login reply does not parse; playing logged out");
        return;
    }
    if (result.code != 0) {
        LogUtils::LogWarning("WebCommonController: login failed (" + std::to_string(result.code) + " " +
                             result.reason + "); playing logged out");
        return;
    }
    if (!LoginSource().onLogin) {
        LogUtils::LogWarning("WebCommonController: no login sink installed; the session is dropped");
        return;
    }
    LoginSource().onLogin(result.data);
}

void WebCommonController::OnPostReport(const WebPostReportEvent& e) {
    Tavol::Net::WebCommand command(std::string(kEventReportPath), [](const std::string&) {});  // fire and forget
    Tavol::Net::WebVariables& form = command.Variables();
    form.InputString("eventtype", e.eventType);
    form.InputString("eventkey", e.key);
    form.InputString("eventvalue", e.value);
    form.InputString("extra1", e.extra1);
    form.InputString("extra2", e.extra2);
    form.InputString("extra3", e.extra3);
    // The level count of the player, never the record's own field.
    form.InputInt("deals", PlayerState::Get().AnalyticsSnapshot().totalPlayCount);
    Tavol::Net::WebManager::Instance()->Post(std::move(command));
}

}  // namespace Tavol::Common
