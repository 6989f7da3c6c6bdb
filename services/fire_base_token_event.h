#pragma once
// Asks the web controller to post the push-messaging token to the server.
#include <string>

namespace Tavol::Common {

struct WebReportFireBaseTokenEvent {
    std::string token;
};

}  // namespace Tavol::Common
