/*
 * Writes and reads enciphered asset bundles. AssetBundleWriter collects items through Add; Seal
 * lays out index and data, enciphers them and joins header, nonce, ciphertext and tag. Parse goes
 * the other way: cheap checks on the open bytes, then decryption, then a walk over the index, and
 * it hands out a bundle only when every entry fits. Find and Bytes then look into that payload
 * without copying asset data. Seal and Parse must agree on the layout byte for byte, so change
 * them together.
 */
#include "engine/platform/asset_bundle_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

// Name length, name, type, offset and size make 20 bytes. Parse divides by this to bound the entry
// count, and Seal takes off the one-byte name before adding the real length: "a.png" needs 20 - 1
// + 5 = 24.
constexpr size_t kMinEntrySize = 2 + 1 + 1 + 8 + 8;  // a one-byte name

void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Reads little-endian numbers from a bounded view; every read checks what is left.
class Reader {
public:
    // Holds only a view, so the bytes must stay alive and unchanged while reading. A read that
    // fails leaves the position where it was.
    explicit Reader(std::string_view data) : mData(data) {}
    size_t Left() const { return mData.size() - mPos; }
    size_t Pos() const { return mPos; }
    bool U8(uint8_t& v) {
        if (Left() < 1) return false;
        v = static_cast<uint8_t>(mData[mPos++]);
        return true;
    }
    bool U16(uint16_t& v) {
        uint64_t w = 0;
        if (!Le(2, w)) return false;
        v = static_cast<uint16_t>(w);
        return true;
    }
    bool U32(uint32_t& v) {
        uint64_t w = 0;
        if (!Le(4, w)) return false;
        v = static_cast<uint32_t>(w);
        return true;
    }
    bool U64(uint64_t& v) { return Le(8, v); }
    bool Text(size_t n, std::string& out) {
        if (Left() < n) return false;
        out.assign(mData.data() + mPos, n);
        mPos += n;
        return true;
    }

private:
    bool Le(int bytes, uint64_t& v) {
        if (Left() < static_cast<size_t>(bytes)) return false;
        v = 0;
        // Where char is signed, the cast to uint8_t keeps a byte of 0x80 or more from spreading
        // its sign over the higher bits. The bytes FF 01 give 255 + 256 = 511.
        for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<uint8_t>(mData[mPos + i])) << (8 * i);
        mPos += static_cast<size_t>(bytes);
        return true;
    }
    std::string_view mData;
    size_t mPos = 0;
};

std::string Header() {
    std::string h(AssetBundleFile::kMagic, sizeof(AssetBundleFile::kMagic));
    PutU32(h, AssetBundleFile::kVersion);
    return h;
}

std::unique_ptr<AssetBundleFile> Refuse(std::string_view label, std::string_view why) {
    LogError("AssetBundle \"" + std::string(label) + "\" refused: " + std::string(why));
    return nullptr;
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Bytes: return "bytes";
        case AssetType::Text: return "text";
        case AssetType::Texture: return "texture";
        case AssetType::Template: return "template";
        case AssetType::Font: return "font";
        case AssetType::Sound: return "sound";
        case AssetType::Material: return "material";
    }
    return "unknown";
}

AssetType AssetTypeForPath(std::string_view path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "maps.v2/readme" has its dot at 4 and
    // its slash at 7, so it counts as having no extension. Only '/' is taken as a separator.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return AssetType::Bytes;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "json" || ext == "txt" || ext == "bytes" || ext == "csv") return AssetType::Text;
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return AssetType::Texture;
    if (ext == "prefab") return AssetType::Template;
    if (ext == "ttf" || ext == "otf" || ext == "asset") return AssetType::Font;
    if (ext == "mp3" || ext == "ogg" || ext == "wav") return AssetType::Sound;
    if (ext == "mat") return AssetType::Material;
    return AssetType::Bytes;
}

