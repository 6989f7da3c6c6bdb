/*
 * Builds and sends the game's web traffic. A WebCommand goes from WebManager to WebProxy, waits as
 * a task on the work queue, then Start turns it into an HTTP request, and the reply ends in the
 * command's own OnRespond. Transfers that take a plain URL skip the queue and the common headers
 * and go straight to the shared HTTP client. The two singletons lean on each other: WebManager's
 * constructor fills WebProxy's rootUrl, and WebProxy asks WebManager for the headers, which come
 * from the installed identity source or, without one, from the platform.
 */
#include "services/web_manager.h"

#include <utility>

#include "config/app_config.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "framework/work_queue.h"
#include "resources/load_asset_bundle.h"
#include "services/platform.h"
#include "services/server_def.h"

namespace Tavol::Net {
namespace {

// A function-local static is built on first use, so a source can be installed whatever the order
// in which globals are initialised and before a WebManager exists. The reference lets
// SetIdentitySource write the same object that CurrentIdentity reads.
WebManager::IdentitySource& IdentitySourceSlot() {
    static WebManager::IdentitySource source;
    return source;
}

// Asks the source afresh on each call, so changes to the player's data show up in the next set of
// headers. The test matters because calling an empty std::function throws; an empty one falls
// through to the platform's device id, with the other members at their defaults.
WebClientIdentity CurrentIdentity() {
    if (const auto& source = IdentitySourceSlot()) return source();
    WebClientIdentity identity;
    identity.deviceId = Tavol::Common::Platform::Instance()->DeviceId();
    return identity;
}

void Queue(std::string name, std::function<void()> work) {
    Tavol::Framework::WorkQueue* queue = Tavol::Framework::WorkQueue::Instance();
    if (!queue) {
        Tavol::Framework::LogUtils::LogError("WebProxy: no work queue; " + name + " is not sent");
        return;
    }
    // The name labels the task; for commands it is the action URI, the same text the log line
    // above uses.
    queue->AddTask(Tavol::Framework::Task(std::move(work), std::move(name)));
}

}  // namespace

// ---- WebProxy ----

void WebProxy::Post(WebCommand command, ENUM_LOADING_TYPE loadingType) {
    Engine::HttpFields headers = WebManager::Instance()->GetCookies();
    // The command moves into shared, read-only storage because two closures need it in turn: the
    // queued task and then the reply handler. Sharing also keeps the closure copyable, which
    // std::function demands, without copying the command itself.
    auto shared = std::make_shared<const WebCommand>(std::move(command));
    // The closure copies the shared pointer rather than moving it, since the same call also reads
    // ActionURI() through it and the order in which arguments are evaluated is not fixed. It is
    // mutable because it moves its captured headers out, so it is good for one run.
    Queue(shared->ActionURI(), [this, shared, headers = std::move(headers), loadingType]() mutable {
        Start(Engine::HttpMethod::Post, shared, std::move(headers), loadingType);
    });
}

void WebProxy::Get(WebCommand command, ENUM_LOADING_TYPE loadingType) {
    auto shared = std::make_shared<const WebCommand>(std::move(command));
    Queue(shared->ActionURI(), [this, shared, loadingType] {
        // A session id that arrives while the task waits is therefore sent with this GET, while a
        // POST queued at the same moment still carries the old one.
        Start(Engine::HttpMethod::Get, shared, WebManager::Instance()->GetCookies(), loadingType);
    });
}

// Runs inside the queued task. Both callers have reached WebManager::Instance() by then, so its
// constructor has already set rootUrl. The address and the time-out are read here, not when the
// command was queued.
void WebProxy::Start(Engine::HttpMethod method, std::shared_ptr<const WebCommand> command,
                     Engine::HttpFields headers, ENUM_LOADING_TYPE loadingType) {
    Engine::HttpRequest request;
    request.method = method;
    request.url = rootUrl + command->ActionURI();
    if (method == Engine::HttpMethod::Post) {
        request.form = command->GetFromData();
    } else {
        // Nothing is put between the action and the variables, so the encoded string has to bring
        // any separator itself.
        request.url += command->Variables().ToURLEncodeString();
    }
    request.headers = std::move(headers);
    request.timeoutSeconds = netTimeOut;
    request.stallSeconds = 0.0;  // the time-out is the one rule
    // The captured pointer keeps the command alive until the reply arrives, after the queued task
    // and its own pointer are gone.
    Engine::HttpClient::Shared().Send(std::move(request), [command, loadingType](const Engine::HttpResponse& response) {
        command->OnRespond(response, loadingType);
    });
}

void WebProxy::GetText(const std::string& url, TextCallback callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = url;
    // Without a bound a server that never answers would hold the config
    // download, and everything waiting for it, for the whole run.
    request.timeoutSeconds = kTextTimeOutSeconds;
    request.stallSeconds = 0.0;
    Engine::HttpClient::Shared().Send(std::move(request), [url, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        if (!response.Ok()) {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: GetText " + url + " failed: " + response.errorText);
        }
        // The body of an error reply is dropped, so a server's error page cannot be taken for the
        // text that was asked for.
        if (callback) callback(response.Ok(), response.Ok() ? response.body : std::string());
    });
}

// Sets no time-out or stall limit, so the defaults of HttpRequest apply, unlike in Start and
// GetText.
void WebProxy::DownloadFile(const std::string& url, const std::filesystem::path& path,
                            std::function<void(const Engine::HttpResponse& request)> callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = url;
    request.downloadFile = path;
    Engine::HttpClient::Shared().Send(std::move(request), [url, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        if (!response.Ok()) Tavol::Framework::LogUtils::LogWarning("WebProxy: download " + url + " failed: " + response.errorText);
        // The response is handed on after a failure too, so the callback has to test Ok() before
        // it uses the file.
        if (callback) callback(response);
    });
}

void WebProxy::GetTexture(const std::string& url,
                          std::function<void(std::shared_ptr<Engine::Texture> texture)> callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = url;
    Engine::HttpClient::Shared().Send(std::move(request), [url, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        // Stays null in both failing branches, so the callback runs once whatever happens and null
        // is its only sign of failure.
        std::shared_ptr<Engine::Texture> texture;
        if (!response.Ok()) {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: texture " + url + " failed: " + response.errorText);
        } else if (std::optional<Engine::Bitmap> bitmap = Engine::DecodeImage(response.body, url, kMaxTextureSide)) {
            texture = Engine::Texture::FromBitmap(std::move(*bitmap), url);
        } else {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: texture " + url + " is no picture");
        }
        if (callback) callback(std::move(texture));
    });
}

void WebProxy::GetAssetBundle(const std::string& url,
                              std::function<void(std::shared_ptr<Engine::AssetBundleFile> bundle)> callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = url;
    Engine::HttpClient::Shared().Send(std::move(request), [url, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        std::shared_ptr<Engine::AssetBundleFile> bundle;
        if (!response.Ok()) {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: bundle " + url + " failed: " + response.errorText);
        } else {
            // The key is looked up when the reply arrives, not when the request is made, so a key
            // set during the download is the one used.
            const std::string& key = Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().DecryptKey();
            bundle = Engine::AssetBundleFile::Parse(response.body, key, url);
            if (!bundle) Tavol::Framework::LogUtils::LogWarning("WebProxy: bundle " + url + " is no bundle");
        }
        if (callback) callback(std::move(bundle));
    });
}

void WebProxy::GetAudioClip(const std::string& url, std::function<void(std::shared_ptr<Engine::AudioClip> clip)> callback,
                            WebAudioType audioType) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = url;
    Engine::HttpClient::Shared().Send(std::move(request), [url, audioType, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        if (!response.Ok()) {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: sound " + url + " failed: " + response.errorText);
            return;
        }
        // The decoder tells WAV from OGG by their opening bytes; a sound of
        // the other kind than asked for is refused like a broken one.
        const std::string_view bytes = response.body;
        // A WAV file has "RIFF" at bytes 0 to 3, a length at 4 to 7 and "WAVE" at 8 to 11, hence
        // the minimum of 12 bytes. "RIFF" alone is not enough, because other formats such as AVI
        // start with it too.
        const bool wav = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
        const bool ogg = bytes.size() >= 4 && bytes.substr(0, 4) == "OggS";
        // Unknown matches neither half of the test, so those bytes go to the decoder unchecked.
        if ((audioType == WebAudioType::Wav && !wav) || (audioType == WebAudioType::Ogg && !ogg)) {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: sound " + url + " is not of the kind asked for");
            return;
        }
        // The view points into the response body, which is only borrowed for this call, so
        // decoding happens here and not in a later task.
        std::shared_ptr<Engine::AudioClip> clip = Engine::Audio().LoadClip(url, bytes);
        if (!clip) {
            Tavol::Framework::LogUtils::LogWarning("WebProxy: sound " + url + " could not be decoded");
            return;
        }
        if (callback) callback(std::move(clip));
    });
}

