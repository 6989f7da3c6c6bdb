#pragma once
// The game's cryptography, on OpenSSL's libcrypto (the only file that touches
// it): AES-128-GCM for the asset bundles, AES-256-CBC with PKCS#7 padding for
// the remote image cache, MD5 digests for file names and player groups, and
// random bytes. Nothing here throws: a failure gives false or an empty result.
// Keys and plaintexts are never logged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Crypto {

inline constexpr size_t kGcmKeySize = 16;
inline constexpr size_t kGcmNonceSize = 12;
inline constexpr size_t kGcmTagSize = 16;
inline constexpr size_t kCbcKeySize = 32;
inline constexpr size_t kCbcIvSize = 16;
inline constexpr size_t kCbcBlockSize = 16;

// --- AES-128-GCM -------------------------------------------------------------
// Enciphers `plaintext` under a 16-byte key and a 12-byte nonce, authenticating
// `aad` as well. Writes ciphertext (same length as the plaintext) and tag.
bool GcmEncrypt(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view plaintext,
                std::string& ciphertext, std::array<uint8_t, kGcmTagSize>& tag);
// Deciphers and checks the tag. False (and `plaintext` cleared) when the key or
// nonce has the wrong size or anything of ciphertext, tag, nonce or aad was altered.
bool GcmDecrypt(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view ciphertext,
                std::string_view tag, std::string& plaintext);

// Sealed form: random nonce, ciphertext, tag, one after another.
// Empty on failure (a sealed text is never empty: it is at least 28 bytes).
std::string GcmSeal(std::string_view key, std::string_view plaintext, std::string_view aad = {});
// Opens GcmSeal's output. False for a short, altered or wrongly keyed input.
bool GcmOpen(std::string_view key, std::string_view sealed, std::string& plaintext, std::string_view aad = {});

// --- AES-256-CBC with PKCS#7 padding ----------------------------------------
// 32-byte key, 16-byte IV. The output is the input padded up to the next whole
// block (an empty input gives one block of padding).
bool CbcEncrypt(std::string_view key, std::string_view iv, std::string_view plaintext, std::string& ciphertext);
// False when the key or IV has the wrong size, the length is not whole blocks
// or the padding is not valid.
bool CbcDecrypt(std::string_view key, std::string_view iv, std::string_view ciphertext, std::string& plaintext);

// --- Digests and randomness --------------------------------------------------
std::array<uint8_t, 16> Md5(std::string_view data);
// 32 lower-case hexadecimal digits, two per byte in digest order.
std::string Md5Hex(std::string_view data);
// Fills the buffer from the system's secure generator. False when it cannot.
bool RandomBytes(void* out, size_t size);

}  // namespace Engine::Crypto
