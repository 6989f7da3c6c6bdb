/*
 * Keeps one replaceable callable, run afresh by each Get; both Set overloads and Reset write it.
 */
#include "framework/architecture_locator.h"

#include <utility>

namespace Tavol::Framework {

ArchitectureLocator::Source& ArchitectureLocator::Installed() {
    // Built on first call, so static initialisers elsewhere can already use it.
    static Source source;
    return source;
}

IArchitecture* ArchitectureLocator::Get() {
    const Source& source = Installed();
    return source ? source() : nullptr;
}

void ArchitectureLocator::Set(Source source) { Installed() = std::move(source); }

void ArchitectureLocator::Set(IArchitecture* architecture) {
    if (!architecture) {
        Reset();
        return;
    }
    // Holds the bare pointer without owning it: Reset before the architecture dies.
    Installed() = [architecture] { return architecture; };
}

void ArchitectureLocator::Reset() { Installed() = nullptr; }

}  // namespace Tavol::Framework
