/*
 * Fetches vehicle bundles in the background and records each finished download in TruckModel. A
 * request passes the address and duplicate checks, is tracked as started and goes to
 * AssetBundleDownload with a size limit, a verify step and callbacks. Those callbacks run later
 * and report through architecture events; the end callback also stores the address fingerprint
 * that IsNeedTruckAssetBundleUpdateQuery compares. The automatic path adds level, progress and
 * network conditions before it uses the same request method. The handle of the latest request is
 * kept so that it can be aborted.
 */
#include "framework/architecture_locator.h"
#include "garage/data/truck_resource_load_controller.h"

#include "config/global_config_func.h"
#include "engine/platform/asset_bundle_file.h"
#include "framework/log_utils.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "puzzle/flow/level_queries.h"
#include "resources/asset_bundle_utility.h"
#include "resources/load_asset_bundle.h"
#include "services/engine_util.h"
#include "services/platform.h"
#include "services/ta_events.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::AssetBundles::AssetBundleDownload;
using Tavol::Framework::AssetBundles::DownloadInfo;

namespace {

// Start and completion are separate event types with the same two fields, so a field added to one
// branch needs adding to the other.
void TrackDownload(bool completed, int truckId, TruckDownloadType type) {
    if (completed) {
        TruckDownloadcompletedTAEvent event;
        event.truckID = truckId;
        event.TruckDownloadType = static_cast<int32_t>(type);
        event.Track();
    } else {
        TruckDownloadStartTAEvent event;
        event.truckID = truckId;
        event.TruckDownloadType = static_cast<int32_t>(type);
        event.Track();
    }
}

}  // namespace

// Looked up on each call and not stored, so the download callbacks use whichever architecture is
// registered when they run.
Tavol::Framework::IArchitecture* TruckResourceLoadController::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

// Gives 0 for no network, 1 for local area network and 2 for carrier data. With no sReachability
// hook set it assumes the local network, and a value outside the enum counts as 0.
int TruckResourceLoadController::GetTruckDownloadNetState() {
    const NetworkReachability reach = sReachability ? sReachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
    switch (reach) {
        case NetworkReachability::NotReachable: return 0;
        case NetworkReachability::ReachableViaLocalAreaNetwork: return 1;
        case NetworkReachability::ReachableViaCarrierDataNetwork: return 2;
    }
    return 0;
}

// Vehicle 1 and ids outside the table never need a download, and neither does anything while the
// tables are missing. Otherwise the file's presence alone decides; a changed address is the update
// query's concern.
bool TruckResourceLoadController::CheckTruckAssetBundleIsNeedDownloadByTruckId(int truckId) const {
    TruckFunc* func = TruckFunc::Instance();
    if (!func || truckId > func->GetTotalTruckCount() || truckId <= 1) return false;
    return !Tavol::Framework::AssetBundles::AssetBundleUtility::CheckPersistentFileExsits(
        TruckFunc::GetTruckAssetBundleName(truckId));
}

int64_t TruckResourceLoadController::MaxBundleBytes(int truckId) {
    TruckFunc* func = TruckFunc::Instance();
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(truckId) : nullptr;
    // Without a positive size in the table a fixed limit applies, so the download is still
    // bounded.
    if (!row || row->abSize <= 0) return kMaxBundleBytesWithoutSize;
    // The row gives whole megabytes, rounded either way: allow one more.
    return (static_cast<int64_t>(row->abSize) + 1) * 1024 * 1024;
}

// The result is an error text, empty when the file opened. The bundle is opened only as a test:
// the unique_ptr closes it again on return.
std::string TruckResourceLoadController::VerifyDownloadedBundle(int truckId, const std::string& file) {
    const std::string& key = Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().DecryptKey();
    std::unique_ptr<Engine::AssetBundleFile> bundle = Engine::AssetBundleFile::Open(file, key);
    if (!bundle) return "vehicle " + std::to_string(truckId) + "'s bundle does not open with the bundle key";
    return {};
}

