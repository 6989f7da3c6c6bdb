/*
 * Runs HTTP requests without blocking the caller, on one curl multi handle driven from a hook in
 * the app's input phase. Send checks a request, wraps it in a Transfer with its own curl easy
 * handle and stores it by id. Poll lets curl move the bytes, which arrive through the Transfer's
 * callbacks, and passes ended transfers through Completed and Finish. Refused, cancelled, overdue
 * and completed requests all become entries in mPending. Poll alone calls the reply callbacks, so
 * no reply runs inside Send or Cancel. Nothing here takes a lock, so a client's calls belong on
 * one thread.
 */
#include "engine/platform/http.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

double Now() { return GetClock().MonotonicSeconds(); }

// curl wants its global setup done once before other use; call_once keeps that true however many
// clients are made.
void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// CR and LF would end a header line early, and NUL would cut short the C strings handed to curl.
bool HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// A header name is a token: printable ASCII without separators.
bool IsHeaderName(std::string_view name) {
    // "X-Id" passes; "X Id", "X:Id" and a name with UTF-8 letters do not.
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= 32 || c >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
    }
    return true;
}

// Gives the shortest text that reads back as the same double: 30.0 becomes "30" and 2.5 becomes
// "2.5", without the padding of std::to_string.
std::string SecondsText(double seconds) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::Network: return "Network";
        case HttpError::Http: return "Http";
        case HttpError::File: return "File";
        case HttpError::Cancelled: return "Cancelled";
        case HttpError::Refused: return "Refused";
    }
    // Reached only by a value outside the enumerators above.
    return "Unknown";
}

// Form encoding works byte by byte: a space becomes '+', and a real '+' becomes "%2B", so the two
// stay distinct. "a b&c" gives "a+b%26c". The loop reads unsigned chars so that c >> 4 stays
// within 0..15 for UTF-8 bytes as well.
std::string UrlEncodeFormComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UrlEncodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Each pair adds at least its '=', so out is empty only before the first pair, even when a
        // key is empty. ("a", "1") and ("b c", "") give "a=1&b+c=".
        if (!out.empty()) out += '&';
        out += UrlEncodeFormComponent(key);
        out += '=';
        out += UrlEncodeFormComponent(value);
    }
    return out;
}

// ---------------------------------------------------------------------------

struct HttpClient::Transfer {
    // One request in flight. The curl pointers are owned but have no destructor to free them:
    // Finish and DropAll release them, and Send does so itself when the handle cannot be added.
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    HttpRequest request;
    // curl keeps only a pointer to the POST data, so the bytes must stay here unchanged until the
    // easy handle is gone.
    std::string postBody;
    ReplyCallback onReply;
    ProgressCallback onProgress;

    // The reply held in memory; for a download it fills only when the status is not 2xx.
    std::string body;
    fs::path partPath;
    std::FILE* file = nullptr;
    // Set when the partial file could not be opened or written. Completed looks at it first,
    // because curl itself reports such a stop only as a general write error.
    bool fileFailed = false;
    std::string fileError;

    int64_t received = 0;
    // -1 means the length is not known; Poll fills it in once curl has a Content-Length.
    int64_t total = -1;
    // The count last given to onProgress, so a frame without new bytes makes no call.
    int64_t reportedReceived = 0;
    double startedAt = 0.0;
    // Starts out equal to startedAt, so time spent waiting for the first header counts as a stall
    // too.
    double lastByteAt = 0.0;
    char curlError[CURL_ERROR_SIZE] = {};

    // 0 while no response has arrived. Needs the easy handle, so it has to be read before Finish.
    long Status() const {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }
    bool ToFile() const { return !request.downloadFile.empty(); }

