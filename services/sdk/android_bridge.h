#pragma once
// The host the game runs in: the device identity, the notch test, sending the
// task to the back, the system version and locale, and the Play-services
// check. On a phone this is the game's Java bridge class and the host's
// services; on a desktop the answers come from the machine.
#include <string>
#include <vector>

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
    // Hands an address (a store page "market://...", a web page) to the host;
    // false when the host could not open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Calls the named static method of the named host class with the given
    // arguments; false (with the reason in `error`) when there is no such
    // class or method.
    virtual bool CallStatic(const std::string& className, const std::string& method,
                            const std::vector<std::string>& args, std::string& error) = 0;
    // The operating system's name and version, and the user-visible name of
    // the device; "" when the host does not say.
    virtual std::string OperatingSystem() = 0;
    virtual std::string DeviceName() = 0;
};

}  // namespace Tavol::Sdk
