#pragma once
// One call to the game server: a path under the server's base address, its
// form fields in the order they were added, and the callback that receives the
// reply text. The client (WebManager) sends it; the command turns the finished
// transfer into the reply text and queues the callback on the work queue, so
// the callback runs once, on the frame loop, a frame after the reply arrived.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/http.h"

namespace Tavol::Net {

// Carried to the reply handler of each request; nothing shows a loading
// indicator for it.
enum class ENUM_LOADING_TYPE { loading_normal = 0, loading_none = 1, loading_delay = 2, loading_nomask = 3 };

// The form fields of one call, kept in insertion order. A key is added once:
// a second add of the same key is a programming error, logged and refused
// (the first value stays).
class WebVariables {
public:
    bool InputInt(std::string_view key, int32_t value);
    bool InputLong(std::string_view key, int64_t value);
    // Shortest text that reads back to the same number, "." as the point.
    bool InputFloat(std::string_view key, float value);
    bool InputDouble(std::string_view key, double value);
    bool InputString(std::string_view key, std::string_view value);
    // "1" or "0".
    bool InputBool(std::string_view key, bool value);

    const Engine::HttpFields& Inputs() const { return inputs; }
    // "" with no fields, else "?k1=v1&k2=v2": keys as they are, values
    // URL-encoded as UTF-8.
    std::string ToURLEncodeString() const;

private:
    bool Add(std::string_view key, std::string value);

    Engine::HttpFields inputs;
};

// One section of a multipart form.
struct WebFormSection {
    std::string data;
    std::string contentType = "application/x-www-form-urlencoded";
};

class WebCommand {
public:
    using OnCallBack = std::function<void(const std::string& reply)>;

    WebCommand(std::string path, OnCallBack callBack) : actionURI(std::move(path)), callBack(std::move(callBack)) {}

    const std::string& ActionURI() const { return actionURI; }
    WebVariables& Variables() { return variables; }
    const WebVariables& Variables() const { return variables; }
    // The form body: one field per variable, in insertion order.
    const Engine::HttpFields& GetFromData() const { return variables.Inputs(); }
    // One multipart data section holding the variables' query-string form.
    std::vector<WebFormSection> GetFormSectionData() const { return {WebFormSection{variables.ToURLEncodeString()}}; }

    // The reply handler of every POST and GET: a transport failure or an
    // error status becomes {"code":-10001,"reason":<error text>} (the error
    // body is dropped), anything else is the body itself; the callback is then
    // queued on the work queue.
    void OnRespond(const Engine::HttpResponse& response, ENUM_LOADING_TYPE loadingType) const;

    // The text OnRespond hands on for a finished transfer.
    static std::string ReplyText(const Engine::HttpResponse& response);

private:
    std::string actionURI;
    OnCallBack callBack;
    WebVariables variables;
};

}  // namespace Tavol::Net