void TruckResourceLoadController::DownloadTruckAssetBundleByTruckId(int truckId, TruckDownloadType downloadType) {
    TruckFunc* func = TruckFunc::Instance();
    const std::string name = TruckFunc::GetTruckAssetBundleName(truckId);
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(truckId) : nullptr;
    const std::string url = row ? row->abUrl : "";
    // Covers missing tables, a missing row and a row without an address in one test.
    if (url.empty()) {
        LogUtils::LogWarning("TruckResourceLoadController: vehicle " + std::to_string(truckId) +
                             " has no bundle address; nothing to download");
        return;
    }
    AssetBundleDownload* downloader = AssetBundleDownload::Instance();
    if (!downloader) return;
    if (downloader->IsAssetDownloading(url)) return;  // one request per address

    // Tracked only after the duplicate check, so asking again during a running download does not
    // count as another start.
    TrackDownload(false, truckId, downloadType);
    auto info = std::make_shared<DownloadInfo>();
    info->abName = name;
    info->url = url;
    info->maxBytes = MaxBundleBytes(truckId);
    // The callbacks capture their values by copy because they run after this method has returned,
    // and they do not capture this.
    info->verifyDownload = [truckId](const std::filesystem::path& file) {
        return VerifyDownloadedBundle(truckId, file.string());
    };
    info->downloadingCallback = [truckId](float progress) {
        if (auto* architecture = GetArchitecture()) architecture->SendEvent(TruckAbDownloadingEvent{truckId, progress});
    };
    info->downloadEndCallback = [truckId, url, downloadType] {
        Tavol::Framework::IArchitecture* architecture = GetArchitecture();
        if (auto* model = architecture ? architecture->GetModel<TruckModel>() : nullptr) {
            // Adds the entry on a first download and replaces the old fingerprint on a repeated
            // one. Saving before the end event lets its listeners find the record already stored.
            model->TruckAssetUrlDic[truckId] = EngineUtil::MD5Encrypt(url);
            model->Save();
        } else {
            LogUtils::LogError("TruckResourceLoadController: no TruckModel; the download of vehicle " +
                               std::to_string(truckId) + " is not recorded");
        }
        LogUtils::Log("--------第" + std::to_string(truckId) + "辆卡车资源下载完成------------");
        TrackDownload(true, truckId, downloadType);
        // Cleared before the event goes out, so a listener that starts the next download from it
        // does not have its new handle wiped.
        if (auto* self = Instance()) self->mTruckAssetDownloadInfo.reset();
        if (architecture) architecture->SendEvent(TruckAbDownloadEndEvent{truckId, url, downloadType});
    };
    // A failure leaves TruckAssetUrlDic untouched, so an earlier fingerprint stays and the update
    // query keeps its answer.
    info->downloadErrorCallback = [truckId](const std::string& error) {
        LogUtils::LogWarning("TruckResourceLoadController: vehicle " + std::to_string(truckId) +
                             " download failed: " + error);
        if (auto* architecture = GetArchitecture()) architecture->SendEvent(TruckAbDownLoadErrorEvent{truckId});
    };
    LogUtils::Log("--------开始下载第" + std::to_string(truckId) + "辆卡车资源------------");
    mTruckAssetDownloadInfo = downloader->RequestAssetBundleAsync(info);
}

void TruckResourceLoadController::DownloadAutoNextTruckAssetBundle(TruckDownloadType downloadType) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    // The sLevel hook, when set, replaces the query for the player's level.
    const int level = sLevel ? sLevel() : architecture->SendQuery(GetCurLevelNumberQuery{});
    if (level < GlobalConfigFunc::instance().GetAutoDownloadOpenLevel()) return;
    if (architecture->SendQuery(TruckDataQueryIsLastTruck{})) return;
    // With vehicle 3 of 5 current this is 4. The last-vehicle test above keeps it inside the
    // table.
    const int next = architecture->SendQuery(GetCurTruckIndexQuery{}) + 1;
    if (!CheckTruckAssetBundleIsNeedDownloadByTruckId(next)) return;
    // Only the local network passes, so nothing starts by itself on carrier data.
    // DownloadTruckAssetBundleByTruckId has no such test, and direct callers must decide that
    // themselves.
    if (GetTruckDownloadNetState() != 1) return;
    DownloadTruckAssetBundleByTruckId(next, downloadType);
}

// Reaches only the request whose handle was stored last. Without a downloader or a handle it
// answers false and Abort is not called.
bool TruckResourceLoadController::AbortTruckAssetDownload() {
    AssetBundleDownload* downloader = AssetBundleDownload::Instance();
    return downloader && mTruckAssetDownloadInfo && downloader->Abort(mTruckAssetDownloadInfo);
}

}  // namespace Tavol::Common
