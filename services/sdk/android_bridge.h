#pragma once
// The host the game runs in: the device identity, the notch test, sending the
// task to the back, the system version and locale, and the Play-services
// check. On a phone this is the game's Java bridge class and the host's
// services; on a desktop the answers come from the machine.
#include <string>

namespace Tavol::Sdk {

class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;
    // The platform's unique device identifier; may be "" on a first read.
    virtual std::string DeviceUniqueIdentifier() = 0;
    virtual bool IsNotchInScreen() = 0;
    virtual void MoveTaskToBack() = 0;
    virtual int GetAndroidVersion() = 0;
    // The host locale's language as the host gives it ("en", "pt_BR", "zh-Hans" ...).
    virtual std::string GetLocaleLanguage() = 0;
    // 0 when the services are available, else the host's status code.
    virtual int PlayServicesStatus() = 0;
};

}  // namespace Tavol::Sdk
