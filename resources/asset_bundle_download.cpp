/*
 * Downloads bundles to files, running a limited number of transfers at once. A request is
 * registered by its url and queued; Update polls the running transfers, reports progress, success
 * or failure, and starts waiting ones in the order they came. Each transfer belongs to a requester
 * whose HTTP callbacks merely fill a shared Reply, so its outcome takes effect when Update polls
 * it. A download with a verifier is received in a staging file and replaces the bundle only after
 * passing its checks.
 */
#include "resources/asset_bundle_download.h"

#include <algorithm>
#include <cmath>

#include "framework/log_utils.h"
#include "resources/asset_bundle_utility.h"
#include "resources/load_asset_bundle.h"

namespace Tavol::Framework::AssetBundles {

namespace {

std::deque<std::shared_ptr<ResourceWebRequester>>& RequesterPool() {
    static std::deque<std::shared_ptr<ResourceWebRequester>> pool;
    return pool;
}
int sRequesterSequence = 0;

}  // namespace

// --- ResourceWebRequester ---------------------------------------------------------

struct ResourceWebRequester::Reply {
    // Owned jointly by the requester and the HTTP callbacks. After DropRequest lets go of it, a
    // late callback writes into an orphaned Reply and not into the requester's next transfer.
    bool done = false;
    Engine::HttpResponse response;
    Engine::HttpProgress progress;
};

std::shared_ptr<ResourceWebRequester> ResourceWebRequester::Get() {
    auto& pool = RequesterPool();
    if (!pool.empty()) {
        // A reused requester keeps the sequence number it was built with, and callers give it its
        // new name and address through Init.
        std::shared_ptr<ResourceWebRequester> requester = std::move(pool.front());
        pool.pop_front();
        return requester;
    }
    return std::make_shared<ResourceWebRequester>();
}

void ResourceWebRequester::Recycle(std::shared_ptr<ResourceWebRequester> requester) {
    if (requester) RequesterPool().push_back(std::move(requester));
}

size_t ResourceWebRequester::PoolCount() { return RequesterPool().size(); }

ResourceWebRequester::ResourceWebRequester() : mSequence(++sRequesterSequence) {}

ResourceWebRequester::~ResourceWebRequester() { DropRequest(); }

// Cancels and forgets the transfer with its outcome. It leaves mIsOver and the request's settings
// alone, so Init, Start and Dispose reset those they need to.
void ResourceWebRequester::DropRequest() {
    if (mRequestId != 0) Engine::HttpClient::Shared().Cancel(mRequestId);  // nothing when it has ended
    mRequestId = 0;
    mReply.reset();
    mStartFailed = false;
    mStartError.clear();
    mAssetBundle.reset();
    mBundleRefused = false;
}

void ResourceWebRequester::Init(std::string name, std::string address, bool noCacheFlag, bool localSaveFlag,
                                bool isAssetBundleFlag) {
    assetBundleName = std::move(name);
    url = std::move(address);
    noCache = noCacheFlag;
    localSave = localSaveFlag;
    isAssetBundle = isAssetBundleFlag;
    DropRequest();
    // Clears the file target, so SetDownloadFile has to come after Init; a target set earlier
    // would be lost and the body received in memory.
    mToFile = false;
    mDownloadFile.clear();
    mIsOver = false;
}

void ResourceWebRequester::SetDownloadFile(std::filesystem::path file) {
    // Kept apart from the path, so that an empty path counts as an error in Start and does not
    // turn into a download to memory.
    mToFile = true;
    mDownloadFile = std::move(file);
}

void ResourceWebRequester::SetStallSeconds(double seconds) {
    // The finite test also catches NaN, which would pass the comparison with zero. Start copies
    // the limit into its request, so a change reaches later starts only.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        LogUtils::LogError("ResourceWebRequester: a stall limit of " + std::to_string(seconds) +
                           " s would never give up; keeping " + std::to_string(sStallSeconds) + " s");
        return;
    }
    sStallSeconds = seconds;
}

