#pragma once
// WebCommonController carries the game's server-facing events to the game
// server: the guest login, the event reports, the level and inventory reports,
// orders and the push token. Registered in the game architecture after the
// config controller, it subscribes its handlers when it initialises (before
// any model does) and never unsubscribes them.
//
// The guest login posts "/account/login"; a successful reply hands the
// session id and user id to the login sink. The player's profile lives in a
// layer above this one, so the application installs a WebLoginSource at
// start-up that supplies the form fields and takes the reply; without one the
// login carries empty fields and the reply is dropped (logged).
// The event report is still only logged.
//
// Frame loop only.
#include <functional>
#include <string>

#include "framework/architecture.h"
#include "services/platform.h"
#include "services/web_result.h"

namespace Tavol::Common {

// Log in to the game server as a guest; the reply fills the user model's
// session id and user id.
struct WebUserLoginEvent {};

// What the login needs from the player's profile, and where its reply goes.
struct WebLoginSource {
    std::function<std::string()> deviceInfo;        // "deviceinfo": the device description JSON
    std::function<std::string()> takeNotifyToken;   // the pending push token, cleared by the call; "" for none
    std::function<std::string()> userData;          // "userdata": the login user data JSON
    std::function<void(const Tavol::Net::LoginResult&)> onLogin;  // stores session id and user id
};

class WebCommonController : public Tavol::Framework::AbstractController {
public:
    static constexpr std::string_view kLoginPath = "/account/login";
    static constexpr std::string_view kEventReportPath = "/event/report/";

    // Installs the login's source; an empty one restores the default.
    static void SetLoginSource(WebLoginSource source);

    void OnUserLogin(const WebUserLoginEvent& e);
    void OnPostReport(const WebPostReportEvent& e);
    // The login reply: on code 0 the session reaches the login sink; any
    // other code (or a reply that does not parse) leaves the player logged out.
    void OnLoginParseJsonData(const std::string& json);

protected:
    void OnInit() override;
};

}  // namespace Tavol::Common