    // Closes and deletes the partial file (a failed or cancelled download).
    void DiscardPart() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        if (!partPath.empty()) {
            std::error_code ec;
            fs::remove(partPath, ec);
        }
    }

    // Called on the first 2xx body bytes, or by CommitPart, so a request that fails earlier leaves
    // an existing target alone and creates no file.
    bool OpenPart() {
        std::error_code ec;
        const fs::path folder = partPath.parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            fileFailed = true;
            fileError = "cannot create folder " + folder.string() + ": " + ec.message();
            return false;
        }
        file = std::fopen(partPath.c_str(), "wb");
        if (!file) {
            fileFailed = true;
            fileError = "cannot create " + partPath.string() + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    // Flushes the partial file to disk and renames it over the target.
    bool CommitPart() {
        if (!file && !OpenPart()) return false;  // an empty body still makes a file
        // fflush moves the bytes from the C library to the system and fsync from there to the
        // disk. Both come before the rename, so the target name does not come to point at data
        // that is not yet written.
        bool ok = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
        if (!ok) fileError = "cannot write " + partPath.string() + ": " + std::strerror(errno);
        // The file is closed even after a failed flush, but the first error is the one kept.
        if (std::fclose(file) != 0 && ok) {
            ok = false;
            fileError = "cannot close " + partPath.string() + ": " + std::strerror(errno);
        }
        // Cleared before DiscardPart can run, which would otherwise close the same file twice.
        file = nullptr;
        if (ok) {
            std::error_code ec;
            // The partial file sits in the target's own folder, so the rename replaces an older
            // target in one step.
            fs::rename(partPath, request.downloadFile, ec);
            if (ec) {
                ok = false;
                fileError = "cannot move " + partPath.string() + " into place: " + ec.message();
            }
        }
        if (!ok) DiscardPart();
        return ok;
    }

    // curl hands over each piece of the body here during curl_multi_perform. Any return value
    // other than the length given makes curl end the transfer with an error.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t length = size * count;
        t.lastByteAt = Now();
        // The headers come before the body, so the status is already known and decides between
        // file and memory for each piece.
        const long status = t.Status();
        t.received += static_cast<int64_t>(length);
        if (!t.ToFile() || status < 200 || status >= 300) {
            // An error page of a download is kept in memory, never written.
            t.body.append(data, length);
            return length;
        }
        if (!t.file && !t.OpenPart()) return 0;  // 0 makes curl stop with a write error
        if (std::fwrite(data, 1, length, t.file) != length) {
            t.fileFailed = true;
            t.fileError = "cannot write " + t.partPath.string() + ": " + std::strerror(errno);
            return 0;
        }
        return length;
    }

    // Reads nothing from the headers; it only marks the connection as alive for the stall limit.
    static size_t OnHeader(char*, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->lastByteAt = Now();
        return size * count;
    }
};

// ---------------------------------------------------------------------------

HttpClient::HttpClient() {
    EnsureCurlGlobal();
    mMulti = curl_multi_init();
    if (!mMulti) LogError("Http: curl_multi_init failed; every request will be refused");
}

