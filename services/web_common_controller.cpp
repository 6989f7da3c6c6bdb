/*
 * Turns bus events into form POSTs, handles the login and order replies, and delivers completed
 * purchases. Event handlers fill a WebCommand and send it; the login and order commands call back
 * into the controller, while reports carry a callback that does nothing. Profile, store and goods
 * are reached through three replaceable sets of functions in static storage, to be installed
 * before the events that need them. Purchases rely on a list of delivered ids in Prefs: grant and
 * id are written in one batch, committed, then confirmed, in that order.
 */
#include "services/web_common_controller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/platform/kv_store.h"

#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "services/player_state_source.h"
#include "services/revenue_commands.h"
#include "services/thinking_analytics_sdk.h"
#include "services/web_command.h"
#include "services/web_manager.h"

namespace Tavol::Common {

using Tavol::Framework::JsonUtils;
using Tavol::Framework::LogUtils;

namespace {

// A function-local static is built on first use, so installing a source at start-up does not
// depend on the initialisation order of other files. OrderStore and Delivery work the same way.
WebLoginSource& LoginSource() {
    static WebLoginSource source;
    return source;
}

// Calling an empty std::function throws; this gives "" instead, so a login without an installed
// source still sends its fields.
std::string Call(const std::function<std::string()>& f) { return f ? f() : std::string(); }

// The caller gets nothing back, but the command's own callback still receives the reply. The login
// is sent this way too and relies on that.
void PostAndForget(Tavol::Net::WebCommand command) { Tavol::Net::WebManager::Instance()->Post(std::move(command)); }

Tavol::Net::WebCommand Report(std::string_view path) {
    return Tavol::Net::WebCommand(std::string(path), [](const std::string&) {});  // the reply is ignored
}

// An object of decimal texts, in the order given.
std::string DecimalTextObject(std::initializer_list<std::pair<const char*, int>> values) {
    Tavol::Framework::Json object = Tavol::Framework::Json::object();
    // Numbers become JSON strings, not JSON numbers: level_total 12 is written as
    // "level_total":"12".
    for (const auto& [key, value] : values) object[key] = std::to_string(value);
    return object.dump();
}

WebOrderStore& OrderStore() {
    static WebOrderStore store;
    return store;
}

WebDelivery& Delivery() {
    static WebDelivery delivery;
    return delivery;
}

std::vector<std::string> ReadDeliverOrderList() {
    // The default "[]" makes a store without this key read as an empty list rather than as a parse
    // error.
    const std::string text = Engine::Prefs().GetString(WebCommonController::kDeliverOrderListKey, "[]");
    std::vector<std::string> list;
    if (!JsonUtils::FormJson(text, list, "the stored value " + std::string(WebCommonController::kDeliverOrderListKey))) {
        LogUtils::LogError("WebCommonController: the delivered-order list does not read; taken as empty");
        // Returns a fresh list, not the local one, which a failed parse may have left partly
        // filled.
        return {};
    }
    return list;
}

}  // namespace

void WebCommonController::SetDelivery(WebDelivery delivery) { Delivery() = std::move(delivery); }

std::vector<std::string> WebCommonController::DeliverOrderList() { return ReadDeliverOrderList(); }

// Reads the stored list on each call. No copy is kept in memory that could drift from the store.
bool WebCommonController::CheckDeliverOrder(const std::string& transactionId) {
    const std::vector<std::string> list = ReadDeliverOrderList();
    return std::find(list.begin(), list.end(), transactionId) != list.end();
}

void WebCommonController::AddDeliverOrder(const std::string& transactionId) {
    std::vector<std::string> list = ReadDeliverOrderList();
    // Keeps the ids in the list unique; a repeated id also causes no write.
    if (std::find(list.begin(), list.end(), transactionId) != list.end()) return;
    list.push_back(transactionId);
    Engine::Prefs().SetString(kDeliverOrderListKey, JsonUtils::ToJson(list));
}

void WebCommonController::OnPurchaseComplete(const std::string& productId, const std::string& transactionId,
                                             const std::optional<RevenueParam>& revenueParam) {
    // The id is the key that makes delivery happen once. If "" were accepted, the first such
    // purchase would record it and later ones without an id would look already delivered.
    if (transactionId.empty()) {
        LogUtils::LogError("WebCommonController: a purchase of " + productId +
                           " without a transaction id is refused; nothing granted");
        return;
    }
    // Built locally rather than from a server reply, so code and reason keep their defaults;
    // doSdkDeliver just logs them.
    Tavol::Net::OrderResult result;
    result.productid = productId;
    result.transactionid = transactionId;
    // Declared outside the block because the revenue step after the commit must know whether this
    // call made the grant.
    bool delivered = false;
    if (!CheckDeliverOrder(transactionId)) {
        // The goods and their record land together or not at all.
        Engine::KeyValueStore::Batch batch(Engine::Prefs());
        // The grant and the id are both written while the batch is open. The batch closes at the
        // end of this block, before Commit is called.
        onClientDeliver(result, revenueParam);
        AddDeliverOrder(transactionId);
        delivered = true;
    }
    // Confirmed only once the record is on disk: otherwise the store reports
    // the purchase again and it is delivered then.
    if (!Engine::Prefs().Commit()) {
        LogUtils::LogError("WebCommonController: the delivery of " + transactionId +
                           " is not saved yet; the purchase stays unconfirmed");
        return;
    }
    // Reached for repeated transactions as well: a purchase that was granted but not confirmed
    // needs the confirmation, not a second grant.
    doSdkDeliver(result);
    // Money is counted just for a grant made by this call, so a purchase reported twice adds its
    // nValue once. Without revenueParam there is no amount to add.
    if (delivered && revenueParam) {
        AddShopBuyMoney money;
        money.AddMoney = revenueParam->nValue;
        SendCommand(std::move(money));
        if (Platform* platform = Platform::Instance())
            platform->ReportPurchase(revenueParam->nValue, revenueParam->sCurrency, *revenueParam);
    }
}

void WebCommonController::onClientDeliver(const Tavol::Net::OrderResult& result,
                                          const std::optional<RevenueParam>& revenueParam) {
    // OnPurchaseComplete calls this inside its open batch, so what the installed handler writes to
    // Prefs lands together with the delivered id.
    if (Delivery().onClientDeliver)
        Delivery().onClientDeliver(result, revenueParam);
    else
        LogUtils::LogError("WebCommonController: no delivery installed; " + result.productid + " grants nothing");
}

void WebCommonController::doSdkDeliver(const Tavol::Net::OrderResult& result) {
    LogUtils::Log("WebCommonController: confirm " + result.transactionid + " (code " + std::to_string(result.code) +
                  " " + result.reason + ")");
    // With no confirmation function installed, the log line above is the whole effect.
    if (Delivery().confirmPendingPurchase) Delivery().confirmPendingPurchase(result.transactionid);
}

// Replaces the whole set, so functions left empty in the new one are gone. The set is looked up at
// the time of use: a source installed while a login is in flight receives that login's reply.
void WebCommonController::SetLoginSource(WebLoginSource source) { LoginSource() = std::move(source); }
void WebCommonController::SetOrderStore(WebOrderStore store) { OrderStore() = std::move(store); }

// The handlers are bound to this object and never removed, so the controller must live as long as
// events can be sent. Completed purchases do not come over the bus here; OnPurchaseComplete has to
// be called directly.
void WebCommonController::OnInit() {
    RegisterEvent<WebUserLoginEvent>(this, &WebCommonController::OnGuestLogin).KeepForever();
    RegisterEvent<WebPostReportEvent>(this, &WebCommonController::OnPostReportEvent).KeepForever();
    RegisterEvent<WebLevelEnterReportEvent>(this, &WebCommonController::OnLevelEnterReportEvent).KeepForever();
    RegisterEvent<WebLevelEndReportEvent>(this, &WebCommonController::OnLevelEndReportEvent).KeepForever();
    RegisterEvent<WebPropChangeEvent>(this, &WebCommonController::OnPropChangeReportEvent).KeepForever();
    RegisterEvent<WebGetGoogleOrderEvent>(this, &WebCommonController::OnGetGoogleOrde).KeepForever();
    RegisterEvent<WebReportFireBaseTokenEvent>(this, &WebCommonController::OnReportFirebaseToken).KeepForever();
}

void WebCommonController::OnGuestLogin(const WebUserLoginEvent&) {
    const WebLoginSource& source = LoginSource();
    IPlayerStateSource& player = PlayerState::Get();
    // The callback captures this, so the controller must still exist when the reply arrives.
    Tavol::Net::WebCommand command(std::string(kLoginPath),
                                   [this](const std::string& reply) { OnLoginParseJsonData(reply); });
    command.Variables().InputString("deviceinfo", Call(source.deviceInfo));
    // The token leaves the profile now, before any reply: a token that arrives
    // later is sent on its own once the session exists.
    if (std::string token = player.FirebaseMessiagingToken(); !token.empty()) {
        command.Variables().InputString("notifytoken", token);
        player.SetFirebaseMessiagingToken("");
        // Moved last, after the form has taken its own text from the token. OnLoginParseJsonData
        // uses this copy to restore the token if the login fails.
        mTokenSentWithLogin = std::move(token);
    }
    command.Variables().InputString("userdata", Call(source.userData));
    PostAndForget(std::move(command));
}

void WebCommonController::OnLoginParseJsonData(const std::string& json) {
    IPlayerStateSource& player = PlayerState::Get();
    // Emptied on every outcome, so a later reply cannot restore the same token again. Example: the
    // profile held T1 and the login sent it; on failure T1 goes back, unless T2 has arrived in the
    // meantime, in which case T2 stays.
    const std::string sentToken = std::exchange(mTokenSentWithLogin, std::string());
    const auto keepToken = [&] {
        // A newer token that arrived meanwhile wins; otherwise the one that
        // went out with the failed login waits for the next one.
        if (!sentToken.empty() && player.FirebaseMessiagingToken().empty()) player.SetFirebaseMessiagingToken(sentToken);
    };
    Tavol::Net::WebResult<Tavol::Net::LoginResult> result;
    if (!JsonUtils::FormJson(json, result, "the server's reply to " + std::string(kLoginPath))) {
        LogUtils::LogWarning("WebCommonController: the login reply does not parse; playing logged out");
        keepToken();
        return;
    }
    // A failed transfer counts as a refused login: ReplyText gives it code -10001, which is not 0.
    if (result.code != 0) {
        LogUtils::LogWarning("WebCommonController: login failed (" + std::to_string(result.code) + " " +
                             result.reason + "); playing logged out");
        keepToken();
        return;
    }
    // Without a sink the session cannot be stored, so even a successful reply is handled as a
    // failed login and the token is kept.
    if (!LoginSource().onLogin) {
        LogUtils::LogWarning("WebCommonController: no login sink installed; the session is dropped");
        keepToken();
        return;
    }
    // Must come before the steps below: the waiting token and push data are meant to go out once
    // the session is stored.
    LoginSource().onLogin(result.data);
    // The session id is a credential: only the user id goes to the log.
    if (result.data.sessionid.empty())
        LogUtils::LogWarning("WebCommonController: the login reply carries no session; playing logged out");
    else
        LogUtils::Log("WebCommonController: logged in as user " + std::to_string(result.data.userid));

    // A token that arrived while the login was in flight.
    if (std::string token = player.FirebaseMessiagingToken(); !token.empty()) {
        // Cleared before sending, so the profile no longer lists the token as pending; the event
        // carries it from here on.
        player.SetFirebaseMessiagingToken("");
        SendEvent(WebReportFireBaseTokenEvent{std::move(token)});
    }
    // Push data that arrived before the session.
    if (std::string data = player.FirebaseNotifyData(); !data.empty()) {
        // Cleared first so that a later login does not report the same data again.
        player.SetFirebaseNotifyData("");
        if (Platform* platform = Platform::Instance())
            platform->OnReportEvent(ReportEvent::FirebaseNotify, ReportKey::json, data, "", "", "", true);
    }
    if (ThinkingAnalyticsSdk* analytics = ThinkingAnalyticsSdk::Instance()) analytics->LoginUserSet();
}

void WebCommonController::OnPostReportEvent(const WebPostReportEvent& e) {
    Tavol::Net::WebCommand command = Report(kEventReportPath);
    Tavol::Net::WebVariables& form = command.Variables();
    // The form keys differ from the field names: key goes out as "eventkey" and value as
    // "eventvalue". Empty extras are still sent, as empty fields.
    form.InputString("eventtype", e.eventType);
    form.InputString("eventkey", e.key);
    form.InputString("eventvalue", e.value);
    form.InputString("extra1", e.extra1);
    form.InputString("extra2", e.extra2);
    form.InputString("extra3", e.extra3);
    // The level count of the player, never the record's own field.
    form.InputInt("deals", PlayerState::Get().AnalyticsSnapshot().totalPlayCount);
    PostAndForget(std::move(command));
}

std::string WebCommonController::LevelEnterRemoteConfigJson(const WebLevelEnterReportEvent& e) {
    // For level_total 12, entryNumber 3 and healthState 1 the values are the texts "12", "3" and
    // "1". Note the key "HealthState" with a capital H, unlike the field.
    return DecimalTextObject({{"level_total", e.level_total}, {"entryNumber", e.entryNumber}, {"HealthState", e.healthState}});
}

std::string WebCommonController::LevelEndRecordOtherJson(const WebLevelEndReportEvent& e) {
    // Starts with the same three keys as the level entry, then adds the counters that have no form
    // field of their own. Level, moves and times are sent as separate form fields by
    // OnLevelEndReportEvent.
    return DecimalTextObject({{"level_total", e.level_total},
                              {"entryNumber", e.entryNumber},
                              {"HealthState", e.healthState},
                              {"propBoxTimes", e.propBoxTimes},
                              {"propHammerTimes", e.propHammerTimes},
                              {"propHoleTimes", e.propHoleTimes},
                              {"reviveTimes", e.reviveTimes},
                              {"holeReviveTimes", e.holeReviveTimes},
                              {"extremeHandlingTimes", e.extremeHandlingTimes},
                              {"maxOccupiedHoleCount", e.maxOccupiedHoleCount},
                              {"lastTwoFreeHoleGapTimeMin", e.lastTwoFreeHoleGapTimeMin},
                              {"lastTwoFreeHoleGapTimeMax", e.lastTwoFreeHoleGapTimeMax}});
}

void WebCommonController::OnLevelEnterReportEvent(const WebLevelEnterReportEvent& e) {
    Tavol::Net::WebCommand command = Report(kLevelEntryPath);
    Tavol::Net::WebVariables& form = command.Variables();
    form.InputInt("level", e.level);
    // Some form keys do not follow the record: customPassId is sent as "levelid" and enterType as
    // "mode". level_total travels just inside the JSON text.
    form.InputString("levelid", e.customPassId);
    form.InputInt("leveltype", e.level_type);
    form.InputInt("mode", e.enterType);
    form.InputString("remoteconfigjson", LevelEnterRemoteConfigJson(e));
    PostAndForget(std::move(command));
}

void WebCommonController::OnLevelEndReportEvent(const WebLevelEndReportEvent& e) {
    Tavol::Net::WebCommand command = Report(kLevelEndPath);
    Tavol::Net::WebVariables& form = command.Variables();
    form.InputInt("level", e.level);
    form.InputInt("leveltype", e.level_type);
    form.InputInt("mode", e.enterType);
    form.InputString("levelid", e.customsPassId);
    // duration, startat and endat are 64-bit and need InputLong; InputInt would not hold values
    // above 2147483647.
    form.InputLong("duration", e.duration);
    form.InputInt("moves", e.moves);
    form.InputInt("failmode", e.failmode);
    // The key is plural, the field is not. A mistyped key would not be noticed here, since the
    // reply to a report is ignored.
    form.InputInt("validmoves", e.validmove);
    form.InputInt("deadend", e.deadend);
    form.InputLong("startat", e.startat);
    form.InputLong("endat", e.endat);
    form.InputString("record_other_json", LevelEndRecordOtherJson(e));
    PostAndForget(std::move(command));
}

void WebCommonController::OnPropChangeReportEvent(const WebPropChangeEvent& e) {
    Tavol::Net::WebCommand command = Report(kInventoryPath);
    Tavol::Net::WebVariables& form = command.Variables();
    form.InputInt("propid", e.propid);
    form.InputInt("debtid", e.debtid);
    // The sign is kept in the text: spending 2 of 5 sends chgnum=-2 and newnum=3.
    form.InputInt("chgnum", e.chgnum);
    form.InputInt("newnum", e.newnum);
    form.InputLong("timestamp", e.timestamp);
    PostAndForget(std::move(command));
}

// Serves tokens that were not sent with a login, including the one OnLoginParseJsonData forwards.
// The reply is ignored, so unlike the login path a failure here does not put the token back.
void WebCommonController::OnReportFirebaseToken(const WebReportFireBaseTokenEvent& e) {
    Tavol::Net::WebCommand command = Report(kNotifyInitPath);
    command.Variables().InputString("notifytoken", e.token);
    PostAndForget(std::move(command));
}

void WebCommonController::OnGetGoogleOrde(const WebGetGoogleOrderEvent& e) {
    const WebOrderStore& store = OrderStore();
    // Has to be tested before the readiness check below, which calls this function; calling it
    // empty would throw.
    if (!store.isInitialized) {
        LogUtils::LogError("WebCommonController: no store installed; no order for " + e.productid);
        return;
    }
    // Evaluated left to right, stopping at the first condition that fails: without a session
    // neither the store nor the network is asked.
    const bool ready = PlayerState::Get().IsUserLogin() && store.isInitialized() &&
                       Tavol::Net::WebManager::Instance()->IsNetworkReachability();
    if (!ready) {
        LogUtils::LogWarning("WebCommonController: no order for " + e.productid +
                             " (needs a session, the store and the network)");
        if (store.showNetworkError) store.showNetworkError();
        return;
    }
    Tavol::Net::WebCommand command(std::string(kOrderPath),
                                   [this](const std::string& reply) { OnGetGoogleOrdeComplete(reply); });
    command.Variables().InputString("productid", e.productid);
    // Goes through WebProxy with a loading type, unlike the login and the reports, which go
    // straight to WebManager.
    Tavol::Net::WebProxy::Instance()->Post(std::move(command), Tavol::Net::ENUM_LOADING_TYPE::loading_normal);
}

void WebCommonController::OnGetGoogleOrdeComplete(const std::string& json) {
    // Looked up again when the reply arrives, so a store installed since the request is the one
    // used. Its functions are checked one by one because each may be empty.
    const WebOrderStore& store = OrderStore();
    Tavol::Net::WebResult<Tavol::Net::OrderResult> result;
    if (!JsonUtils::FormJson(json, result, "the server's reply to " + std::string(kOrderPath))) {
        LogUtils::LogWarning("WebCommonController: the order reply does not parse; no purchase");
        return;
    }
    // Covers a server refusal and a failed transfer alike, as the latter arrives with code -10001.
    if (result.code != 0) {
        LogUtils::LogWarning("WebCommonController: order refused (" + std::to_string(result.code) + " " +
                             result.reason + ")");
        if (store.showNetworkError) store.showNetworkError();
        return;
    }
    // The order id is handed over before buyProduct, so it is already set when the purchase
    // starts.
    if (store.setCurOrderId) store.setCurOrderId(result.data.orderid);
    // The product bought is the one named in the reply, not the one from the event that asked for
    // the order.
    if (!result.data.productid.empty() && store.buyProduct) store.buyProduct(result.data.productid);
}

}  // namespace Tavol::Common
