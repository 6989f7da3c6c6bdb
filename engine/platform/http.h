#pragma once
// HTTP for the game: GET, form and multipart POST, raw PUT, with headers and a
// time-out, and
// downloads straight into a file, on libcurl's multi interface. Nothing here
// blocks the frame loop: Send only queues a transfer; Poll, run once per frame,
// moves whatever bytes are ready and delivers progress and replies on the frame
// thread. A client hooks its Poll into the running App's frame loop (Input
// phase) by itself on the first Send made while an App runs, and again for the
// next App; without an App the owner calls Poll.
//
// Every reply, failures included, arrives through the reply callback during a
// later Poll, never inside the call that asked (Send, Cancel). Time-outs and
// stalls are measured on Engine::GetClock()'s monotonic clock, so the frame
// loop's clock decides them, not the wall clock.
//
// Downloads to a file write "<file>.part" next to the target and rename it
// into place only when the transfer completed with a 2xx status; any failure
// removes the partial file and leaves an existing target as it was. Certificate
// checks stay on for https; only http and https URLs are accepted, redirects
// included.
//
// Frame-loop only; a client and its callbacks are used from one thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/subscription.h"

namespace Engine {

// Ordered name/value pairs (headers, form fields): sent in this order.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post, Put };

// One section of a multipart/form-data POST. An empty content type or file
// name is left out of the section's header.
struct HttpFormPart {
    std::string name;
    std::string data;
    std::string contentType;
    std::string fileName;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpFields headers;
    // POST only: the body, sent as application/x-www-form-urlencoded.
    HttpFields form;
    // POST only: when not empty, the body is these sections as
    // multipart/form-data instead of the form.
    std::vector<HttpFormPart> multipart;
    // PUT only: the raw body, sent with `contentType` as its Content-Type
    // (an empty one sends the header with no value).
    std::string body;
    std::string contentType;
    // The whole request, from Send to the last byte; 0 means no limit.
    double timeoutSeconds = 0.0;
    // No byte received for this long ends the request as a network error, so a
    // server that stops sending never holds its caller for ever; 0 turns it off.
    double stallSeconds = 30.0;
    // When set, a 2xx body is written to this file (see the header note) and
    // the reply's body stays empty.
    std::filesystem::path downloadFile;
};

enum class HttpError {
    None,
    Network,    // no connection, reset, cut short, timed out or stalled
    Http,       // the server answered with a status outside 2xx
    File,       // the download could not be written or moved into place
    Cancelled,  // Cancel was called
    Refused,    // the request was never sent (bad URL or header, busy target file)
};
std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;    // empty on success
    long status = 0;          // the last HTTP status seen, 0 when none arrived
    std::string body;         // the body (also of an HTTP error); empty for downloads to a file
    int64_t bytesReceived = 0;
    bool Ok() const { return error == HttpError::None; }
};

struct HttpProgress {
    int64_t received = 0;  // body bytes so far
    int64_t total = -1;    // from Content-Length; -1 while unknown
};

using HttpRequestId = uint64_t;  // 0 is never a request

// The standard form encoding of one text (unreserved characters kept, the blank
// as "+", everything else as %XX of its UTF-8 bytes).
std::string UrlEncodeFormComponent(std::string_view text);
// "k1=v1&k2=v2" with both sides encoded, in the given order.
std::string UrlEncodeForm(const HttpFields& fields);

class HttpClient {
public:
    using ReplyCallback = std::function<void(const HttpResponse&)>;
    using ProgressCallback = std::function<void(const HttpProgress&)>;

    HttpClient();
    // Ends every transfer without calling back; partial files are removed.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game's own code shares (never destroyed).
    static HttpClient& Shared();

    // --- Requests ---
    // Queues the request. The reply callback runs exactly once; the progress
    // callback runs during Poll whenever more bytes have arrived.
    HttpRequestId Send(HttpRequest request, ReplyCallback onReply, ProgressCallback onProgress = {});
    // Ends the transfer now; its reply (Cancelled) arrives at the next Poll.
    // Nothing happens for a finished or unknown id.
    void Cancel(HttpRequestId id);
    bool IsActive(HttpRequestId id) const;
    std::optional<HttpProgress> Progress(HttpRequestId id) const;
    size_t ActiveCount() const { return mTransfers.size(); }

    // --- Driving ---
    // One step: move ready bytes, end timed-out and stalled transfers, deliver
    // progress and replies. Never waits.
    void Poll();
    // Waits until a transfer's socket is ready or `maxSeconds` of real time
    // passed. For tools and tests that pump frames while bytes travel.
    void WaitForActivity(double maxSeconds);

private:
    struct Transfer;
    struct Pending {
        ReplyCallback onReply;
        HttpResponse response;
    };

    void AttachToRunningApp();
    void Refuse(ReplyCallback onReply, std::string reason);
    void Finish(Transfer& transfer, HttpResponse response);
    HttpResponse Completed(Transfer& transfer, int curlResult);
    void DropAll();

    void* mMulti = nullptr;  // CURLM*
    HttpRequestId mNextId = 0;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> mTransfers;
    std::vector<Pending> mPending;  // replies waiting for the next Poll
    // Alive while the App whose frame loop drives this client keeps its hook.
    std::weak_ptr<int> mHookAlive;
    Subscription mFrameHook;
};

}  // namespace Engine