void ResourceWebRequester::Start() {
    DropRequest();
    mIsOver = false;
    // Ends at once, without sending anything: IsDone and error() then report the failure through
    // the same path as a failed transfer.
    if (mToFile && mDownloadFile.empty()) {
        LogUtils::LogError("资源加载失败：" + url);
        mStartFailed = true;
        mStartError = "no file for the bundle name \"" + assetBundleName + "\"";
        mIsOver = true;
        return;
    }
    Engine::HttpRequest request;
    request.url = url;
    request.stallSeconds = sStallSeconds;
    if (mToFile) request.downloadFile = mDownloadFile;
    // The callbacks capture this pointer and not the requester, which may be recycled or destroyed
    // before they run.
    auto reply = std::make_shared<Reply>();
    mReply = reply;
    mRequestId = Engine::HttpClient::Shared().Send(
        std::move(request),
        [reply](const Engine::HttpResponse& response) {
            reply->done = true;
            reply->response = response;
        },
        [reply](const Engine::HttpProgress& progress) { reply->progress = progress; });
}

void ResourceWebRequester::Update() {
    // Takes in a finished reply once; later calls return here because mIsOver is set.
    if (mIsOver || !mReply || !mReply->done) return;
    mIsOver = true;
    if (mReply->response.error == Engine::HttpError::Refused) {
        // The request never went out.
        LogUtils::LogError("资源加载失败：" + url);
    }
    if (isAssetBundle && error().empty()) {
        const std::string& key = LoadAssetBundle::Instance().DecryptKey();
        std::unique_ptr<Engine::AssetBundleFile> bundle =
            mToFile ? Engine::AssetBundleFile::Open(mDownloadFile, key)
                    : Engine::AssetBundleFile::Parse(mReply->response.body, key, assetBundleName);
        mAssetBundle = std::move(bundle);
        // The transfer itself succeeded, but an unreadable bundle must count as a failure, which
        // error() reports from this flag.
        if (!mAssetBundle) mBundleRefused = true;
    }
}

float ResourceWebRequester::Progress() const {
    // Over means 1 even after a failure, so success has to be read from error(). While running, an
    // unknown total gives 0, and 300 of 1200 bytes gives 0.25.
    if (mIsOver) return 1.0f;
    if (!mReply) return 0.0f;
    const Engine::HttpProgress& p = mReply->progress;
    if (p.total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(p.received) / static_cast<double>(p.total)));
}

std::string ResourceWebRequester::error() const {
    // A failed start has no reply, so it is tested first. An empty result means no error so far;
    // only together with IsDone does it mean success.
    if (mStartFailed) return mStartError;
    if (mBundleRefused) return "AssetBundle \"" + assetBundleName + "\" could not be opened from what was received";
    if (!mReply || !mReply->done) return {};
    switch (mReply->response.error) {
        case Engine::HttpError::None: return {};
        case Engine::HttpError::Network:
        case Engine::HttpError::Http: return "NetworkError";
        default: return mReply->response.errorText;
    }
}

const std::string& ResourceWebRequester::bytes() const {
    static const std::string empty;
    return mReply && mReply->done ? mReply->response.body : empty;
}

int64_t ResourceWebRequester::downloadedBytes() const {
    if (!mReply) return 0;
    return mReply->done ? mReply->response.bytesReceived : mReply->progress.received;
}

void ResourceWebRequester::Abort() {
    // Keeps the reply, unlike DropRequest, so an outcome the client still delivers can reach
    // Update.
    if (mRequestId != 0) Engine::HttpClient::Shared().Cancel(mRequestId);
}

void ResourceWebRequester::Dispose() {
    DropRequest();
    url.clear();
    mIsOver = false;
    isAssetBundle = false;
    localSave = false;
    noCache = false;
    mToFile = false;
    mDownloadFile.clear();
    // Only a requester owned by a shared_ptr goes back to the pool. The caller must not use it
    // afterwards, since Get may hand it to someone else.
    if (auto self = weak_from_this().lock()) Recycle(std::move(self));
}

// --- AssetBundleDownload ---------------------------------------------------------

std::filesystem::path AssetBundleDownload::DownloadFilePath(std::string_view bundleName) {
    // Removes each ".ab", wherever it stands, before adding one, so "ui" and "ui.ab" both give
    // "ui.ab" and share one file.
    std::string name(bundleName);
    for (size_t at = name.find(".ab"); at != std::string::npos; at = name.find(".ab", at)) name.erase(at, 3);
    name += ".ab";
    return AssetBundleUtility::GetPersistentFilePath(name);
}

