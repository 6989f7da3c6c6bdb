/*
 * Drives the bundle format from both ends: what AssetBundleWriter seals must come back through
 * AssetBundleFile::Parse, while damaged or inconsistent bytes must give a null bundle.
 * SampleBundle takes the writer's own path. Payload, Entry and Le lay out an index by hand, and
 * SealPayload enciphers it under the shared key, so Parse gets past the tag and has to judge the
 * index itself. Further tests cover what the writer refuses and how a path's extension picks its
 * type.
 */
#include "engine/platform/asset_bundle_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/crypto.h"

namespace {

using Engine::AssetBundleFile;
using Engine::AssetBundleWriter;
using Engine::AssetType;

const std::string kKey = "q8m3t6w1z4k9c2v7";

// Three entries cover plain text, binary content and no content at all. Sealing draws a new nonce,
// so two calls give different bytes and a test that compares or cuts a file must keep one copy.
std::string SampleBundle() {
    AssetBundleWriter writer;
    EXPECT_TRUE(writer.Add("common/text/hello.txt", AssetType::Text, "hello bundle"));
    // The explicit length matters: the content starts with a zero byte, and a string built from
    // the bare literal would be empty.
    EXPECT_TRUE(writer.Add("truckAsset/truck_1/font.asset", AssetType::Font, std::string("\0\1\2\3", 4)));
    EXPECT_TRUE(writer.Add("common/empty.bytes", AssetType::Text, ""));
    return writer.Seal(kKey);
}

// Enciphers a hand-made payload the way the writer does, so the reader's index
// checks can be reached past the authentication.
std::string SealPayload(const std::string& payload) {
    // Four bytes of magic, then the number 1 in four bytes, lowest first. The length is given
    // because the literal holds zero bytes. The header stays readable in the file but is passed as
    // authenticated data, so the tag covers it too.
    std::string header("TVAB\x01\x00\x00\x00", 8);
    std::string nonce(12, '\x07');
    std::string ciphertext;
    std::array<uint8_t, 16> tag{};
    EXPECT_TRUE(Engine::Crypto::GcmEncrypt(kKey, nonce, header, payload, ciphertext, tag));
    // Layout: 8 bytes of header, 12 of nonce, the ciphertext, 16 of tag. An empty payload
    // therefore makes a file of 36 bytes.
    return header + nonce + ciphertext + std::string(reinterpret_cast<const char*>(tag.data()), tag.size());
}

// Appends the low bytes of v, lowest first: 0x0102 in 2 bytes becomes 02 01. Higher bytes are
// dropped silently, and bytes must not exceed 8, since shifting a 64-bit value by 64 is undefined.
void Le(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// One index record: 2-byte name length, the name, a type byte, then 8-byte offset and size. A
// one-letter name gives 20 bytes. Nothing is checked here, so a test can write values that the
// writer would not.
std::string Entry(const std::string& name, uint8_t type, uint64_t offset, uint64_t size) {
    std::string e;
    Le(e, name.size(), 2);
    e += name;
    e += static_cast<char>(type);
    Le(e, offset, 8);
    Le(e, size, 8);
    return e;
}

// The count is passed apart from the entries so that the two can disagree.
std::string Payload(uint32_t count, const std::vector<std::string>& entries, const std::string& data) {
    std::string p;
    Le(p, count, 4);
    for (const std::string& e : entries) p += e;
    return p + data;
}

TEST(AssetBundleFileTest, ReadsBackWhatWasPackedWithNamesAsGiven) {
    std::string file = SampleBundle();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.substr(0, 4), "TVAB");
    auto bundle = AssetBundleFile::Parse(file, kKey, "sample");
    ASSERT_TRUE(bundle);
    ASSERT_EQ(bundle->Entries().size(), 3u);
    const auto* hello = bundle->Find("common/text/hello.txt");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->type, AssetType::Text);
    EXPECT_EQ(bundle->Bytes(*hello), "hello bundle");
    const auto* font = bundle->Find("truckAsset/truck_1/font.asset");
    ASSERT_TRUE(font);
    EXPECT_EQ(bundle->Bytes(*font), std::string("\0\1\2\3", 4));
    ASSERT_TRUE(bundle->Find("common/empty.bytes"));
    EXPECT_EQ(bundle->Bytes(*bundle->Find("common/empty.bytes")), "");
    EXPECT_EQ(bundle->Find("truckasset/truck_1/font.asset"), nullptr);  // case is kept
    EXPECT_EQ(bundle->Find("common/text/hello"), nullptr);
}

TEST(AssetBundleFileTest, TwoSealsOfTheSameContentDifferInTheirNonce) {
    // Bytes 8 to 19 are the nonce, straight after the header.
    EXPECT_NE(SampleBundle().substr(8, 12), SampleBundle().substr(8, 12));
}