HttpClient::~HttpClient() {
    // The hook goes first, since it calls Poll through a raw this pointer. The easy handles must
    // then leave the multi handle before that is cleaned up.
    mFrameHook.Reset();
    DropAll();
    if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

HttpClient& HttpClient::Shared() {
    static HttpClient* shared = new HttpClient();  // outlives every static that may still hold a request
    return *shared;
}

// Ends everything without a reply: the callbacks of running and waiting requests are destroyed
// uncalled. With no multi handle the map is empty, as Send refuses before adding to it.
void HttpClient::DropAll() {
    for (auto& [id, transfer] : mTransfers) {
        transfer->DiscardPart();
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        curl_slist_free_all(transfer->headers);
        curl_mime_free(transfer->mime);
    }
    mTransfers.clear();
    mPending.clear();
}

void HttpClient::AttachToRunningApp() {
    // The hook's closure holds the only lasting reference to the token, so the weak pointer
    // expires when the app destroys the hook.
    if (!mHookAlive.expired()) return;
    App* app = App::TryCurrent();
    if (!app) return;
    // A hook that was set before but whose token has expired belonged to an earlier app. On the
    // first attachment there is none, so replies queued before the app existed are kept.
    if (mFrameHook.Active()) {
        // The frame loop that drove us is gone, and with it everyone who was
        // waiting for these replies.
        if (!mTransfers.empty() || !mPending.empty())
            LogWarning("Http: dropping " + std::to_string(mTransfers.size() + mPending.size()) +
                       " request(s) of a frame loop that has ended");
        DropAll();
    }
    auto alive = std::make_shared<int>(0);
    mHookAlive = alive;
    mFrameHook = app->AddPhaseHook(Phase::Input, [this, alive] { Poll(); });
}

// The reply is queued rather than called, so the caller has its id from Send before the callback
// can run.
void HttpClient::Refuse(ReplyCallback onReply, std::string reason) {
    LogError("Http: request refused: " + reason);
    HttpResponse response;
    response.error = HttpError::Refused;
    response.errorText = std::move(reason);
    mPending.push_back(Pending{std::move(onReply), std::move(response)});
}

HttpRequestId HttpClient::Send(HttpRequest request, ReplyCallback onReply, ProgressCallback onProgress) {
    AttachToRunningApp();
    // Taken before the checks, so a refused request also uses up an id, though IsActive is false
    // for it from the start.
    const HttpRequestId id = ++mNextId;
    if (!mMulti) {
        Refuse(std::move(onReply), "no HTTP engine");
        return id;
    }
    if (request.url.empty() || HasControlBytes(request.url)) {
        Refuse(std::move(onReply), "bad URL");
        return id;
    }
    for (const auto& [name, value] : request.headers) {
        // A line break in a header would let a value smuggle in headers of its own.
        if (!IsHeaderName(name) || HasControlBytes(value)) {
            Refuse(std::move(onReply), "bad header \"" + name + "\"");
            return id;
        }
    }
    // The content types and section names end up in header lines as well.
    if (HasControlBytes(request.contentType)) {
        Refuse(std::move(onReply), "bad content type");
        return id;
    }
    for (const HttpFormPart& section : request.multipart) {
        if (HasControlBytes(section.name) || HasControlBytes(section.contentType) ||
            HasControlBytes(section.fileName)) {
            Refuse(std::move(onReply), "bad form section \"" + section.name + "\"");
            return id;
        }
    }
    if (!request.downloadFile.empty()) {
        for (const auto& [otherId, other] : mTransfers) {
            // Two downloads to one target would write into the same ".part" file.
            if (other->request.downloadFile == request.downloadFile) {
                Refuse(std::move(onReply), "already downloading to " + request.downloadFile.string());
                return id;
            }
        }
    }

    // Allocated on its own because curl stores the address of t in several options below; moving
    // the unique_ptr into the map leaves that address unchanged.
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = id;
    t.request = std::move(request);
    t.onReply = std::move(onReply);
    t.onProgress = std::move(onProgress);
    t.startedAt = t.lastByteAt = Now();
    if (t.ToFile()) t.partPath = fs::path(t.request.downloadFile.string() + ".part");

    t.easy = curl_easy_init();
    if (!t.easy) {
        Refuse(std::move(t.onReply), "curl_easy_init failed");
        return id;
    }
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.curlError);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two protocols, so a server cannot send the client on to a
    // file: URL, for example.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);

    for (const auto& [name, value] : t.request.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // Without this curl holds a larger POST for a "100 Continue" first.
    if (t.request.method != HttpMethod::Get) t.headers = curl_slist_append(t.headers, "Expect:");
    if (t.request.method == HttpMethod::Put) {
        // The caller's content type replaces curl's form default; "Name;" sends it empty.
        const std::string line = t.request.contentType.empty() ? std::string("Content-Type;")
                                                               : "Content-Type: " + t.request.contentType;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // curl does not copy the list; it has to live until the easy handle is cleaned up.
    if (t.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    // A POST with sections goes out as multipart and its form fields are not used; without
    // sections the form fields are URL-encoded.
    if (t.request.method == HttpMethod::Post && !t.request.multipart.empty()) {
        t.mime = curl_mime_init(easy);
        for (const HttpFormPart& section : t.request.multipart) {
            curl_mimepart* part = curl_mime_addpart(t.mime);
            curl_mime_name(part, section.name.c_str());
            // The size is passed because the data may contain zero bytes; curl copies it into the
            // part.
            curl_mime_data(part, section.data.data(), section.data.size());
            if (!section.contentType.empty()) curl_mime_type(part, section.contentType.c_str());
            if (!section.fileName.empty()) curl_mime_filename(part, section.fileName.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
    } else if (t.request.method == HttpMethod::Put) {
        t.postBody = t.request.body;
        // POSTFIELDS makes curl send a POST; this only changes the method word on the request
        // line.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    } else if (t.request.method == HttpMethod::Post) {
        t.postBody = UrlEncodeForm(t.request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    // From here on Poll drives the transfer; on failure it is not in the map yet, so its curl
    // objects are freed right here.
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(t.headers);
        curl_mime_free(t.mime);
        Refuse(std::move(t.onReply), "curl_multi_add_handle failed");
        return id;
    }
    mTransfers.emplace(id, std::move(transfer));
    return id;
}

// The single way out for a stored transfer: frees the curl objects, moves the result into mPending
// and erases the entry. Callers must read what they need from t or its easy handle beforehand.
void HttpClient::Finish(Transfer& t, HttpResponse response) {
    if (!response.Ok()) t.DiscardPart();
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
    curl_mime_free(t.mime);
    t.mime = nullptr;
    response.bytesReceived = t.received;
    // A successful download leaves the body empty, as its data is in the file; a failed one
    // carries any error page received.
    if (!t.ToFile() || !response.Ok()) response.body = std::move(t.body);
    mPending.push_back(Pending{std::move(t.onReply), std::move(response)});
    mTransfers.erase(t.id);  // t is gone from here on
}

// Turns curl's result into a response, with the order of the tests deciding the error. A disk
// failure comes before curl's result, and a broken connection before the status, since a cut-off
// transfer can still show 200. CommitPart runs last, so only a complete 2xx download reaches the
// target name.
HttpResponse HttpClient::Completed(Transfer& t, int curlResult) {
    HttpResponse response;
    response.status = t.Status();
    if (t.fileFailed) {
        response.error = HttpError::File;
        response.errorText = t.fileError;
    } else if (curlResult != CURLE_OK) {
        response.error = HttpError::Network;
        // The error buffer has the more exact text but may stay empty; the general text for the
        // code then stands in.
        response.errorText = t.curlError[0] ? t.curlError : curl_easy_strerror(static_cast<CURLcode>(curlResult));
    } else if (response.status < 200 || response.status >= 300) {
        response.error = HttpError::Http;
        response.errorText = "HTTP status " + std::to_string(response.status);
    } else if (t.ToFile() && !t.CommitPart()) {
        response.error = HttpError::File;
        response.errorText = t.fileError;
    }
    if (!response.Ok() && response.error != HttpError::Http)
        LogWarning("Http: " + t.request.url + ": " + response.errorText);
    return response;
}

// Does nothing for an unknown id or one that has already ended, whose own reply still comes.
// Otherwise the callback gets a Cancelled response from Poll.
void HttpClient::Cancel(HttpRequestId id) {
    auto found = mTransfers.find(id);
    if (found == mTransfers.end()) return;
    HttpResponse response;
    response.error = HttpError::Cancelled;
    response.errorText = "Request aborted";
    response.status = found->second->Status();
    Finish(*found->second, std::move(response));
}

// Turns false as soon as the transfer ends, possibly before its reply has been delivered.
bool HttpClient::IsActive(HttpRequestId id) const { return mTransfers.count(id) != 0; }

std::optional<HttpProgress> HttpClient::Progress(HttpRequestId id) const {
    auto found = mTransfers.find(id);
    if (found == mTransfers.end()) return std::nullopt;
    return HttpProgress{found->second->received, found->second->total};
}

// Works in a fixed order: curl's transfers, finished ones, limits, progress calls, replies. A
// request cancelled in a progress callback is therefore answered within the same Poll.
void HttpClient::Poll() {
    if (mMulti && !mTransfers.empty()) {
        CURLM* multi = static_cast<CURLM*>(mMulti);
        int running = 0;
        curl_multi_perform(multi, &running);

        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            // Copied out because Finish removes the handle from the multi handle, after which the
            // message is no longer valid.
            const int result = message->data.result;
            Finish(*t, Completed(*t, result));
        }

        // Limits of the ones still running; collected first, ended after.
        const double now = Now();
        // Finish erases from mTransfers, which would break the loop below if called inside it. The
        // else-if lists an id at most once, so at(id) finds it afterwards.
        std::vector<std::pair<HttpRequestId, std::string>> overdue;
        for (auto& [id, t] : mTransfers) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
                t->total = length;
            const HttpRequest& r = t->request;
            // A limit of 0 or less is off. When both have run out, the total time is the one
            // reported.
            if (r.timeoutSeconds > 0.0 && now - t->startedAt >= r.timeoutSeconds)
                overdue.emplace_back(id, "timed out after " + SecondsText(r.timeoutSeconds) + " s");
            else if (r.stallSeconds > 0.0 && now - t->lastByteAt >= r.stallSeconds)
                overdue.emplace_back(id, "stalled: no bytes for " + SecondsText(r.stallSeconds) + " s");
        }
        for (auto& [id, reason] : overdue) {
            Transfer& t = *mTransfers.at(id);
            LogWarning("Http: " + t.request.url + ": " + reason);
            HttpResponse response;
            response.error = HttpError::Network;
            response.errorText = std::move(reason);
            response.status = t.Status();
            Finish(t, std::move(response));
        }
    }

    // Progress first, replies after; both from copies, since a callback may
    // send, cancel or drop requests.
    std::vector<std::pair<ProgressCallback, HttpProgress>> progress;
    // Transfers that ended above are no longer in the map, so their last bytes show up only in the
    // reply's bytesReceived.
    for (auto& [id, t] : mTransfers) {
        if (t->onProgress && t->received != t->reportedReceived) {
            t->reportedReceived = t->received;
            progress.emplace_back(t->onProgress, HttpProgress{t->received, t->total});
        }
    }
    for (auto& [callback, value] : progress) callback(value);

    // Taking the whole queue first means that replies queued by these callbacks wait for the next
    // Poll; a callback that keeps sending refused requests cannot hold this loop forever.
    std::vector<Pending> replies = std::exchange(mPending, {});
    for (Pending& reply : replies) {
        if (reply.onReply) reply.onReply(reply.response);
    }
}

// Sleeps until a transfer has network activity or the time is up, but handles nothing itself: Poll
// has to follow. It returns at once without transfers, as curl_multi_poll would otherwise wait out
// the full time.
void HttpClient::WaitForActivity(double maxSeconds) {
    if (!mMulti || maxSeconds <= 0.0 || mTransfers.empty()) return;
    if (!mPending.empty()) return;  // something is ready already
    int ready = 0;
    // Whole milliseconds, cut off: 0.25 s waits up to 250 ms, and anything under 0.001 s does not
    // wait.
    curl_multi_poll(static_cast<CURLM*>(mMulti), nullptr, 0, static_cast<int>(maxSeconds * 1000.0), &ready);
}

}  // namespace Engine
