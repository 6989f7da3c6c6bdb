#pragma once
// WebCommonController carries the game's server-facing events to the game
// server: the guest login, the event reports, the level and inventory reports
// and the push token. Registered in the game architecture after the config
// controller, it subscribes its handlers when it initialises (before any
// model does) and never unsubscribes them.
//
// The guest login posts "/account/login"; a successful reply hands the
// session id and user id to the login sink. The player's profile lives in a
// layer above this one, so the application installs a WebLoginSource at
// start-up that supplies the form fields and takes the reply; without one the
// login carries empty fields and the reply is dropped (logged). The pending
// push token and push data are read and cleared through the player state
// source (services/player_state_source.h).
//
// An order ("/pay/google/order") goes through the store side the
// application installs (WebOrderStore); a completed purchase is delivered
// once per transaction through the goods side it installs (WebDelivery).
//
// Reports are fire-and-forget: their replies are ignored and nothing is
// retried. A level revive has no server report.
//
// Frame loop only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/architecture.h"
#include "services/platform.h"
#include "services/web_events.h"
#include "services/web_result.h"

namespace Tavol::Common {

// Log in to the game server as a guest; the reply fills the user model's
// session id and user id.
struct WebUserLoginEvent {};

// What the login needs from the player's profile, and where its reply goes.
struct WebLoginSource {
    std::function<std::string()> deviceInfo;  // "deviceinfo": the device description JSON
    std::function<std::string()> userData;    // "userdata": the login user data JSON
    std::function<void(const Tavol::Net::LoginResult&)> onLogin;  // stores session id and user id
};

// The store side of an order, which lives above this layer (PayUtilSDK and
// the pop-ups); the application installs it at start-up. Without one no
// order is made (logged).
struct WebOrderStore {
    std::function<bool()> isInitialized;                          // PayUtilSDK.IsInitialized
    std::function<void(const std::string&)> setCurOrderId;        // PayUtilSDK.CurOrderId
    std::function<void(const std::string&)> buyProduct;           // PayUtilSDK.BuyProduct
    std::function<void()> showNetworkError;                       // the network-error pop-up
};

// The goods side of a completed purchase, above this layer: the grant by
// product (with its payment analytics) and the store's confirmation.
struct WebDelivery {
    std::function<void(const Tavol::Net::OrderResult&, const std::optional<RevenueParam>&)> onClientDeliver;
    std::function<void(const std::string& transactionId)> confirmPendingPurchase;  // PayUtilSDK.ConfirmpendingPurchase
};

class WebCommonController : public Tavol::Framework::AbstractController {
public:
    static constexpr std::string_view kLoginPath = "/account/login";
    static constexpr std::string_view kEventReportPath = "/event/report/";
    static constexpr std::string_view kLevelEntryPath = "/level/report/entry/";
    static constexpr std::string_view kLevelEndPath = "/level/report/end/";
    static constexpr std::string_view kInventoryPath = "/inventory/report/";
    static constexpr std::string_view kNotifyInitPath = "/notify/init";
    static constexpr std::string_view kOrderPath = "/pay/google/order";
    // The transaction ids already delivered: a JSON list of strings.
    static constexpr std::string_view kDeliverOrderListKey = "UserModel.DeliverOrderList";

    // Installs the login's source; an empty one restores the default.
    static void SetLoginSource(WebLoginSource source);
    // Installs the order's store side; an empty one removes it.
    static void SetOrderStore(WebOrderStore store);
    // Installs the delivery's goods side; an empty one removes it.
    static void SetDelivery(WebDelivery delivery);

    // The delivered-transaction list in the store (an unreadable list reads
    // as empty, logged).
    static std::vector<std::string> DeliverOrderList();
    static bool CheckDeliverOrder(const std::string& transactionId);
    static void AddDeliverOrder(const std::string& transactionId);

    void OnGuestLogin(const WebUserLoginEvent& e);
    void OnPostReportEvent(const WebPostReportEvent& e);
    void OnLevelEnterReportEvent(const WebLevelEnterReportEvent& e);
    void OnLevelEndReportEvent(const WebLevelEndReportEvent& e);
    void OnPropChangeReportEvent(const WebPropChangeEvent& e);
    void OnReportFirebaseToken(const WebReportFireBaseTokenEvent& e);
    // A server order for the product, only while logged in with the store
    // ready and the network up; otherwise the network-error pop-up.
    void OnGetGoogleOrde(const WebGetGoogleOrderEvent& e);
    // The order reply: code 0 keeps the order id and starts the purchase of
    // its product (none for an empty product id); any other code shows the
    // network-error pop-up; a reply that does not parse is dropped (logged).
    void OnGetGoogleOrdeComplete(const std::string& json);
    // A purchase the store reports completed (revenueParam absent for a
    // duplicate transaction). The goods and the delivered record land in one
    // store transaction, the purchase is confirmed only once that is on disk,
    // and a transaction id already delivered is only confirmed again. An empty
    // transaction id is refused (logged).
    void OnPurchaseComplete(const std::string& productId, const std::string& transactionId,
                            const std::optional<RevenueParam>& revenueParam);
    // The goods of result.productid and the payment record, through the
    // installed delivery (nothing, logged, without one).
    void onClientDeliver(const Tavol::Net::OrderResult& result, const std::optional<RevenueParam>& revenueParam);
    // Finishes the transaction with the store: logs the result's code and
    // reason and confirms result.transactionid.
    void doSdkDeliver(const Tavol::Net::OrderResult& result);
    // The login reply: on code 0 the session reaches the login sink, then a
    // push token or push data that waited for the session is sent; any other
    // code (or a reply that does not parse) leaves the player logged out.
    void OnLoginParseJsonData(const std::string& json);

    // "remoteconfigjson" of the level entry and "record_other_json" of the
    // level end: every value as its decimal text, keys in wire order.
    static std::string LevelEnterRemoteConfigJson(const WebLevelEnterReportEvent& e);
    static std::string LevelEndRecordOtherJson(const WebLevelEndReportEvent& e);

protected:
    void OnInit() override;

private:
    // The token that went out with the login request in flight. A login that
    // fails puts it back as pending, so the next login (or a later session)
    // still delivers it instead of losing it for the run.
    std::string mTokenSentWithLogin;
};

}  // namespace Tavol::Common
