// A game-server reply as the client's callers read it: the envelope of every
// reply kind (code and reason only, the login, an order), the made-up failure
// reply, and the login through the web controller's own handler.
#include <string>

#include "framework/json_utils.h"
#include "fuzz/fuzz_support.h"
#include "services/web_common_controller.h"
#include "services/web_result.h"

namespace {

using Tavol::Framework::JsonUtils;

template <typename T>
void Read(const std::string& text) {
    T result;
    JsonUtils::FormJson(text, result);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Shared();
    Tavol::Common::WebCommonController::SetLoginSource(Tavol::Common::WebLoginSource{
        .deviceInfo = {}, .userData = {}, .onLogin = [](const Tavol::Net::LoginResult&) {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(FuzzSupport::Text(data, size));
    Read<Tavol::Net::WebResult<>>(text);
    Read<Tavol::Net::WebResult<Tavol::Net::OrderResult>>(text);
    Read<Tavol::Net::WebErrorResult>(text);
    static Tavol::Common::WebCommonController controller;
    controller.OnLoginParseJsonData(text);
    return 0;
}
