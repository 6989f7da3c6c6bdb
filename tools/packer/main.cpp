// tavol_packer <assets-dir> <out-dir> <key> [manifest-name]
// Packs every bundle folder of the asset source into <out-dir>; exits 1 when
// anything could not be packed (the build then stops).
#include <cstdio>
#include <string>

#include "resources/asset_bundle_packer.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: tavol_packer <assets-dir> <out-dir> <key> [manifest-name]\n");
        return 2;
    }
    std::string manifest = argc == 5 ? argv[4] : "Android";
    Tavol::Framework::AssetBundles::PackReport report =
        Tavol::Framework::AssetBundles::PackAssetFolders(argv[1], argv[2], argv[3], manifest);
    if (!report.ok) {
        std::fprintf(stderr, "tavol_packer: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("tavol_packer: %zu bundles and the manifest \"%s\" in %s\n", report.bundles.size(), manifest.c_str(),
                argv[2]);
    return 0;
}
