#pragma once
// The game-server client. WebManager (a plain singleton) is what the game
// calls: it queues a form POST or a GET of a WebCommand on the work queue, so
// a burst of calls starts one per frame, and every request carries the same
// ten headers (deviceid, sessionid, channel, gameid, version, gametype, plan,
// launch, thirdpartyid, cookiejson, in that order) and a 6 s time-out. Any
// transport failure or error status reaches the command's callback as
// {"code":-10001,"reason":...}; the callback runs once per request, on the
// frame loop, through the work queue. WebProxy does the transfers on the
// engine's HTTP client (libcurl, certificates checked).
//
// The base address is fixed when WebManager is first used
// (ServerDef::GetServerHost), so a changed "ServerHost" takes effect at the
// next launch.
//
// The header values come from the player's profile and the level model,
// which live in layers above this one: the application installs a
// WebClientIdentity source at start-up. Until then the device id is the
// platform's own and the rest is empty or 0.
//
// Frame-loop only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/audio.h"
#include "engine/platform/http.h"
#include "engine/render/texture.h"
#include "framework/singleton.h"
#include "services/web_command.h"

namespace Tavol::Net {

// What the common headers say about the player.
struct WebClientIdentity {
    std::string deviceId;   // UserModel.DeviceId
    std::string sessionid;  // UserModel.Sessionid, "" until the login reply
    int reportPlan = 0;     // UserModel.ReportPlan
    int launchGameNum = 0;  // UserModel.LaunchGameNum, this launch included
    std::string adId;       // UserModel.AdID, "" until known
    int levelNum = 0;       // LevelModel.LevelNum
};

// The kind of sound GetAudioClip expects.
enum class WebAudioType { Unknown, Wav, Ogg };

class WebProxy final : public Tavol::Framework::Singleton<WebProxy> {
public:
    using TextCallback = std::function<void(bool ok, const std::string& text)>;

    // A plain text fetch ends after this long, reported as a failure.
    static constexpr double kTextTimeOutSeconds = 60.0;

    std::string rootUrl;
    int netTimeOut = 6;  // whole seconds

    void Init(std::string root) { rootUrl = std::move(root); }
    // Queues the POST; the headers are taken now, when it is queued.
    void Post(WebCommand command, ENUM_LOADING_TYPE loadingType);
    // Queues the GET; the headers are taken when the request starts.
    void Get(WebCommand command, ENUM_LOADING_TYPE loadingType);
    // Starts a GET of an absolute URL at once: no common headers, the long
    // time-out. Calls back on the frame loop with (true, body) or (false, "").
    void GetText(const std::string& url, TextCallback callback);
    // Starts a GET whose body goes to the file at path (written whole or not
    // at all); the finished transfer goes to the callback.
    void DownloadFile(const std::string& url, const std::filesystem::path& path,
                      std::function<void(const Engine::HttpResponse& request)> callback);
    // Starts a GET of a picture (PNG or another format the decoder knows, at
    // most kMaxTextureSide a side); the texture, or null on a transport error
    // or bytes that are no picture (logged with the URL).
    static constexpr int kMaxTextureSide = 4096;
    void GetTexture(const std::string& url, std::function<void(std::shared_ptr<Engine::Texture> texture)> callback);
    // Starts a GET of a bundle file, opened with the game's bundle key; null
    // (logged with the URL) on a transport error or a file that is no bundle.
    void GetAssetBundle(const std::string& url,
                        std::function<void(std::shared_ptr<Engine::AssetBundleFile> bundle)> callback);
    // Starts a GET of a sound of the given kind (WAV or OGG; Unknown lets the
    // decoder tell). On any error only a log line with the URL: no callback.
    void GetAudioClip(const std::string& url, std::function<void(std::shared_ptr<Engine::AudioClip> clip)> callback,
                      WebAudioType audioType);
    // Sends the bytes as the raw body of a PUT with an empty content type;
    // true when there was neither a network nor an HTTP error.
    void UploadByPut(const std::string& url, std::string bytes, std::function<void(bool ok)> callback);
    // A multipart form POST of the sections (each named "data", as the
    // command's own section is); the finished transfer and the loading type
    // go to the callback.
    void Post(const std::string& url, const std::vector<WebFormSection>& sections,
              std::function<void(const Engine::HttpResponse& request, ENUM_LOADING_TYPE loadingType)> callback,
              ENUM_LOADING_TYPE loadingType);

private:
    friend class Tavol::Framework::SingletonCreator;
    WebProxy() = default;

    void Start(Engine::HttpMethod method, std::shared_ptr<const WebCommand> command, Engine::HttpFields headers,
               ENUM_LOADING_TYPE loadingType);
};

class WebManager final : public Tavol::Framework::Singleton<WebManager> {
public:
    using IdentitySource = std::function<WebClientIdentity()>;

    // Installs where the header values come from; an empty source restores
    // the default (the platform's device id, the rest empty).
    static void SetIdentitySource(IdentitySource source);

    void Post(WebCommand command);
    void Get(WebCommand command);
    void GetText(const std::string& url, WebProxy::TextCallback callback);
    // The ten common headers, built afresh on each call, in sending order.
    Engine::HttpFields GetCookies() const;

    // A desktop is always on a local network.
    bool IsNetworkReachability() const { return true; }
    bool IsWifiNet() const { return true; }

private:
    friend class Tavol::Framework::SingletonCreator;
    WebManager();
};

}  // namespace Tavol::Net
