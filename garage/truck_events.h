#pragma once
// The type events of a vehicle bundle download, sent on the game's event bus
// by TruckResourceLoadController: progress while the file arrives, the end
// once it is saved in the persistent bundle folder, the error when it fails.
// Start-up listens to all three; the garage later adds its own listeners.
#include <string>

namespace Tavol::Common {

// Why a download was started. Start-up's check uses Auto.
enum class TruckDownloadType : int { Auto = 0 };

struct TruckAbDownloadingEvent {
    int TruckId = 0;
    float Progress = 0.0f;  // 0 to 1
};

struct TruckAbDownloadEndEvent {
    int TruckId = 0;
    std::string Url;
    TruckDownloadType DownloadType = TruckDownloadType::Auto;
};

struct TruckAbDownLoadErrorEvent {
    int TruckId = 0;
};

// The current vehicle has been shown in the garage (the main panel enters).
struct TruckEnterEvent {};

}  // namespace Tavol::Common
