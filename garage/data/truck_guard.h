#pragma once
// The edge where a vehicle lookup's error stops: event handlers and panel
// entry points of the garage run their work through TruckGuard, which logs a
// TruckConfigError (or any other standard exception) with the place it was
// caught and answers false, so one bad table row never ends the frame loop.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "framework/log_utils.h"
#include "garage/data/truck_config.h"

namespace Tavol::Common {

template <typename F>
bool TruckGuard(std::string_view where, F&& work) {
    try {
        std::forward<F>(work)();
        return true;
    } catch (const TruckConfigError& e) {
        Tavol::Framework::LogUtils::LogError(std::string(where) + ": vehicle tables: " + e.what());
    } catch (const std::exception& e) {
        Tavol::Framework::LogUtils::LogError(std::string(where) + ": " + e.what());
    }
    return false;
}

// An event handler of type E that runs behind TruckGuard.
template <typename E, typename H>
auto TruckGuarded(std::string_view where, H handler) {
    return [where = std::string(where), handler = std::move(handler)](const E& e) {
        TruckGuard(where, [&] { handler(e); });
    };
}

}  // namespace Tavol::Common
