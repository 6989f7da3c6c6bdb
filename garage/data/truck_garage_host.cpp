/*
 * Keeps the one installed host in a function-local static that shares its ownership, so Current
 * lends a plain pointer that callers must not keep past a Remove or another Install.
 */
#include "garage/data/truck_garage_host.h"

#include <utility>

namespace Tavol::Common {

namespace {

std::shared_ptr<TruckGarageHost>& Installed() {
    static std::shared_ptr<TruckGarageHost> host;
    return host;
}

}  // namespace

TruckGarageHost* TruckGarageHost::Current() { return Installed().get(); }

void TruckGarageHost::Install(std::shared_ptr<TruckGarageHost> host) { Installed() = std::move(host); }

void TruckGarageHost::Remove(const TruckGarageHost* host) {
    if (host && Installed().get() == host) Installed().reset();
}

}  // namespace Tavol::Common