namespace {

std::filesystem::path StagingPath(const std::filesystem::path& file) {
    // An empty path stays empty; with the suffix added, Start would no longer notice that there is
    // no file.
    if (file.empty()) return file;
    std::filesystem::path staged = file;
    staged += std::string(AssetBundleDownload::kStagingSuffix);
    return staged;
}

// Puts a checked download in place of the bundle; the error text, or empty.
std::string InstallChecked(const DownloadInfo& info) {
    const std::filesystem::path target = AssetBundleDownload::DownloadFilePath(info.abName);
    const std::filesystem::path staged = StagingPath(target);
    std::error_code ec;
    std::string refused;
    // The error code form reports a missing file through ec instead of throwing. The size is
    // checked before the verifier runs, so an oversized file is refused without being read by it.
    // A limit of zero or less means none, and a file of exactly maxBytes passes.
    const auto size = std::filesystem::file_size(staged, ec);
    if (ec) {
        refused = "the received file is missing";
    } else if (info.maxBytes > 0 && static_cast<int64_t>(size) > info.maxBytes) {
        refused = "the received file is larger than " + std::to_string(info.maxBytes) + " bytes";
    } else {
        refused = info.verifyDownload(staged);
    }
    if (refused.empty()) {
        // Both paths differ only by the suffix and so share a directory; the rename replaces the
        // old bundle without copying. If it fails, the cleanup below applies as for a refused
        // file.
        std::filesystem::rename(staged, target, ec);
        if (!ec) return {};
        refused = "the received file could not be put in place: " + ec.message();
    }
    // A failed removal is ignored. This call overwrites ec, which is why its message was taken
    // into the text beforehand.
    std::filesystem::remove(staged, ec);
    LogUtils::LogError("AssetBundleDownload: " + info.url + " refused (" + refused + "); the bundle " + info.abName +
                       " is kept as it was");
    return refused;
}

}  // namespace

std::shared_ptr<DownloadInfo> AssetBundleDownload::RequestAssetBundleAsync(std::shared_ptr<DownloadInfo> info) {
    // A url is registered once at a time: another info for it comes back without being queued or
    // given a requester.
    if (!info || mDownloadRequesting.count(info->url)) return info;
    std::shared_ptr<ResourceWebRequester> requester = ResourceWebRequester::Get();
    requester->Init(info->abName, info->url, true, false, false);
    const std::filesystem::path file = DownloadFilePath(info->abName);
    requester->SetDownloadFile(info->verifyDownload ? StagingPath(file) : file);
    info->requester = std::move(requester);
    // The map holds the info until the download ends, the queue only until it starts; Abort tells
    // waiting from running by that.
    mDownloadRequesting.emplace(info->url, info);
    mDownloadRequesterQueue.push_back(info);
    return info;
}

std::shared_ptr<DownloadInfo> AssetBundleDownload::RequestAssetBundleAsync(
    const std::string& name, const std::string& url, Engine::GameObject* callbackObject,
    std::function<void()> endCallback, std::function<void(const std::string&)> errorCallback,
    std::function<void(float)> progressCallback, std::shared_ptr<AbstractCommand> completeCommand) {
    // Asking again for a url in progress joins it: the same info is returned with its callbacks
    // and command replaced, so only the latest caller is told of the outcome.
    auto found = mDownloadRequesting.find(url);
    const bool known = found != mDownloadRequesting.end();
    InfoPtr info = known ? found->second : std::make_shared<DownloadInfo>();
    info->url = url;
    info->callbackObject = Engine::Handle<Engine::GameObject>(callbackObject);
    info->downloadingCallback = std::move(progressCallback);
    info->downloadEndCallback = std::move(endCallback);
    info->downloadErrorCallback = std::move(errorCallback);
    info->completeCommand = std::move(completeCommand);
    // Records that an object was given, because a handle whose object has died must silence the
    // callbacks, while having no object must not.
    info->dependObjDoCall = callbackObject != nullptr;
    if (!info->requester) {
        std::shared_ptr<ResourceWebRequester> requester = ResourceWebRequester::Get();
        requester->Init(name, url, true, false, false);
        requester->SetDownloadFile(DownloadFilePath(name));
        info->requester = std::move(requester);
    }
    if (!known) {
        mDownloadRequesting.emplace(url, info);
        mDownloadRequesterQueue.push_back(info);
    }
    return info;
}

bool AssetBundleDownload::IsAssetDownloading(std::string_view url) const {
    if (url.empty()) return false;
    return mDownloadRequesting.count(std::string(url)) != 0;
}

