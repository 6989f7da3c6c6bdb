#pragma once
// The bundle table of the second bundle manager: each bundle's size and where
// it comes from. Its text is the file "assetbundls_Info.bytes" (read by the
// bundle file rule: the downloaded copy, else the built-in one), a JSON object:
//
//     {"common.ab": {"size": 12345, "abType": 0}, "truckasset/truck_2.ab": {"size": 99, "abType": 2}}
//
// A member whose size is not a whole number of bytes (0 or more) or whose
// abType is not one of the three types is skipped (logged).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tavol::Framework::AssetBundles {

enum class AssetBundleType : int { LocalBundle = 0, UpdateBundle = 1, RemoteBundle = 2 };

struct AssetBundleInfo {
    int64_t size = 0;  // bytes
    AssetBundleType abType = AssetBundleType::LocalBundle;
};

class AssetBundleInfos {
public:
    // Reads the table text; empty text writes "AssetBundleInfos empty!!".
    void Initialize(std::string_view text);

    // 0 when absent; an empty name writes "GetBundleSize bundleName empty!".
    int64_t GetBundleSize(const std::string& bundleName) const;
    // The sum of the sizes (0 for each absent name).
    int64_t GetBundlesSize(const std::vector<std::string>& bundleNames) const;
    // LocalBundle when absent; an empty name writes "GetBundleType bundleName empty!".
    AssetBundleType GetBundleType(const std::string& bundleName) const;
    // The bundles of that type, in the table's order.
    std::vector<std::string> GetBundlesByType(AssetBundleType type) const;
    size_t Count() const { return mOrder.size(); }

private:
    std::unordered_map<std::string, AssetBundleInfo> bundleInfo;
    std::unordered_map<std::string, int64_t> bundleSize;
    std::unordered_map<std::string, AssetBundleType> bundleTypes;
    std::vector<std::string> mOrder;  // table order
};

}  // namespace Tavol::Framework::AssetBundles
