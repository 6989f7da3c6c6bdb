/*
 * Implements authenticated AES-128-GCM, AES-256-CBC, MD5 and random bytes on top of OpenSSL's EVP
 * interface. GcmSeal and GcmOpen wrap GcmEncrypt and GcmDecrypt with a packed layout of nonce,
 * ciphertext and tag, while both CBC directions share CbcRun. The ciphers clear their output
 * first, work in a local buffer and move it out only after the final step succeeds, so a failed
 * call leaves the output empty. Contexts are made per call and no state is shared between calls.
 */
#include "engine/platform/crypto.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Engine::Crypto {
namespace {

// Lets unique_ptr free the context on each of the many early returns.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// OpenSSL takes int lengths; feed long inputs in slices that fit.
constexpr size_t kSlice = size_t(1) << 30;

// Feeds the input in slices and sums the bytes OpenSSL reports in `written`, which is where the
// caller's final step must continue. An input of 2.5 GiB goes in as 1, 1 and 0.5 GiB. A null `out`
// passes the input as additional data, which yields no output. Empty input makes no OpenSSL call
// and succeeds.
bool CipherUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, std::string_view in, size_t& written) {
    written = 0;
    while (!in.empty()) {
        size_t n = in.size() < kSlice ? in.size() : kSlice;
        int len = 0;
        if (EVP_CipherUpdate(ctx, out ? out + written : nullptr, &len, Bytes(in), static_cast<int>(n)) != 1)
            return false;
        written += static_cast<size_t>(len);
        in.remove_prefix(n);
    }
    return true;
}

bool AadUpdate(EVP_CIPHER_CTX* ctx, std::string_view aad) {
    size_t ignored = 0;
    return CipherUpdate(ctx, nullptr, aad, ignored);
}

}  // namespace

bool GcmEncrypt(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view plaintext,
                std::string& ciphertext, std::array<uint8_t, kGcmTagSize>& tag) {
    // Cleared before the size checks, so a refused key or nonce leaves no old result behind.
    ciphertext.clear();
    if (key.size() != kGcmKeySize || nonce.size() != kGcmNonceSize) return false;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    // Set up in three steps because the nonce length has to be fixed after the cipher is chosen
    // and before the nonce itself is loaded.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kGcmNonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) != 1)
        return false;
    // GCM takes the additional data before any of the text; it is covered by the tag but not
    // encrypted.
    if (!AadUpdate(ctx.get(), aad)) return false;
    // GCM adds no padding, so the ciphertext is exactly as long as the plaintext.
    std::string out(plaintext.size(), '\0');
    size_t written = 0;
    if (!CipherUpdate(ctx.get(), Bytes(out), plaintext, written)) return false;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + written, &tail) != 1) return false;
    // The tag exists only once the final step has run.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGcmTagSize), tag.data()) != 1)
        return false;
    ciphertext = std::move(out);
    return true;
}

bool GcmDecrypt(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view ciphertext,
                std::string_view tag, std::string& plaintext) {
    plaintext.clear();
    // The tag length is checked here because the copy loop below reads exactly kGcmTagSize bytes
    // from it.
    if (key.size() != kGcmKeySize || nonce.size() != kGcmNonceSize || tag.size() != kGcmTagSize) return false;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kGcmNonceSize), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) != 1)
        return false;
    if (!AadUpdate(ctx.get(), aad)) return false;
    std::string out(ciphertext.size(), '\0');
    size_t written = 0;
    // This already yields plaintext, but nothing has vouched for it yet, so it stays in the local
    // buffer until the tag has been compared.
    if (!CipherUpdate(ctx.get(), Bytes(out), ciphertext, written)) return false;
    // Copied because the ctrl call takes a non-const pointer while the tag is a read-only view.
    std::array<uint8_t, kGcmTagSize> expected{};
    for (size_t i = 0; i < kGcmTagSize; ++i) expected[i] = static_cast<uint8_t>(tag[i]);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGcmTagSize), expected.data()) != 1)
        return false;
    int tail = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + written, &tail) != 1) return false;  // tag mismatch
    plaintext = std::move(out);
    return true;
}

