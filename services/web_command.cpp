/*
 * Collects the form fields of a server call and turns the finished transfer into the text its
 * callback receives. The typed Input methods convert their value to text and end in Add, so the
 * duplicate check covers them all. On the way back, OnRespond takes its text from ReplyText and
 * moves it into a queued task.
 */
#include "services/web_command.h"

#include <algorithm>
#include <charconv>

#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "framework/work_queue.h"
#include "services/server_def.h"
#include "services/web_result.h"

namespace Tavol::Net {
namespace {

// Without a precision argument, to_chars writes the shortest text that reads back to the same
// value and ignores the locale: 0.1f gives "0.1" under any language setting.
template <typename N>
std::string NumberText(N value) {
    // Room for any value passed here: an int64_t needs at most 20 characters and a shortest double
    // about 24, so the error code is not read.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace

bool WebVariables::Add(std::string_view key, std::string value) {
    const bool taken = std::any_of(inputs.begin(), inputs.end(), [&](const auto& field) { return field.first == key; });
    if (taken) {
        Tavol::Framework::LogUtils::LogError("WebVariables: the form key \"" + std::string(key) +
                                             "\" was already added; add each key once");
        return false;
    }
    inputs.emplace_back(std::string(key), std::move(value));
    return true;
}

bool WebVariables::InputInt(std::string_view key, int32_t value) { return Add(key, NumberText(value)); }
bool WebVariables::InputLong(std::string_view key, int64_t value) { return Add(key, NumberText(value)); }
bool WebVariables::InputFloat(std::string_view key, float value) { return Add(key, NumberText(value)); }
bool WebVariables::InputDouble(std::string_view key, double value) { return Add(key, NumberText(value)); }
bool WebVariables::InputString(std::string_view key, std::string_view value) { return Add(key, std::string(value)); }
bool WebVariables::InputBool(std::string_view key, bool value) { return Add(key, value ? "1" : "0"); }

std::string WebVariables::ToURLEncodeString() const {
    if (inputs.empty()) return {};
    std::string text = "?";
    // The fields a=1 and b=x&y give "?a=1&b=x%26y". Keys are not encoded, so a key must contain no
    // '&', '=' or other reserved character.
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i > 0) text += '&';
        text += inputs[i].first;
        text += '=';
        text += Engine::UrlEncodeFormComponent(inputs[i].second);
    }
    return text;
}

std::string WebCommand::ReplyText(const Engine::HttpResponse& response) {
    if (response.Ok()) return response.body;
    // Built as JSON, never by joining text: a transport message with quotes or
    // back-slashes must still give the caller a reply it can parse.
    std::string reason = response.errorText.empty() ? std::string(Engine::HttpErrorName(response.error))
                                                    : response.errorText;
    return Tavol::Framework::JsonUtils::ToJson(WebErrorResult{AppConstDef::netErrorCode, std::move(reason)});
}

void WebCommand::OnRespond(const Engine::HttpResponse& response, ENUM_LOADING_TYPE) const {
    std::string reply = ReplyText(response);
    if (!response.Ok()) {
        Tavol::Framework::LogUtils::LogWarning("WebCommand: " + actionURI + " failed: " + response.errorText);
    }
    Tavol::Framework::WorkQueue* queue = Tavol::Framework::WorkQueue::Instance();
    // Without a queue the reply is dropped and the callback does not run.
    if (!queue) {
        Tavol::Framework::LogUtils::LogError("WebCommand: no work queue for the reply of " + actionURI);
        return;
    }
    // Callback and reply are captured by value because the task runs later, when this command may
    // already be gone.
    queue->AddTask([callBack = callBack, reply = std::move(reply)] {
        if (callBack) callBack(reply);
    });
}

}  // namespace Tavol::Net
