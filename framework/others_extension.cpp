#include "framework/others_extension.h"

namespace Tavol::Framework {

std::mt19937& DefaultRandom() {
    // One per thread, so the pickers need no lock.
    thread_local std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace Tavol::Framework
