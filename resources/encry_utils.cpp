/*
 * Encrypts and decrypts whole buffers, choosing the key and the IV anew on each call. For both, a
 * value set for this run comes first, then the environment variable, then the built-in default.
 * Sizes are checked before a value is accepted, so the cipher calls get a key and an IV of the
 * expected length.
 */
#include "resources/encry_utils.h"

#include <cstdlib>

#include "engine/platform/crypto.h"
#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// An empty optional means no override. The value lives in a function-local static, so it is built
// at first use.
std::optional<std::string>& KeyOverride() {
    static std::optional<std::string> key;
    return key;
}
std::optional<std::string>& IvOverride() {
    static std::optional<std::string> iv;
    return iv;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes written by `variable` as hexadecimal digits, when it is set and
// gives exactly `size` bytes.
std::optional<std::string> FromEnvironment(std::string_view variable, size_t size) {
    const char* text = std::getenv(std::string(variable).c_str());
    // An unset or empty variable falls through silently; only a malformed one is logged.
    if (!text || !*text) return std::nullopt;
    const std::string_view hex(text);
    std::string bytes;
    // The exact length check comes first, so hex[i + 1] stays in range. The digits "1f" give 1 *
    // 16 + 15 = 31.
    bool valid = hex.size() == size * 2;
    for (size_t i = 0; valid && i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        valid = high >= 0 && low >= 0;
        if (valid) bytes.push_back(static_cast<char>(high * 16 + low));
    }
    if (!valid) {
        LogUtils::LogError(std::string(variable) + " must hold " + std::to_string(size * 2) +
                           " hexadecimal digits; using the built-in value");
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::string EncryUtils::AESKey() {
    if (KeyOverride()) return *KeyOverride();
    if (auto key = FromEnvironment(kKeyVariable, Engine::Crypto::kCbcKeySize)) return *key;
    return std::string(kDefaultAESKey);
}

std::string EncryUtils::AESIV() {
    if (IvOverride()) return *IvOverride();
    if (auto iv = FromEnvironment(kIvVariable, Engine::Crypto::kCbcIvSize)) return *iv;
    return std::string(kDefaultAESIV);
}

bool EncryUtils::SetAESKey(std::optional<std::string> key) {
    // Nullopt passes this check and clears the override, which brings the environment variable or
    // the default back.
    if (key && key->size() != Engine::Crypto::kCbcKeySize) {
        LogUtils::LogError("EncryUtils: the image key must be 32 bytes; kept the one in use");
        return false;
    }
    KeyOverride() = std::move(key);
    return true;
}

bool EncryUtils::SetAESIV(std::optional<std::string> iv) {
    if (iv && iv->size() != Engine::Crypto::kCbcIvSize) {
        LogUtils::LogError("EncryUtils: the image IV must be 16 bytes; kept the one in use");
        return false;
    }
    IvOverride() = std::move(iv);
    return true;
}

std::optional<std::string> EncryUtils::AESEncrypt(std::string_view bytes) {
    std::string out;
    if (!Engine::Crypto::CbcEncrypt(AESKey(), AESIV(), bytes, out)) return std::nullopt;
    return out;
}

std::optional<std::string> EncryUtils::AESDecrypt(std::string_view bytes, std::string* error) {
    std::string out;
    // Padding adds at least one byte, so encrypted data is never empty and its length is a
    // multiple of 16: 20 bytes are refused here before the cipher runs.
    if (bytes.empty() || bytes.size() % Engine::Crypto::kCbcBlockSize != 0) {
        if (error) *error = "the data is " + std::to_string(bytes.size()) + " bytes, not whole 16-byte blocks";
        return std::nullopt;
    }
    if (!Engine::Crypto::CbcDecrypt(AESKey(), AESIV(), bytes, out)) {
        if (error) *error = "the padding is not valid (damaged data or another key)";
        return std::nullopt;
    }
    return out;
}

}  // namespace Tavol::Common
