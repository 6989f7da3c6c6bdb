/*
 * Checks the MD5, AES-GCM and AES-CBC helpers against known outputs, by round trips and with input
 * they must refuse. FromHex and ToHex turn the written vectors into bytes and back. Refusal shows
 * in the result: GcmSeal returns an empty string, the other cipher calls return false. Several
 * tests put old text in the output first, to show that it is replaced or cleared.
 */
#include "engine/platform/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine::Crypto;

// Reads two digits at a time. An odd last digit is dropped, and a pair that doesn't start with a
// hex digit makes std::stoi throw.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned on purpose: where char is signed, a byte above 0x7f would shift to a negative
    // index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const std::string kGcmKey = "q8m3t6w1z4k9c2v7";

TEST(Md5Test, KnownDigestsInLowerCaseHex) {
    struct Case {
        std::string input;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // e acute as UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.input), c.hex) << c.input;
        // The raw digest is copied into a string within the same expression, so a temporary
        // returned by Md5 is still alive when its data is read.
        EXPECT_EQ(ToHex(std::string(reinterpret_cast<const char*>(Md5(c.input).data()), 16)), c.hex);
    }
}

TEST(GcmTest, MatchesTheStandardTestVector) {
    // All-zero key, nonce and 16-byte plaintext.
    std::string ciphertext;
    std::array<uint8_t, kGcmTagSize> tag{};
    // GcmEncrypt takes the nonce from the caller, which makes its output repeatable and comparable
    // with a vector. GcmSeal picks its own.
    ASSERT_TRUE(GcmEncrypt(std::string(16, '\0'), std::string(12, '\0'), {}, std::string(16, '\0'), ciphertext, tag));
    EXPECT_EQ(ToHex(ciphertext), "0388dace60b6a392f328c2b971b2fe78");
    EXPECT_EQ(ToHex(std::string(reinterpret_cast<const char*>(tag.data()), tag.size())),
              "ab6e47d42cec13bdf53a67b21257bddf");
}

TEST(GcmTest, SealOpensAgainWithAFreshNonceEachTime) {
    // Lengths on both sides of the 16-byte block. GCM adds no padding, so 15 bytes of text seal to
    // 12 + 15 + 16 = 43.
    for (size_t length : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(1000)}) {
        std::string plain(length, 'x');
        std::string sealed = GcmSeal(kGcmKey, plain, "head");
        ASSERT_EQ(sealed.size(), kGcmNonceSize + length + kGcmTagSize);
        std::string opened = "stale";
        ASSERT_TRUE(GcmOpen(kGcmKey, sealed, opened, "head")) << length;
        EXPECT_EQ(opened, plain);
    }
    EXPECT_NE(GcmSeal(kGcmKey, "same").substr(0, kGcmNonceSize), GcmSeal(kGcmKey, "same").substr(0, kGcmNonceSize));
}

TEST(GcmTest, AnyAlteredByteOrWrongKeyIsRefused) {
    const std::string sealed = GcmSeal(kGcmKey, "a secret level file", "head");
    ASSERT_FALSE(sealed.empty());
    // One byte in the nonce, the ciphertext and the tag.
    for (size_t at : {size_t(0), kGcmNonceSize + 3, sealed.size() - 1}) {
        std::string altered = sealed;
        altered[at] ^= 0x01;
        // Failure must also empty the output, so a caller that ignores the result is not left with
        // old text.
        std::string out = "stale";
        EXPECT_FALSE(GcmOpen(kGcmKey, altered, out, "head")) << at;
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    EXPECT_FALSE(GcmOpen(kGcmKey, sealed, out, "HEAD"));              // other authenticated data
    EXPECT_FALSE(GcmOpen("q8m3t6w1z4k9c2v8", sealed, out, "head"));  // other key
    // Nonce and tag take 28 bytes together, so 27 can't hold even an empty message.
    EXPECT_FALSE(GcmOpen(kGcmKey, sealed.substr(0, 27), out, "head"));  // shorter than nonce + tag
    EXPECT_FALSE(GcmOpen("short", sealed, out, "head"));
    EXPECT_TRUE(GcmSeal("not sixteen bytes long", "x").empty());
}

TEST(CbcTest, Pkcs7PaddingRoundTripsAndMatchesKnownCiphertext) {
    const std::string key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const std::string iv = FromHex("0f0e0d0c0b0a09080706050403020100");
    struct Case {
        size_t length;
        std::string hex;  // openssl enc -aes-256-cbc of that many 'a'
    };
    // Padding is always added: no text gives one whole block of it, 15 bytes get a single pad
    // byte, and 16 bytes get a whole second block. The results for 16 and 17 share their first
    // half because the first block of text, the key and the IV are the same.
    const std::vector<Case> cases = {
        {0, "daf015b15d25544a9510b84fb6d94efd"},
        {15, "86d99e98c8b7d52119aaca25d9af6df3"},
        {16, "c6f92027eb02d69023032b6b0ec892fcab7093084cc8b19ad64948505a29153f"},
        {17, "c6f92027eb02d69023032b6b0ec892fcd20133ef9a7bf8cb72cf2c3583c8b535"},
    };
    for (const Case& c : cases) {
        std::string plain(c.length, 'a');
        std::string cipher;
        ASSERT_TRUE(CbcEncrypt(key, iv, plain, cipher));
        EXPECT_EQ(ToHex(cipher), c.hex) << c.length;
        std::string back = "stale";
        ASSERT_TRUE(CbcDecrypt(key, iv, cipher, back));
        EXPECT_EQ(back, plain);
    }
}

TEST(CbcTest, BadInputIsRefusedNotThrown) {
    const std::string key(32, 'k');
    const std::string iv(16, 'i');
    std::string cipher;
    ASSERT_TRUE(CbcEncrypt(key, iv, "some image bytes", cipher));
    std::string out = "stale";
    EXPECT_FALSE(CbcDecrypt(key, iv, cipher.substr(0, cipher.size() - 1), out));  // not whole blocks
    EXPECT_TRUE(out.empty());
    // Even empty text enciphers to one block, so no ciphertext at all can't be valid.
    EXPECT_FALSE(CbcDecrypt(key, iv, "", out));
    // CBC carries no tag. With another key the last byte may happen to look like valid padding, so
    // decryption can return true; the check asks only that the original text doesn't come out.
    EXPECT_FALSE(CbcDecrypt(std::string(32, 'x'), iv, cipher, out) && out == "some image bytes");  // other key
    EXPECT_FALSE(CbcEncrypt(std::string(16, 'k'), iv, "x", out));  // a 128-bit key is not this cipher
    EXPECT_FALSE(CbcEncrypt(key, std::string(8, 'i'), "x", out));
    // The first block of sixteen zero bytes deciphers to a zero padding byte: refused.
    std::string zeros;
    ASSERT_TRUE(CbcEncrypt(key, iv, std::string(16, '\0'), zeros));
    std::string plainBlock;
    EXPECT_FALSE(CbcDecrypt(key, iv, zeros.substr(0, 16), plainBlock));
}

}  // namespace
