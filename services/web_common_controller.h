#pragma once
// WebCommonController carries the game's server-facing events to the game
// server: the guest login, the event reports, the level and inventory reports,
// orders and the push token. Registered in the game architecture after the
// config controller, it subscribes its handlers when it initialises (before
// any model does) and never unsubscribes them.
//
// For now it handles the login request and the event report by logging them;
// the game runs offline, as it does when the server cannot be reached.
//
// Frame loop only.
#include "framework/architecture.h"
#include "services/platform.h"

namespace Tavol::Common {

// Log in to the game server as a guest; the reply fills the user model's
// session id and user id.
struct WebUserLoginEvent {};

class WebCommonController : public Tavol::Framework::AbstractController {
public:
    void OnUserLogin(const WebUserLoginEvent& e);
    void OnPostReport(const WebPostReportEvent& e);

protected:
    void OnInit() override;
};

}  // namespace Tavol::Common
