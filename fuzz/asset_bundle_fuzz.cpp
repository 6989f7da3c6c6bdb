// A bundle file as the bundle loader opens a downloaded copy: the header and
// its authentication, the index, every entry's bytes, and what the game reads
// out of them (the manifest's bundle list, templates, the second manager's
// description files).
//
// A bundle is enciphered and authenticated, so bytes mutated at random almost
// never open. The custom mutator below opens an input that is a valid bundle,
// mutates the deciphered index and data, and seals them again under the same
// key and nonce: the reader then sees authentic files with damaged contents.
// One mutation in eight works on the raw file instead, for the checks before
// the contents.
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/crypto.h"
#include "engine/scene/prefab.h"
#include "fuzz/fuzz_support.h"
#include "resources/asset_bundle_infos.h"
#include "resources/assets_path_mapping.h"
#include "resources/bundle_manifest.h"

namespace {

constexpr std::string_view kKey = TAVOL_BUNDLE_KEY;
constexpr size_t kHeader = Engine::AssetBundleFile::kHeaderSize;
constexpr size_t kBodyStart = kHeader + Engine::Crypto::kGcmNonceSize;
constexpr size_t kOverhead = kBodyStart + Engine::Crypto::kGcmTagSize;

bool Open(std::string_view file, std::string& payload) {
    if (file.size() < kOverhead) return false;
    return Engine::Crypto::GcmDecrypt(kKey, file.substr(kHeader, Engine::Crypto::kGcmNonceSize), file.substr(0, kHeader),
                                      file.substr(kBodyStart, file.size() - kOverhead),
                                      file.substr(file.size() - Engine::Crypto::kGcmTagSize), payload);
}

std::string Seal(std::string_view header, std::string_view nonce, std::string_view payload) {
    std::string body;
    std::array<uint8_t, Engine::Crypto::kGcmTagSize> tag{};
    if (!Engine::Crypto::GcmEncrypt(kKey, nonce, header, payload, body, tag)) return {};
    std::string file(header);
    file += nonce;
    file += body;
    file.append(reinterpret_cast<const char*>(tag.data()), tag.size());
    return file;
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    const std::string_view file = FuzzSupport::Text(data, size);
    std::string payload;
    if (seed % 8 != 0 && maxSize > kOverhead && Open(file, payload)) {
        const size_t capacity = maxSize - kOverhead;
        if (payload.size() > capacity) payload.resize(capacity);
        const size_t used = payload.size();
        payload.resize(capacity);
        payload.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(payload.data()), used, capacity));
        const std::string sealed = Seal(file.substr(0, kHeader), file.substr(kHeader, Engine::Crypto::kGcmNonceSize), payload);
        if (!sealed.empty() && sealed.size() <= maxSize) {
            std::memcpy(data, sealed.data(), sealed.size());
            return sealed.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace AB = Tavol::Framework::AssetBundles;
    std::unique_ptr<Engine::AssetBundleFile> bundle =
        Engine::AssetBundleFile::Parse(FuzzSupport::Text(data, size), kKey, "fuzz.ab");
    if (!bundle) return 0;
    for (const Engine::AssetBundleFile::Entry& entry : bundle->Entries()) {
        const std::string_view bytes = bundle->Bytes(entry);
        if (entry.name == "AssetBundleManifest") {
            std::string why;
            AB::ReadBundleManifest(bytes, why);
        } else if (entry.type == Engine::AssetType::Template) {
            Engine::Prefab::Parse(bytes, entry.name);
        } else if (entry.type == Engine::AssetType::Text) {
            AB::AssetBundleInfos infos;
            infos.Initialize(bytes);
            AB::AssetsPathMapping mapping;
            mapping.Initialize(bytes);
        }
    }
    return 0;
}