TEST(AssetBundleFileTest, TruncatedOrAlteredFilesAreRefused) {
    const std::string file = SampleBundle();
    // The fixed lengths stop at nothing, after the magic, after the header, and one byte short of
    // the 36 that even an empty payload needs. The last two leave enough bytes to look like a
    // file, so there the tag has to fail.
    for (size_t length : {size_t(0), size_t(4), size_t(8), size_t(35), file.size() / 2, file.size() - 1}) {
        EXPECT_FALSE(AssetBundleFile::Parse(file.substr(0, length), kKey, "cut")) << "length " << length;
    }
    struct Flip {
        const char* where;
        size_t at;
    };
    // The header ends at byte 8 and the nonce at byte 20, so offset 30 falls in the ciphertext.
    const std::vector<Flip> flips = {
        {"magic", 0}, {"version", 4}, {"nonce", 10}, {"ciphertext", 30}, {"tag", file.size() - 1},
    };
    for (const Flip& f : flips) {
        std::string altered = file;
        altered[f.at] ^= 0x20;
        EXPECT_FALSE(AssetBundleFile::Parse(altered, kKey, "flip")) << f.where;
    }
    // Differs from the right key in its last character only, so the length is valid and the
    // refusal has to come from the tag.
    EXPECT_FALSE(AssetBundleFile::Parse(file, "q8m3t6w1z4k9c2v0", "wrong key"));
    EXPECT_FALSE(AssetBundleFile::Parse(file, "", "no key"));
}

TEST(AssetBundleFileTest, AuthenticButInconsistentIndexIsRefused) {
    struct Case {
        const char* what;
        std::string payload;
        bool accepted;
    };
    const std::string data = "abcdef";
    // Offsets count from the start of the data, which is 6 bytes long here. Offset 6 with size 0
    // touches the end and is accepted; 7 is past it, and 4 + 3 = 7 is too. In the wrapping case 2
    // + UINT64_MAX comes to 1 in 64 bits, which a plain sum would take as inside the data. The
    // last case announces a 16-byte name and supplies 3 bytes.
    const std::vector<Case> cases = {
        {"well formed", Payload(2, {Entry("a", 1, 0, 3), Entry("b", 0, 3, 3)}, data), true},
        {"empty bundle", Payload(0, {}, ""), true},
        {"zero-size entry at the very end", Payload(1, {Entry("a", 1, 6, 0)}, data), true},
        {"no index at all", std::string("\x01\x00", 2), false},
        {"count beyond the payload", Payload(3, {Entry("a", 1, 0, 3), Entry("b", 0, 3, 3)}, data), false},
        {"absurd count", Payload(0xffffffffu, {Entry("a", 1, 0, 3)}, data), false},
        {"duplicate name", Payload(2, {Entry("a", 1, 0, 3), Entry("a", 1, 3, 3)}, data), false},
        {"empty name", Payload(1, {Entry("", 1, 0, 3) + "xxxx"}, data), false},
        {"unknown type", Payload(1, {Entry("a", 99, 0, 3)}, data), false},
        {"offset past the data", Payload(1, {Entry("a", 1, 7, 0)}, data), false},
        {"size past the data", Payload(1, {Entry("a", 1, 4, 3)}, data), false},
        {"offset plus size wraps around", Payload(1, {Entry("a", 1, 2, UINT64_MAX)}, data), false},
        {"name cut short", Payload(1, {std::string("\x10\x00", 2) + "abc"}, ""), false},
    };
    for (const Case& c : cases) {
        auto bundle = AssetBundleFile::Parse(SealPayload(c.payload), kKey, c.what);
        EXPECT_EQ(bundle != nullptr, c.accepted) << c.what;
    }
    auto ok = AssetBundleFile::Parse(SealPayload(cases[0].payload), kKey, "ok");
    ASSERT_TRUE(ok);
    // Entry "b" starts at 3 and is 3 long, which picks "def" out of "abcdef".
    EXPECT_EQ(ok->Bytes(*ok->Find("b")), "def");
}

TEST(AssetBundleFileTest, WriterRefusesNamesTheReaderWouldRefuse) {
    AssetBundleWriter writer;
    EXPECT_TRUE(writer.Add("x", AssetType::Bytes, "1"));
    EXPECT_FALSE(writer.Add("x", AssetType::Bytes, "2"));
    EXPECT_FALSE(writer.Add("", AssetType::Bytes, "3"));
    // The name length is stored in two bytes, so 65535 is the longest that fits; 70000 would be
    // cut to 4464.
    EXPECT_FALSE(writer.Add(std::string(70000, 'n'), AssetType::Bytes, "4"));
    EXPECT_EQ(writer.Count(), 1u);
    // Seal reports an unusable key by returning an empty string.
    EXPECT_TRUE(writer.Seal("short").empty());
}

TEST(AssetBundleFileTest, TypesFollowTheExtensionWhateverItsCase) {
    struct Case {
        const char* path;
        AssetType type;
    };
    // An upper-case extension counts like a lower-case one. A dot in a folder name is no
    // extension, and a path without one falls back to Bytes.
    const std::vector<Case> cases = {
        {"common/prefab/prefab_hall_panel.prefab", AssetType::Template},
        {"common/sound/coin.mp3", AssetType::Sound},
        {"truckAsset/truck_1/sound/horn.WAV", AssetType::Sound},
        {"board/texture/a.png", AssetType::Texture},
        {"truckAsset/truck_1/story.json", AssetType::Text},
        {"truckAsset/truck_1/font.asset", AssetType::Font},
        {"font/PoetsenOne-Regular SDF Outline 15 Black Out.mat", AssetType::Material},
        {"truck_house/Preb/envRoot", AssetType::Bytes},
        {"folder.png/noext", AssetType::Bytes},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::AssetTypeForPath(c.path), c.type) << c.path;
}

}  // namespace
