#pragma once
// Fetching bundle files over HTTP into the persistent bundle folder, where the
// bundle loader prefers them to the built-in copies.
//
// AssetBundleDownload keeps one download per URL: a request for a URL that is
// queued or running starts no second transfer. Up to 30 run at once; the rest
// wait in a queue. Once per frame it advances the running ones and reports
// progress, completion or the error to the caller's callbacks, on the frame
// loop. A callback object, when given, gates the callbacks: once it is
// destroyed the download still completes and its file is kept, but nothing is
// called. Two callers: the garage's vehicle code ("truckasset/truck_<id>.ab")
// and the config controller (the manifest, under the platform's name).
//
// A finished download is the file "<name without any .ab>.ab" in the
// persistent bundle folder, holding exactly the bytes received. The bytes go
// to a temporary file beside it that is renamed into place only when the whole
// body has arrived with a 2xx status; an HTTP error, a connection that breaks
// off, a stall (no bytes for ResourceWebRequester::StallSeconds, 30 s unless
// set otherwise) or a file that cannot be written end as an
// error and leave any older copy as it was.
//
// A download whose bytes come from outside the game's own build can be held
// to a check before it is put into place (DownloadInfo::verifyDownload and
// maxBytes): it is then received under the bundle's file name with
// kStagingSuffix added, checked, and only a file that passes replaces the
// bundle; one that fails is removed and ends as an error, so the bundle file
// before it stays as it was.
//
// ResourceWebRequester wraps one HTTP request (engine/platform/http.h) so that a
// frame-loop routine, or a per-frame step like the one here, can poll it;
// ResourceAsyncOperation is the base a routine can wait on.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/architecture_locator.h"
#include "engine/platform/asset_bundle_file.h"
#include "engine/scene/game_object.h"
#include "engine/platform/http.h"
#include "engine/anim/routine.h"
#include "framework/architecture.h"
#include "framework/scene_singleton.h"

namespace Tavol::Framework::AssetBundles {

// An operation that finishes on some later frame.
class ResourceAsyncOperation {
public:
    virtual ~ResourceAsyncOperation() = default;

    // --- Stepping it as an enumerator: true while not done ---
    bool MoveNext() { return !IsDone(); }
    void Reset() {}

    bool isDone() const { return IsDone(); }
    float progress() const { return Progress(); }

    virtual void Dispose() {}
    virtual void Update() = 0;
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;

