/*
 * Checks whether a vehicle's bundle file is missing and turns a download request into events on
 * the architecture. The request's callbacks capture plain values instead of the controller, and
 * look up the architecture and the singleton again when they run, so either may be absent by then.
 * Only the end callback changes the model; progress and failure leave it alone.
 */
#include "framework/architecture_locator.h"
#include "garage/truck_resource_load_controller.h"

#include "framework/log_utils.h"
#include "garage/truck_func.h"
#include "garage/truck_model.h"
#include "resources/asset_bundle_utility.h"
#include "services/engine_util.h"
#include "services/platform.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::AssetBundles::AssetBundleDownload;
using Tavol::Framework::AssetBundles::DownloadInfo;

Tavol::Framework::IArchitecture* TruckResourceLoadController::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

bool TruckResourceLoadController::CheckTruckAssetBundleIsNeedDownloadByTruckId(int truckId) const {
    TruckFunc* func = TruckFunc::Instance();
    // Vehicle 1 is refused along with ids beyond the total: with a total of 5, only ids 2 to 5
    // reach the file check.
    if (!func || truckId > func->GetTotalTruckCount() || truckId <= 1) return false;
    return !Tavol::Framework::AssetBundles::AssetBundleUtility::CheckPersistentFileExsits(
        TruckFunc::GetTruckAssetBundleName(truckId));
}

void TruckResourceLoadController::DownloadTruckAssetBundleByTruckId(int truckId, TruckDownloadType downloadType) {
    TruckFunc* func = TruckFunc::Instance();
    const std::string name = TruckFunc::GetTruckAssetBundleName(truckId);
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(truckId) : nullptr;
    // A missing table, a missing row and a row without an address all become the empty string, so
    // the one check below covers the three.
    const std::string url = row ? row->abUrl : "";
    if (url.empty()) {
        LogUtils::LogWarning("TruckResourceLoadController: vehicle " + std::to_string(truckId) +
                             " has no bundle address; nothing to download");
        return;
    }
    AssetBundleDownload* downloader = AssetBundleDownload::Instance();
    if (!downloader) return;
    if (downloader->IsAssetDownloading(url)) return;  // one request per address

    auto info = std::make_shared<DownloadInfo>();
    info->abName = name;
    info->url = url;
    info->downloadingCallback = [truckId](float progress) {
        if (auto* architecture = GetArchitecture()) architecture->SendEvent(TruckAbDownloadingEvent{truckId, progress});
    };
    // The address is captured by value, so the fingerprint saved is that of the address requested
    // here, even if the table row differs when the download ends.
    info->downloadEndCallback = [truckId, url, downloadType] {
        Tavol::Framework::IArchitecture* architecture = GetArchitecture();
        if (auto* model = architecture ? architecture->GetModel<TruckModel>() : nullptr) {
            model->TruckAssetUrlDic[truckId] = EngineUtil::MD5Encrypt(url);
            model->Save();
        } else {
            LogUtils::LogError("TruckResourceLoadController: no TruckModel; the download of vehicle " +
                               std::to_string(truckId) + " is not recorded");
        }
        LogUtils::Log("--------第" + std::to_string(truckId) + "辆卡车资源下载完成------------");
        // Cleared before the end event goes out: a listener that starts the next download while
        // handling the event would otherwise have its new request wiped.
        if (auto* self = Instance()) self->mTruckAssetDownloadInfo.reset();
        if (architecture) architecture->SendEvent(TruckAbDownloadEndEvent{truckId, url, downloadType});
    };
    info->downloadErrorCallback = [truckId](const std::string& error) {
        LogUtils::LogWarning("TruckResourceLoadController: vehicle " + std::to_string(truckId) +
                             " download failed: " + error);
        if (auto* architecture = GetArchitecture()) architecture->SendEvent(TruckAbDownLoadErrorEvent{truckId});
    };
    LogUtils::Log("--------开始下载第" + std::to_string(truckId) + "辆卡车资源------------");
    mTruckAssetDownloadInfo = downloader->RequestAssetBundleAsync(info);
}

}  // namespace Tavol::Common