// Draws a fresh random nonce for each message, since a GCM nonce must not repeat under one key.
// Failure returns an empty string, which cannot be confused with success: even an empty plaintext
// seals to a nonce plus a tag.
std::string GcmSeal(std::string_view key, std::string_view plaintext, std::string_view aad) {
    std::string nonce(kGcmNonceSize, '\0');
    if (!RandomBytes(nonce.data(), nonce.size())) return {};
    std::string ciphertext;
    std::array<uint8_t, kGcmTagSize> tag{};
    if (!GcmEncrypt(key, nonce, aad, plaintext, ciphertext, tag)) return {};
    std::string sealed;
    sealed.reserve(kGcmNonceSize + ciphertext.size() + kGcmTagSize);
    sealed += nonce;
    sealed += ciphertext;
    sealed.append(reinterpret_cast<const char*>(tag.data()), tag.size());
    return sealed;
}

bool GcmOpen(std::string_view key, std::string_view sealed, std::string& plaintext, std::string_view aad) {
    plaintext.clear();
    // Keeps the unsigned subtraction below from wrapping. A message of exactly this length is
    // allowed and has an empty body.
    if (sealed.size() < kGcmNonceSize + kGcmTagSize) return false;
    std::string_view nonce = sealed.substr(0, kGcmNonceSize);
    // What remains between nonce and tag: if those took 12 and 16 bytes, a 40-byte message would
    // have a 12-byte body.
    std::string_view body = sealed.substr(kGcmNonceSize, sealed.size() - kGcmNonceSize - kGcmTagSize);
    std::string_view tag = sealed.substr(sealed.size() - kGcmTagSize);
    return GcmDecrypt(key, nonce, aad, body, tag, plaintext);
}

namespace {

bool CbcRun(bool encrypt, std::string_view key, std::string_view iv, std::string_view in, std::string& result) {
    result.clear();
    if (key.size() != kCbcKeySize || iv.size() != kCbcIvSize) return false;
    // Padding adds at least one byte, so valid ciphertext is never empty and is always whole
    // blocks.
    if (!encrypt && (in.empty() || in.size() % kCbcBlockSize != 0)) return false;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7
    // One spare block for the padding. With AES's 16-byte blocks, 16 bytes of plaintext become 32,
    // and so do 20.
    std::string out(in.size() + kCbcBlockSize, '\0');
    size_t written = 0;
    if (!CipherUpdate(ctx.get(), Bytes(out), in, written)) return false;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), Bytes(out) + written, &tail) != 1) return false;  // bad padding
    // Trims to what was really written. Decrypting 32 bytes that hold 20 writes 16 in the update,
    // which keeps back the last block, and 4 in the final step.
    out.resize(written + static_cast<size_t>(tail));
    result = std::move(out);
    return true;
}

}  // namespace

bool CbcEncrypt(std::string_view key, std::string_view iv, std::string_view plaintext, std::string& ciphertext) {
    return CbcRun(true, key, iv, plaintext, ciphertext);
}

bool CbcDecrypt(std::string_view key, std::string_view iv, std::string_view ciphertext, std::string& plaintext) {
    return CbcRun(false, key, iv, ciphertext, plaintext);
}

// Slicing does not alter the digest. If the context cannot be made or initialised, the result is
// the zero-filled array.
std::array<uint8_t, 16> Md5(std::string_view data) {
    std::array<uint8_t, 16> digest{};
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return digest;
    bool ok = EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    std::string_view rest = data;
    while (ok && !rest.empty()) {
        size_t n = rest.size() < kSlice ? rest.size() : kSlice;
        ok = EVP_DigestUpdate(ctx, rest.data(), n) == 1;
        rest.remove_prefix(n);
    }
    if (ok) EVP_DigestFinal_ex(ctx, digest.data(), &len);
    EVP_MD_CTX_free(ctx);
    return digest;
}

std::string Md5Hex(std::string_view data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::array<uint8_t, 16> digest = Md5(data);
    std::string hex;
    hex.reserve(32);
    for (uint8_t b : digest) {
        // High half first: 0x3f gives "3" and then "f".
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0f];
    }
    return hex;
}

// RAND_bytes takes an int count, so larger requests are split. A size of 0 succeeds without
// touching `out`; on failure the buffer may be partly filled and must not be used.
bool RandomBytes(void* out, size_t size) {
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        size_t n = size < static_cast<size_t>(INT_MAX) ? size : static_cast<size_t>(INT_MAX);
        if (RAND_bytes(p, static_cast<int>(n)) != 1) return false;
        p += n;
        size -= n;
    }
    return true;
}

}  // namespace Engine::Crypto