    // In a routine: co_await operation.Wait(); resumes once IsDone holds. Some
    // per-frame step must call Update meanwhile, and the operation must outlive
    // the wait.
    Engine::WaitUntil Wait() const {
        return Engine::WaitUntil([this] { return IsDone(); });
    }
};

class ResourceWebRequester : public ResourceAsyncOperation,
                             public std::enable_shared_from_this<ResourceWebRequester> {
public:
    // A requester from the pool, or a new one with the next sequence number.
    static std::shared_ptr<ResourceWebRequester> Get();
    static void Recycle(std::shared_ptr<ResourceWebRequester> requester);
    static size_t PoolCount();

    ResourceWebRequester();
    ~ResourceWebRequester() override;  // ends a transfer still running
    ResourceWebRequester(const ResourceWebRequester&) = delete;
    ResourceWebRequester& operator=(const ResourceWebRequester&) = delete;

    // Stores the settings, drops any earlier request, and clears isOver.
    void Init(std::string name, std::string url, bool noCache = false, bool localSave = false,
              bool isAssetBundle = false);
    // Streams the body into this file instead of keeping it (see the header
    // note on temporary files). An empty path makes Start fail: the name did
    // not give a usable file.
    void SetDownloadFile(std::filesystem::path file);
    // A plain GET of the URL: no header, time-out or retry; a transfer that
    // receives nothing for StallSeconds ends as a network error.
    void Start();
    // Takes the request's end into isOver.
    void Update() override;
    bool IsDone() const override { return mIsOver; }
    float Progress() const override;

    // "NetworkError" for a network or HTTP failure (a stall included), the
    // request's own text for any other failure (an abort, a file that could
    // not be written, a request that could not start), empty while none.
    std::string error() const;
    // The bundle a bundle request (isAssetBundle) delivered: opened with the
    // bundle key once the request ends; null before, for plain requests and
    // when what arrived is no bundle (then error() says so).
    const std::shared_ptr<const Engine::AssetBundleFile>& assetbundle() const { return mAssetBundle; }
    // The body kept in memory (empty for a download into a file).
    const std::string& bytes() const;
    std::string_view text() const { return bytes(); }
    int64_t downloadedBytes() const;
    // Ends the transfer; the request then reports an error ("Request aborted").
    void Abort();
    // Clears the requester and puts it back into the pool.
    void Dispose() override;

    int Sequence() const { return mSequence; }

    // How long a transfer may go without a byte before it is given up, for
    // every request started from then on. Tests shorten it; a value that is
    // not above 0 or not finite would wait for ever and is refused (logged, limit kept).
    static constexpr double kDefaultStallSeconds = 30.0;
    static void SetStallSeconds(double seconds);
    static double StallSeconds() { return sStallSeconds; }

    std::string assetBundleName;
    std::string url;
    bool noCache = false;
    bool localSave = false;      // kept, never read
    bool isAssetBundle = false;  // the reply is opened as a bundle (see assetbundle())

private:
    struct Reply;

    void DropRequest();

    static inline double sStallSeconds = kDefaultStallSeconds;
    int mSequence = 0;
    bool mIsOver = false;
    bool mToFile = false;
    bool mStartFailed = false;
    std::string mStartError;
    std::filesystem::path mDownloadFile;
    Engine::HttpRequestId mRequestId = 0;
    std::shared_ptr<Reply> mReply;  // written by the HTTP client's callbacks
    std::shared_ptr<const Engine::AssetBundleFile> mAssetBundle;
    bool mBundleRefused = false;
};

// One download as the caller sees it.
struct DownloadInfo {
    std::string abName;
    std::string url;  // the key of the download
    std::function<void(float)> downloadingCallback;
    std::function<void()> downloadEndCallback;
    std::function<void(const std::string&)> downloadErrorCallback;
    std::shared_ptr<ResourceWebRequester> requester;
    Engine::Handle<Engine::GameObject> callbackObject;
    std::shared_ptr<AbstractCommand> completeCommand;  // sent after success
    bool dependObjDoCall = false;
    // When set, the received file is handed to this check before it replaces
    // the bundle: an empty answer accepts it, any other text is the error.
    std::function<std::string(const std::filesystem::path& received)> verifyDownload;
    // More than this many bytes ends the transfer as an error (0: no limit).
    int64_t maxBytes = 0;
};

class AssetBundleDownload final : public SceneSingleton<AssetBundleDownload>, public ICanSendCommand {
public:
    static constexpr int MAX_ASSETBUNDLE_DOWNLOAD_NUM = 30;

    // The architecture that runs the completion commands (the game's, set at
    // start-up). Without one a completion command is logged and skipped.
    IArchitecture* GetArchitecture() const override { return ArchitectureLocator::Get(); }

    // --- Requests ---
    // A prepared record (bundle name, URL and callbacks filled in). For a URL
    // already under way the record is returned unchanged and never queued.
    std::shared_ptr<DownloadInfo> RequestAssetBundleAsync(std::shared_ptr<DownloadInfo> info);
    // The record of that URL, made when there is none; these callbacks replace
    // those of an earlier request for the URL.
    std::shared_ptr<DownloadInfo> RequestAssetBundleAsync(const std::string& name, const std::string& url,
                                                          Engine::GameObject* callbackObject,
                                                          std::function<void()> endCallback,
                                                          std::function<void(const std::string&)> errorCallback,
                                                          std::function<void(float)> progressCallback,
                                                          std::shared_ptr<AbstractCommand> completeCommand);
    // Whether a download for the URL is queued or running (false for an empty URL).
    bool IsAssetDownloading(std::string_view url) const;
    // Ends this very request when it is still queued or running; it then
    // reports "Request aborted" through its error callback (at once when it
    // was queued, on the next step when it was running). A request that has
    // already ended, or that was never made here, is left alone, so an old
    // record never stops a later download. True when something was aborted.
    bool Abort(const std::shared_ptr<DownloadInfo>& info);

    static constexpr std::string_view kStagingSuffix = ".download";

    // The file a download of this bundle name is stored as (empty, logged,
    // when the name would leave the bundle folder).
    static std::filesystem::path DownloadFilePath(std::string_view bundleName);

    // --- State, for views and tests ---
    size_t RequestingCount() const { return mDownloadRequesting.size(); }
    size_t QueuedCount() const { return mDownloadRequesterQueue.size(); }
    size_t DownloadingCount() const { return mDownloadingWebRequester.size(); }

protected:
    void Update() override;

private:
    using InfoPtr = std::shared_ptr<DownloadInfo>;

    static bool MayCall(const DownloadInfo& info);
    void StartWaiting();

    std::unordered_map<std::string, InfoPtr> mDownloadRequesting;
    std::deque<InfoPtr> mDownloadRequesterQueue;
    std::vector<InfoPtr> mDownloadingWebRequester;
};

}  // namespace Tavol::Framework::AssetBundles