// Takes the bytes by value and moves them on, so a caller that moves its buffer in avoids a copy
// of a large upload.
void WebProxy::UploadByPut(const std::string& url, std::string bytes, std::function<void(bool ok)> callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Put;
    request.url = url;
    request.body = std::move(bytes);
    Engine::HttpClient::Shared().Send(std::move(request), [url, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        if (!response.Ok()) Tavol::Framework::LogUtils::LogWarning("WebProxy: upload " + url + " failed: " + response.errorText);
        if (callback) callback(response.Ok());
    });
}

void WebProxy::Post(const std::string& url, const std::vector<WebFormSection>& sections,
                    std::function<void(const Engine::HttpResponse& request, ENUM_LOADING_TYPE loadingType)> callback,
                    ENUM_LOADING_TYPE loadingType) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = url;
    // The sections are copied into the request before the call returns, so the caller's vector
    // need not outlive it. Each part has the same name and an empty last field.
    for (const WebFormSection& section : sections) request.multipart.push_back({"data", section.data, section.contentType, ""});
    Engine::HttpClient::Shared().Send(std::move(request), [url, loadingType, callback = std::move(callback)](
                                                              const Engine::HttpResponse& response) {
        if (!response.Ok()) Tavol::Framework::LogUtils::LogWarning("WebProxy: form post " + url + " failed: " + response.errorText);
        if (callback) callback(response, loadingType);
    });
}