std::unique_ptr<AssetBundleFile> AssetBundleFile::Open(const std::filesystem::path& path, std::string_view key) {
    std::string error;
    std::optional<std::string> bytes = Files::ReadFile(path, error);
    if (!bytes) {
        LogError("AssetBundle file cannot be read, path : " + path.string() + (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    return Parse(*bytes, key, path.string());
}

std::unique_ptr<AssetBundleFile> AssetBundleFile::Parse(std::string_view file, std::string_view key,
                                                        std::string_view label) {
    // 8 + 12 + 16 = 36 bytes, a file with an empty body. Passing this check also keeps the body
    // length below from wrapping round and guarantees that the version read has its 4 bytes.
    const size_t minimum = kHeaderSize + Crypto::kGcmNonceSize + Crypto::kGcmTagSize;
    if (file.size() < minimum) return Refuse(label, "the file is truncated");
    if (std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0) return Refuse(label, "not a bundle file");
    Reader head(file.substr(sizeof(kMagic), 4));
    uint32_t version = 0;
    head.U32(version);
    if (version != kVersion) return Refuse(label, "unknown bundle version " + std::to_string(version));
    if (key.size() != Crypto::kGcmKeySize) return Refuse(label, "the bundle key is not 16 characters");

    std::string_view aad = file.substr(0, kHeaderSize);
    std::string_view nonce = file.substr(kHeaderSize, Crypto::kGcmNonceSize);
    size_t bodyStart = kHeaderSize + Crypto::kGcmNonceSize;
    std::string_view body = file.substr(bodyStart, file.size() - bodyStart - Crypto::kGcmTagSize);
    std::string_view tag = file.substr(file.size() - Crypto::kGcmTagSize);

    std::unique_ptr<AssetBundleFile> bundle(new AssetBundleFile());
    if (!Crypto::GcmDecrypt(key, nonce, aad, body, tag, bundle->mPayload))
        return Refuse(label, "authentication failed (altered, truncated or another key)");

    // From here on the payload is authentic, but it is still checked: a packer
    // fault must never turn into a read out of bounds.
    Reader r(bundle->mPayload);
    uint32_t count = 0;
    if (!r.U32(count)) return Refuse(label, "no index");
    // Bounds the count before reserve asks for memory. With 50 bytes left, at most 50 / 20 = 2
    // entries can fit, so a count of 3 is refused.
    if (count > kMaxEntries || count > r.Left() / kMinEntrySize)
        return Refuse(label, "absurd entry count " + std::to_string(count));
    bundle->mEntries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Entry e;
        uint16_t nameLength = 0;
        uint8_t type = 0;
        if (!r.U16(nameLength) || nameLength == 0 || !r.Text(nameLength, e.name) || !r.U8(type) || !r.U64(e.offset) ||
            !r.U64(e.size))
            return Refuse(label, "index entry " + std::to_string(i) + " is cut short or has an empty name");
        // Must come before the cast to the enum. A new AssetType needs kAssetTypeCount raised too,
        // or bundles that hold it are refused here.
        if (type >= kAssetTypeCount) return Refuse(label, "entry \"" + e.name + "\" has an unknown type");
        e.type = static_cast<AssetType>(type);
        // The map copies the name and stores the index the entry is about to get, so this has to
        // run before the push_back that moves the entry away.
        if (!bundle->mByName.emplace(e.name, bundle->mEntries.size()).second)
            return Refuse(label, "entry \"" + e.name + "\" appears twice");
        bundle->mEntries.push_back(std::move(e));
    }
    // Offsets count from here, where the index ends. That point is known only after the last name
    // has been read, which is why the ranges are checked in a second loop.
    bundle->mDataStart = r.Pos();
    const uint64_t dataSize = bundle->mPayload.size() - bundle->mDataStart;
    for (const Entry& e : bundle->mEntries) {
        // Compared by subtraction because offset + size could wrap round. With dataSize 10 and
        // offset 8, 2 bytes remain: size 2 passes and size 3 is refused. An empty entry may sit at
        // the very end.
        if (e.offset > dataSize || e.size > dataSize - e.offset)
            return Refuse(label, "entry \"" + e.name + "\" lies outside the data");
    }
    return bundle;
}

const AssetBundleFile::Entry* AssetBundleFile::Find(std::string_view name) const {
    auto it = mByName.find(std::string(name));
    return it == mByName.end() ? nullptr : &mEntries[it->second];
}

std::string_view AssetBundleFile::Bytes(const Entry& entry) const {
    // The entry must come from this same bundle, since Parse checked its range against this
    // payload only.
    return std::string_view(mPayload).substr(mDataStart + entry.offset, entry.size);
}

bool AssetBundleWriter::Add(std::string name, AssetType type, std::string bytes) {
    if (name.empty() || name.size() > 0xffff) {
        LogError("AssetBundleWriter: an asset name must be 1 to 65535 bytes long");
        return false;
    }
    if (mNames.count(name)) {
        LogError("AssetBundleWriter: asset \"" + name + "\" added twice");
        return false;
    }
    mNames.emplace(name, mItems.size());
    mItems.push_back(Item{std::move(name), type, std::move(bytes)});
    return true;
}

std::string AssetBundleWriter::Seal(std::string_view key) const {
    if (key.size() != Crypto::kGcmKeySize) {
        LogError("AssetBundleWriter: the bundle key must be 16 characters");
        return {};
    }
    size_t indexSize = 4;
    size_t dataSize = 0;
    for (const Item& item : mItems) {
        indexSize += kMinEntrySize - 1 + item.name.size();
        dataSize += item.bytes.size();
    }
    std::string payload;
    payload.reserve(indexSize + dataSize);
    PutU32(payload, static_cast<uint32_t>(mItems.size()));
    uint64_t offset = 0;
    for (const Item& item : mItems) {
        PutU16(payload, static_cast<uint16_t>(item.name.size()));
        payload += item.name;
        payload += static_cast<char>(item.type);
        PutU64(payload, offset);
        PutU64(payload, item.bytes.size());
        // Offsets are a running sum in item order, so the data loop below must append in that same
        // order. Items of 10, 0 and 5 bytes get offsets 0, 10 and 10.
        offset += item.bytes.size();
    }
    for (const Item& item : mItems) payload += item.bytes;

    std::string nonce(Crypto::kGcmNonceSize, '\0');
    // GCM loses its protection when a key and nonce pair is used twice, so without random bytes no
    // file is built.
    if (!Crypto::RandomBytes(nonce.data(), nonce.size())) {
        LogError("AssetBundleWriter: no random nonce");
        return {};
    }
    // Goes into the file unenciphered but is authenticated. Parse passes the same first 8 bytes to
    // GcmDecrypt, so both sides must cover exactly this range.
    std::string header = Header();
    std::string ciphertext;
    std::array<uint8_t, Crypto::kGcmTagSize> tag{};
    if (!Crypto::GcmEncrypt(key, nonce, header, payload, ciphertext, tag)) {
        LogError("AssetBundleWriter: enciphering failed");
        return {};
    }
    std::string file;
    file.reserve(header.size() + nonce.size() + ciphertext.size() + tag.size());
    file += header;
    file += nonce;
    file += ciphertext;
    file.append(reinterpret_cast<const char*>(tag.data()), tag.size());
    return file;
}

bool AssetBundleWriter::WriteFile(const std::filesystem::path& path, std::string_view key) const {
    std::string file = Seal(key);
    // Empty can only mean failure, which Seal has logged: even with no items a sealed file has 8 +
    // 12 + 4 + 16 = 40 bytes. Returning here leaves any file already at the path untouched.
    if (file.empty()) return false;
    return Files::WriteFileAtomic(path, file);
}

}  // namespace Engine
