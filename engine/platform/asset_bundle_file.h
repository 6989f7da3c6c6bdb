#pragma once
// Our asset-bundle file: one file per bundle, enciphered and authenticated with
// AES-128-GCM under the 16-character bundle key, with a fresh random nonce for
// every file written.
//
//   "TVAB"            4 bytes, magic
//   version           4 bytes, little-endian (1)
//   nonce             12 bytes
//   ciphertext        the enciphered payload
//   tag               16 bytes (magic and version are authenticated too)
//
// The payload is the index followed by the data: a 4-byte entry count, then per
// entry a 2-byte name length, the name, a 1-byte asset type, the 8-byte offset
// and 8-byte size of its bytes in the data (all little-endian), then the data.
//
// The reader trusts nothing it was given: a truncated file, a failed
// authentication, an absurd or duplicated index, or an entry whose bytes lie
// outside the data is refused with a logged error, and no bundle results.
// Asset names are stored exactly as the packer found them (case kept); which
// names a caller may use is the loader's business.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// What an asset's bytes are; decided by the packer from the file extension.
enum class AssetType : uint8_t {
    Bytes = 0,     // anything else, handed out as raw bytes
    Text = 1,      // .json .txt .bytes .csv
    Texture = 2,   // .png .jpg .jpeg
    Template = 3,  // .prefab: a JSON object tree
    Font = 4,      // .ttf .otf .asset
    Sound = 5,     // .mp3 .ogg .wav
    Material = 6,  // .mat
};
inline constexpr uint8_t kAssetTypeCount = 7;

std::string_view AssetTypeName(AssetType type);
// By the extension of the path, ignoring its case.
AssetType AssetTypeForPath(std::string_view path);

class AssetBundleFile {
public:
    static constexpr char kMagic[4] = {'T', 'V', 'A', 'B'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 8;            // magic + version
    static constexpr uint32_t kMaxEntries = 1u << 20;   // far beyond any real bundle

    struct Entry {
        std::string name;
        AssetType type = AssetType::Bytes;
        uint64_t offset = 0;  // into the data, after the index
        uint64_t size = 0;
    };

    // --- Opening (null and a logged error when the file is refused) ---
    static std::unique_ptr<AssetBundleFile> Open(const std::filesystem::path& path, std::string_view key);
    // `label` names the bundle in the error lines.
    static std::unique_ptr<AssetBundleFile> Parse(std::string_view fileBytes, std::string_view key,
                                                  std::string_view label);

    // --- Contents ---
    const std::vector<Entry>& Entries() const { return mEntries; }
    // Exact, case-sensitive match; null when the bundle has no such asset.
    const Entry* Find(std::string_view name) const;
    // A view into the bundle's memory, valid while the bundle lives.
    std::string_view Bytes(const Entry& entry) const;
    size_t DataSize() const { return mPayload.size() - mDataStart; }

    AssetBundleFile(const AssetBundleFile&) = delete;
    AssetBundleFile& operator=(const AssetBundleFile&) = delete;

private:
    AssetBundleFile() = default;

    std::string mPayload;  // the deciphered index and data
    size_t mDataStart = 0;
    std::vector<Entry> mEntries;
    std::unordered_map<std::string, size_t> mByName;
};

// Builds bundle files. Names must be non-empty, at most 65535 bytes and unique.
class AssetBundleWriter {
public:
    // False (logged) for an empty, overlong or repeated name.
    bool Add(std::string name, AssetType type, std::string bytes);
    size_t Count() const { return mItems.size(); }

    // The whole file; empty when the key is not 16 bytes or enciphering failed.
    std::string Seal(std::string_view key) const;
    // Seal, then write atomically (temporary file renamed into place).
    bool WriteFile(const std::filesystem::path& path, std::string_view key) const;

private:
    struct Item {
        std::string name;
        AssetType type;
        std::string bytes;
    };
    std::vector<Item> mItems;
    std::unordered_map<std::string, size_t> mNames;
};

}  // namespace Engine