bool AssetBundleDownload::Abort(const std::shared_ptr<DownloadInfo>& info) {
    if (!info) return false;
    auto found = mDownloadRequesting.find(info->url);
    // Compares the info as well as the url, so a stale info cannot stop a newer download of the
    // same address.
    if (found == mDownloadRequesting.end() || found->second != info) return false;
    auto queued = std::find(mDownloadRequesterQueue.begin(), mDownloadRequesterQueue.end(), info);
    if (queued != mDownloadRequesterQueue.end()) {
        mDownloadRequesterQueue.erase(queued);
        // Unregistered before the callback, which may then request the same url afresh.
        mDownloadRequesting.erase(found);
        if (MayCall(*info) && info->downloadErrorCallback) info->downloadErrorCallback("Request aborted");
        return true;
    }
    // A running transfer is only cancelled here; it stays registered, and its slot taken, until
    // Update sees it end.
    if (info->requester) info->requester->Abort();
    return true;
}

bool AssetBundleDownload::MayCall(const DownloadInfo& info) {
    return !info.dependObjDoCall || info.callbackObject.IsAlive();
}

void AssetBundleDownload::Update() {
    auto forget = [this](const InfoPtr& info, size_t index) {
        auto found = mDownloadRequesting.find(info->url);
        // Leaves the map entry alone when the url by now belongs to a different info.
        if (found != mDownloadRequesting.end() && found->second == info) mDownloadRequesting.erase(found);
        mDownloadingWebRequester.erase(mDownloadingWebRequester.begin() + static_cast<std::ptrdiff_t>(index));
    };

    // Goes backwards, so erasing the current entry does not shift those still to be visited. The
    // check below covers a callback that re-enters Update and shortens the list.
    for (size_t index = mDownloadingWebRequester.size(); index-- > 0;) {
        if (index >= mDownloadingWebRequester.size()) continue;
        // This copy keeps the info and its requester alive after forget has removed them from both
        // containers.
        InfoPtr info = mDownloadingWebRequester[index];
        ResourceWebRequester& requester = *info->requester;
        requester.Update();
        // With a limit of 1000, 1000 bytes may go on and 1001 stop the transfer. InstallChecked
        // tests the final size again, since a transfer can end between two polls.
        if (!requester.IsDone() && info->maxBytes > 0 && requester.downloadedBytes() > info->maxBytes) {
            LogUtils::LogError("AssetBundleDownload: " + info->url + " sends more than " +
                               std::to_string(info->maxBytes) + " bytes; the transfer is stopped");
            requester.Abort();
        }
        std::string error = requester.error();
        // A refusal becomes the error text, so it takes the failure path below and not the success
        // one.
        if (requester.IsDone() && error.empty() && info->verifyDownload) error = InstallChecked(*info);

        if (requester.IsDone() && error.empty()) {
            // The file is already in place: the transfer renamed it there on completion.
            forget(info, index);
            if (MayCall(*info) && info->downloadEndCallback) info->downloadEndCallback();
            // Not subject to MayCall: the command runs even when the callback object is gone.
            if (info->completeCommand) {
                if (GetArchitecture()) {
                    SendCommand(*info->completeCommand);
                } else {
                    LogUtils::LogError("AssetBundleDownload: no architecture to run the completion command of " +
                                       info->url);
                }
            }
            // Both request forms pass noCache as true, so a success ends this call: other
            // transfers are polled and waiting ones started by the next Update, and the requester
            // stays with its info instead of returning to the pool.
            if (requester.noCache) return;  // the rest waits for the next frame
            requester.Dispose();
            continue;
        }
        if (!error.empty()) {
            // Forgotten before the callback, so a retry asked for from inside
            // it starts a fresh download instead of joining this dead one.
            forget(info, index);
            if (MayCall(*info) && info->downloadErrorCallback) info->downloadErrorCallback(error);
            continue;
        }
        // Reached only by transfers still running, as both kinds of ending have left the loop body
        // above.
        if (MayCall(*info) && info->downloadingCallback) info->downloadingCallback(requester.Progress());
    }
    // Comes after the polling, so slots freed by failures are filled in the same call.
    StartWaiting();
}

void AssetBundleDownload::StartWaiting() {
    while (mDownloadingWebRequester.size() < static_cast<size_t>(MAX_ASSETBUNDLE_DOWNLOAD_NUM) &&
           !mDownloadRequesterQueue.empty()) {
        InfoPtr info = std::move(mDownloadRequesterQueue.front());
        mDownloadRequesterQueue.pop_front();
        // A start that fails at once still takes a slot; the next Update finds it over and reports
        // its error.
        info->requester->Start();
        mDownloadingWebRequester.push_back(std::move(info));
    }
}

}  // namespace Tavol::Framework::AssetBundles
