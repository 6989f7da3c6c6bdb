#include "services/web_common_controller.h"

#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

void WebCommonController::OnInit() {
    RegisterEvent<WebUserLoginEvent>(this, &WebCommonController::OnUserLogin);
    RegisterEvent<WebPostReportEvent>(this, &WebCommonController::OnPostReport);
}

void WebCommonController::OnUserLogin(const WebUserLoginEvent&) {
    LogUtils::LogWarning("WebCommonController: login not sent; playing offline");
}

void WebCommonController::OnPostReport(const WebPostReportEvent& e) {
    LogUtils::Log("WebCommonController: report not posted: " + e.eventType);
}

}  // namespace Tavol::Common
