#pragma once
// The game server's reply envelopes and the payloads the web controller and
// the order request read. Replies are JSON objects: members are read by name
// (missing ones keep their defaults) and written in declaration order.
// Callers test only `code` (0 success, -10001 the client's own network
// failure) and read `data` only on success.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

#include "framework/json_utils.h"

namespace Tavol::Net {

// WebResult<T> carries a payload; WebResult<> (T = void) only code and reason.
template <typename T = void>
struct WebResult {
    int32_t code = 0;
    std::string reason;
    T data{};
};
template <>
struct WebResult<void> {
    int32_t code = 0;
    std::string reason;
};

template <typename T>
void to_json(Tavol::Framework::Json& json, const WebResult<T>& result) {
    json = Tavol::Framework::Json::object();
    Tavol::Framework::JsonUtils::WriteMember(json, "code", result.code);
    Tavol::Framework::JsonUtils::WriteMember(json, "reason", result.reason);
    if constexpr (!std::is_void_v<T>) Tavol::Framework::JsonUtils::WriteMember(json, "data", result.data);
}
template <typename T>
void from_json(const Tavol::Framework::Json& json, WebResult<T>& result) {
    Tavol::Framework::JsonUtils::ReadMember(json, "code", result.code);
    Tavol::Framework::JsonUtils::ReadMember(json, "reason", result.reason);
    if constexpr (!std::is_void_v<T>) Tavol::Framework::JsonUtils::ReadMember(json, "data", result.data);
}

// The made-up reply of a failed transfer (same shape as WebResult).
struct WebErrorResult {
    int32_t code = 0;
    std::string reason;
};
TAVOL_JSON_RECORD(WebErrorResult, code, reason)

// `data` of the login reply.
struct LoginResult {
    int32_t userid = 0;
    std::string sessionid;
};
TAVOL_JSON_RECORD(LoginResult, userid, sessionid)

// `data` of the order reply.
struct OrderResult {
    int32_t code = 0;
    std::string orderid;
    std::string reason;
    std::string transactionid;
    std::string productid;
};
TAVOL_JSON_RECORD(OrderResult, code, orderid, reason, transactionid, productid)

// The login's "userdata" field: item counts by decimal item id, the progress
// ({"level": number}) and the ad and purchase statistics as texts.
struct LoginUserData {
    std::map<int32_t, int32_t> pack;
    std::map<std::string, Tavol::Framework::Json> progress;
    std::map<std::string, std::string> stats;
};
TAVOL_JSON_RECORD(LoginUserData, pack, progress, stats)

}  // namespace Tavol::Net
