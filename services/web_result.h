#pragma once
// The game server's reply envelopes and the payloads the web controller and
// the order request read. Replies are JSON objects: members are read by name
// (missing ones keep their defaults) and written in declaration order.
// Callers test only `code` (0 success, -10001 the client's own network
// failure) and read `data` only on success.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/json_utils.h"
#include "framework/log_utils.h"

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
// A success that carries no payload ({"code":0} with `data` missing or null)
// is refused like a reply that does not parse: a caller never acts on a made-up
// empty payload (a login with no session, an order with no id).
template <typename T>
void from_json(const Tavol::Framework::Json& json, WebResult<T>& result) {
    Tavol::Framework::JsonUtils::ReadMember(json, "code", result.code);
    Tavol::Framework::JsonUtils::ReadMember(json, "reason", result.reason);
    if constexpr (!std::is_void_v<T>) {
        if (result.code == 0) {
            const auto data = json.find("data");
            if (data == json.end() || data->is_null())
                throw Tavol::Framework::JsonError("a successful reply without \"data\"");
        }
        Tavol::Framework::JsonUtils::ReadMember(json, "data", result.data);
    }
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
    static constexpr const char* kStatsOrder[] = {"ad_interstitial", "ad_reward", "ad_revenue", "iap_revenue"};

    std::map<int32_t, int32_t> pack;
    std::map<std::string, Tavol::Framework::Json> progress;
    std::map<std::string, std::string> stats;
};
// The statistics go out in the server's order (kStatsOrder), then any others.
inline void to_json(Tavol::Framework::Json& json, const LoginUserData& data) {
    json = Tavol::Framework::Json::object();
    Tavol::Framework::JsonUtils::WriteMember(json, "pack", data.pack);
    Tavol::Framework::JsonUtils::WriteMember(json, "progress", data.progress);
    Tavol::Framework::Json stats = Tavol::Framework::Json::object();
    for (const char* key : LoginUserData::kStatsOrder) {
        if (const auto found = data.stats.find(key); found != data.stats.end()) stats[key] = found->second;
    }
    for (const auto& [key, value] : data.stats) {
        if (!stats.contains(key)) stats[key] = value;
    }
    json["stats"] = std::move(stats);
}
inline void from_json(const Tavol::Framework::Json& json, LoginUserData& data) {
    Tavol::Framework::JsonUtils::ReadMember(json, "pack", data.pack);
    Tavol::Framework::JsonUtils::ReadMember(json, "progress", data.progress);
    Tavol::Framework::JsonUtils::ReadMember(json, "stats", data.stats);
}

// A base for hand-written reply readers.
class ParseWebMsgBase {
public:
    virtual ~ParseWebMsgBase() = default;
    virtual void ParseJsonData(const Tavol::Framework::Json& json) = 0;

protected:
    // value := json[key] converted to T when the key is there (a failed
    // conversion throws JsonError); else the default when one is given; else
    // value is left as it was.
    template <typename T>
    static void assignValue(T& value, const Tavol::Framework::Json& json, std::string_view key,
                            std::optional<T> defaultValue = std::nullopt) {
        if (json.is_object()) {
            if (const auto found = json.find(std::string(key)); found != json.end()) {
                try {
                    value = found->template get<T>();
                } catch (const nlohmann::json::exception& e) {
                    throw Tavol::Framework::JsonError("\"" + std::string(key) + "\": " + e.what());
                }
                return;
            }
        }
        if (defaultValue) value = std::move(*defaultValue);
    }
    static void commonErrorTip(int code, std::string_view /*reason*/) {
        Tavol::Framework::LogUtils::Log("parse code = " + std::to_string(code));
    }
};

}  // namespace Tavol::Net