// ---- WebManager ----

WebManager::WebManager() { WebProxy::Instance()->rootUrl = ServerDef::GetServerHost(); }

// Takes effect with the next GetCookies call; headers already captured by a queued POST keep their
// old values.
void WebManager::SetIdentitySource(IdentitySource source) { IdentitySourceSlot() = std::move(source); }

// Commands sent this way carry loading_none; a caller that needs another loading type goes to
// WebProxy directly.
void WebManager::Post(WebCommand command) { WebProxy::Instance()->Post(std::move(command), ENUM_LOADING_TYPE::loading_none); }

void WebManager::Get(WebCommand command) { WebProxy::Instance()->Get(std::move(command), ENUM_LOADING_TYPE::loading_none); }

void WebManager::GetText(const std::string& url, WebProxy::TextCallback callback) {
    WebProxy::Instance()->GetText(url, std::move(callback));
}

Engine::HttpFields WebManager::GetCookies() const {
    using Tavol::Common::AppConfig;
    // A line break in a value would end the header and start another one:
    // none survives, neither in a plain value nor inside the JSON ones.
    auto clean = [](std::string text) {
        // For example, "ab\r\ncd" becomes "abcd": the breaks are removed and the rest is joined.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        return text;
    };
    WebClientIdentity identity = CurrentIdentity();
    identity.deviceId = clean(std::move(identity.deviceId));
    identity.sessionid = clean(std::move(identity.sessionid));
    identity.adId = clean(std::move(identity.adId));
    const std::string adjustId = clean(Tavol::Common::Platform::Instance()->GetAdjustId());
    Engine::HttpFields headers;
    headers.reserve(10);
    headers.emplace_back("deviceid", identity.deviceId);
    headers.emplace_back("sessionid", identity.sessionid);
    headers.emplace_back("channel", std::string(AppConfig::Channel));
    headers.emplace_back("gameid", std::to_string(AppConfig::GameID));
    headers.emplace_back("version", std::string(AppConfig::ClientVersion));
    headers.emplace_back("gametype", std::to_string(AppConfig::GameType));
    headers.emplace_back("plan", std::to_string(identity.reportPlan));
    headers.emplace_back("launch", std::to_string(identity.launchGameNum));
    // Two JSON texts: written by the JSON library, so an id with a quote or a
    // back-slash still gives the server well-formed JSON.
    Tavol::Framework::Json thirdParty = Tavol::Framework::Json::object();
    thirdParty["adjust_adid"] = adjustId;
    thirdParty["googleads_id"] = identity.adId;
    // The -1 keeps the JSON on one line, as a header value needs. With the replace handler, bytes
    // that are not valid UTF-8 become the replacement character; the default handler would throw
    // and the request would not be built.
    headers.emplace_back("thirdpartyid", thirdParty.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    Tavol::Framework::Json cookie = Tavol::Framework::Json::object();
    // The level is written as text, so level 12 gives {"level":"12"}. It holds only digits and
    // perhaps a minus sign, so the plain dump below cannot meet invalid UTF-8.
    cookie["level"] = std::to_string(identity.levelNum);
    headers.emplace_back("cookiejson", cookie.dump());
    return headers;
}

}  // namespace Tavol::Net
