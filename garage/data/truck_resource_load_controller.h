#pragma once
// TruckResourceLoadController: the one place that downloads vehicle bundles.
// A download goes through the bundle downloader into the persistent bundle
// folder; its progress, end and failure become the type events of
// garage/data/truck_events.h on the game's event bus. When a download ends the
// address's fingerprint is recorded in TruckModel (and saved) before the end
// event goes out, so every listener of the end sees the model up to date.
//
// A downloaded bundle is outside input: it is received beside the bundle,
// and replaces it only when it opens with the bundle key (which
// authenticates every byte) and is no larger than the size the vehicle's row
// announces allows; anything else is refused as a failed download, and the
// bundle file and address record from before stay as they were.
//
// A scene singleton kept across scene switches. Frame loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/architecture.h"
#include "framework/scene_singleton.h"
#include "garage/data/truck_events.h"
#include "resources/asset_bundle_download.h"

namespace Tavol::Common {

// How the device reaches the network, as the platform reports it.
enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork, ReachableViaCarrierDataNetwork };

class TruckResourceLoadController final : public Tavol::Framework::SceneSingleton<TruckResourceLoadController> {
public:
    // The largest bundle accepted when a vehicle's row gives no size.
    static constexpr int64_t kMaxBundleBytesWithoutSize = int64_t{512} * 1024 * 1024;

    // Where events go and whose TruckModel records downloads; unset, the
    // architecture the platform bridge was given.
    static Tavol::Framework::IArchitecture* GetArchitecture();
    // Where the reachability comes from; a desktop without one counts as on
    // a wired network (a transfer that cannot connect then fails and
    // reports through the download's error).
    static void SetReachabilitySource(std::function<NetworkReachability()> source) {
        sReachability = std::move(source);
    }

    // Where the current level number comes from; unset, the level query.
    static void SetLevelSource(std::function<int()> source) { sLevel = std::move(source); }

    // True for a vehicle after the first, within the vehicle count, whose
    // bundle file is not in the persistent bundle folder.
    bool CheckTruckAssetBundleIsNeedDownloadByTruckId(int truckId) const;
    // Starts the vehicle's bundle download unless its address is empty or a
    // download of that address is already queued or running.
    void DownloadTruckAssetBundleByTruckId(int truckId, TruckDownloadType downloadType);
    // Fetches the next vehicle's bundle when the player has reached the
    // automatic-download level, the current vehicle is not the last, the
    // next one has no file yet and the network is Wi-Fi or wired.
    void DownloadAutoNextTruckAssetBundle(TruckDownloadType downloadType);
    // 0 no network, 1 Wi-Fi or wired, 2 carrier data.
    static int GetTruckDownloadNetState();

    // The request of the last download started; cleared when a vehicle
    // download ends.
    const std::shared_ptr<Tavol::Framework::AssetBundles::DownloadInfo>& TruckAssetDownloadInfo() const {
        return mTruckAssetDownloadInfo;
    }
    // Stops the download held in TruckAssetDownloadInfo when it is still
    // under way; a request that has ended or failed is left alone.
    bool AbortTruckAssetDownload();

    // The check a received bundle of the vehicle must pass: empty when it
    // may replace the bundle, else why not.
    static std::string VerifyDownloadedBundle(int truckId, const std::string& file);
    // The most bytes accepted for the vehicle's bundle.
    static int64_t MaxBundleBytes(int truckId);

private:
    static inline std::function<NetworkReachability()> sReachability;
    static inline std::function<int()> sLevel;
    std::shared_ptr<Tavol::Framework::AssetBundles::DownloadInfo> mTruckAssetDownloadInfo;
};

}  // namespace Tavol::Common
