// The profile's view of the delivered-purchase list, which the web
// controller keeps (it writes it in one store batch with the goods).
#include "app/user_model.h"
#include "services/web_common_controller.h"

namespace Tavol::Common {

std::vector<std::string> UserModel::DeliverOrderList() const { return WebCommonController::DeliverOrderList(); }

bool UserModel::CheckDeliverOrder(const std::string& transactionId) const {
    return WebCommonController::CheckDeliverOrder(transactionId);
}

void UserModel::AddDeliverOrder(const std::string& transactionId) { WebCommonController::AddDeliverOrder(transactionId); }

}  // namespace Tavol::Common
