#pragma once
// TruckResourceLoadController: the one place that downloads vehicle bundles.
// A download goes through the bundle downloader into the persistent bundle
// folder; its progress, end and failure become the type events of
// garage/truck_events.h on the game's event bus. When a download ends the
// address's fingerprint is recorded in TruckModel (and saved) before the end
// event goes out, so every listener of the end sees the model up to date.
//
// A scene singleton kept across scene switches. Frame loop only.
#include <memory>
#include <string>

#include "framework/architecture.h"
#include "framework/scene_singleton.h"
#include "garage/truck_events.h"
#include "resources/asset_bundle_download.h"

namespace Tavol::Common {

class TruckResourceLoadController final : public Tavol::Framework::SceneSingleton<TruckResourceLoadController> {
public:
    // Where events go and whose TruckModel records downloads; unset, the
    // architecture the platform bridge was given.
    static Tavol::Framework::IArchitecture* GetArchitecture();

    // True for a vehicle after the first, within the vehicle count, whose
    // bundle file is not in the persistent bundle folder.
    bool CheckTruckAssetBundleIsNeedDownloadByTruckId(int truckId) const;
    // Starts the vehicle's bundle download unless its address is empty or a
    // download of that address is already queued or running.
    void DownloadTruckAssetBundleByTruckId(int truckId, TruckDownloadType downloadType);

    // The request of the last download started; cleared when a vehicle
    // download ends.
    const std::shared_ptr<Tavol::Framework::AssetBundles::DownloadInfo>& TruckAssetDownloadInfo() const {
        return mTruckAssetDownloadInfo;
    }

private:
    std::shared_ptr<Tavol::Framework::AssetBundles::DownloadInfo> mTruckAssetDownloadInfo;
};

}  // namespace Tavol::Common
