#pragma once
// The comparison of version texts ("major.minor.patch", decimal parts) that
// decides whether a downloaded config file replaces the built-in one and
// whether the server holds a newer copy of a file.
#include <string_view>

namespace Tavol::Common {

class BuildConfig {
public:
    // versionA is the side already on the device, versionB the other side
    // (the persisted map or the server), which may carry the server's
    // "vashtern_full/" prefix. The answer:
    //   0  the two texts are equal, or a part is not a number (logged);
    //   1  versionA is newer;
    //   2  versionB is newer or equal in number, or a text has fewer than
    //      three parts.
    static int CheckIsNewVersion(std::string_view versionA, std::string_view versionB);

    static constexpr std::string_view kServerVersionPrefix = "vashtern_full/";
};

}  // namespace Tavol::Common
