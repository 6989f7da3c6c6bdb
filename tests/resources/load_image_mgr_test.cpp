// The remote image cache against a real HTTP server on loopback: what is
// downloaded, what is written (enciphered, named by the URL's MD5), what is
// served from memory and disk without a request, and how damaged files,
// unreachable servers and oversized images are turned away.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"
#include "engine/anim/routine.h"
#include "engine/platform/asset_bundle_file.h"
#include "resources/encry_utils.h"
#include "resources/load_asset_bundle.h"
#include "resources/load_image_mgr.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_http.h"

namespace {

namespace fs = std::filesystem;
using Tavol::Common::EncryUtils;
using Tavol::Common::LoadImageMgr;
using Tavol::Testing::LoopbackHttpServer;

// Gives the same pixels for the same arguments, so a decoded image can be compared byte by byte.
// With seed 11 the first bytes are 11, 48 and 85; the fourth would be 122, but the second loop
// sets every fourth byte to 255, making the picture opaque.
Engine::Bitmap Picture(int w, int h, uint8_t seed) {
    Engine::Bitmap b(w, h);
    for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint8_t>((i * 37 + seed) & 0xff);
    for (size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
    return b;
}

// Uses the key and IV in force at the time of the call. A failure is reported with EXPECT because
// ASSERT can only be used in functions that return void.
std::string Enciphered(std::string_view plain) {
    std::string out;
    EXPECT_TRUE(Engine::Crypto::CbcEncrypt(EncryUtils::AESKey(), EncryUtils::AESIV(), plain, out));
    return out;
}

// calls tells two failures apart: 0 means loadEnd never ran, while 1 with a null texture means it
// ran to report that there is no image.
struct Outcome {
    int calls = 0;
    LoadImageMgr::TexturePtr texture;
    int index = 0;
    std::vector<float> progress;
};

class LoadImageMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        // The body is copied into the handler, which goes on answering long after SetUp has
        // returned. Each answer raises hits, which is how the tests prove that a load made no
        // request.
        auto serve = [this](const char* path, std::string body) {
            server.Server().Get(path, [this, body](const httplib::Request&, httplib::Response& res) {
                ++hits;
                res.set_content(body, "image/png");
            });
        };
        serve("/car.png", Engine::EncodePng(red));
        serve("/Car.png", Engine::EncodePng(blue));
        serve("/big.png", Engine::EncodePng(Picture(64, 40, 3)));
        serve("/photo_encry.png", Enciphered(Engine::EncodePng(blue)));
        // 48 bytes are three whole 16-byte blocks, so the length is acceptable and the refusal has
        // to come from what the deciphering yields.
        serve("/bad_encry.png", std::string(48, 'x'));
        serve("/notapicture.png", "<html>not found</html>");
        // The handler blocks on a server thread until the test calls Release, and it does not
        // count towards hits.
        server.Server().Get("/stall.png", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitForRelease();
            res.set_content(Engine::EncodePng(red), "image/png");
        });
        // A real PNG whose header claims 10000 x 10000 pixels (400 MB to decode).
        std::string hostile = Engine::EncodePng(Picture(1, 1, 0));
        const unsigned char side[4] = {0x00, 0x00, 0x27, 0x10};
        // PNG stores the width at byte 16 and the height at byte 20, each as four bytes with the
        // highest first, so 0x2710 is written into both and reads as 10000.
        for (int i = 0; i < 4; ++i) hostile[16 + i] = hostile[20 + i] = static_cast<char>(side[i]);
        serve("/hostile.png", hostile);
        LoadImageMgr::SetInstance(mgr);
    }
    // The instance, the keys and the limits are static and outlive the fixture. Without this reset
    // a later test would inherit, say, the 32 pixel limit or a replaced key and fail for no
    // visible reason.
    void TearDown() override {
        LoadImageMgr::SetInstance(nullptr);
        EncryUtils::SetAESKey(std::nullopt);
        EncryUtils::SetAESIV(std::nullopt);
        LoadImageMgr::SetMaxImageSide(LoadImageMgr::kDefaultMaxImageSide);
        LoadImageMgr::SetMaxDownloadBytes(LoadImageMgr::kDefaultMaxDownloadBytes);
    }

    // Runs one LoadImageIE to its end and records what loadEnd got.
    Outcome Load(LoadImageMgr& cache, const std::string& url, int index = 7) {
        // Held by shared_ptr and copied into both callbacks, so they still have somewhere to write
        // if the pumping gives up while the routine is alive.
        auto outcome = std::make_shared<Outcome>();
        Engine::RoutineHandle routine = Engine::StartRoutine(cache.LoadImageIE(
            url,
            [outcome](LoadImageMgr::TexturePtr texture, int i) {
                ++outcome->calls;
                outcome->texture = std::move(texture);
                outcome->index = i;
            },
            [outcome](float p, int) { outcome->progress.push_back(p); }, index));
        // The routine advances with the frames and the download with the HTTP client, so both have
        // to be driven until the routine ends. Giving up earlier fails here and prints the URL.
        EXPECT_TRUE(Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(),
                                              [&] { return !Engine::IsRoutineRunning(routine); }))
            << url;
        return *outcome;
    }

    // Works out the expected name on its own instead of asking the cache, so a change of folder,
    // digest or suffix makes tests fail. The digest covers the whole URL, including any query.
    fs::path CacheFile(const std::string& url, std::string_view suffix = LoadImageMgr::kEncrySuffix) {
        return h.DataDir() / "Local" / "Images" / (Engine::Crypto::Md5Hex(url) + std::string(suffix));
    }

    Tavol::Testing::Harness h;
    // Atomic because handlers add to it on server threads while the test reads it.
    std::atomic<int> hits{0};
    std::shared_ptr<LoadImageMgr> mgr = std::make_shared<LoadImageMgr>();
    // The two pictures differ in size as well as in pixels, so one served in place of the other
    // cannot pass the comparison.
    Engine::Bitmap red = Picture(5, 3, 11);
    Engine::Bitmap blue = Picture(4, 6, 99);
    // Last, so it stops first: its handler threads read the members above.
    LoopbackHttpServer server;
};

TEST_F(LoadImageMgrTest, FirstRequestDownloadsAndWritesTheEncipheredFileNamedByTheUrlDigest) {
    const std::string url = server.Url("/car.png");
    const Outcome got = Load(*mgr, url);
    ASSERT_EQ(got.calls, 1);
    ASSERT_TRUE(got.texture);
    EXPECT_EQ(got.index, 7);
    EXPECT_EQ(got.texture->Pixels().pixels, red.pixels);
    EXPECT_EQ(got.texture->Filter(), Engine::TextureFilter::Linear);
    ASSERT_FALSE(got.progress.empty());
    EXPECT_EQ(got.progress.back(), 1.0f);
    EXPECT_EQ(hits, 1);

    const fs::path file = CacheFile(url);
    ASSERT_TRUE(fs::exists(file)) << file;
    // An MD5 digest is 32 hex digits and the suffix has 10 characters, so the file name has 42.
    EXPECT_EQ(file.filename().string().size(), 32 + std::string("_encry.png").size());
    EXPECT_FALSE(fs::exists(CacheFile(url, ".png")));
    const std::string stored = Engine::Files::ReadFile(file).value_or("");
    EXPECT_NE(stored.substr(0, 4), "\x89PNG");  // no readable picture on disk
    std::string plain;
    // Deciphers with the default constants directly and not through AESKey(), which ties the
    // stored format to those values: files from earlier runs stay readable only while they are
    // unchanged.
    ASSERT_TRUE(Engine::Crypto::CbcDecrypt(EncryUtils::kDefaultAESKey, EncryUtils::kDefaultAESIV, stored, plain));
    const auto decoded = Engine::DecodeImage(plain);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, red.pixels);
}

TEST_F(LoadImageMgrTest, LaterRequestsAreServedFromMemoryThenFromDiskWithoutARequest) {
    const std::string url = server.Url("/car.png");
    ASSERT_EQ(Load(*mgr, url).calls, 1);

    // Same run: from memory, even with the file gone.
    fs::remove(CacheFile(url));
    Outcome again = Load(*mgr, url);
    ASSERT_EQ(again.calls, 1);
    EXPECT_EQ(again.texture->Pixels().pixels, red.pixels);
    EXPECT_EQ(hits, 1);

    // A restart: a fresh cache finds the file written by the first download.
    auto first = std::make_shared<LoadImageMgr>();
    ASSERT_EQ(Load(*first, url).calls, 1);  // downloads again, the file was removed above
    EXPECT_EQ(hits, 2);
    auto restarted = std::make_shared<LoadImageMgr>();
    Outcome fromDisk = Load(*restarted, url);
    ASSERT_EQ(fromDisk.calls, 1);
    ASSERT_TRUE(fromDisk.texture);
    EXPECT_EQ(fromDisk.texture->Pixels().pixels, red.pixels);
    // Progress is reported for downloads only, so an empty list is a second sign that the picture
    // came from disk.
    EXPECT_TRUE(fromDisk.progress.empty());
    EXPECT_EQ(hits, 2);
    // Reading from disk also fills the memory cache, so the next request does not touch the file.
    EXPECT_TRUE(restarted->IsInMemory(url));
}

TEST_F(LoadImageMgrTest, DamagedCacheFilesAreRefusedDeletedAndDownloadedAgain) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case gets one check further than the last: no bytes at all, 21 bytes that are no
    // multiple of 16, four whole blocks with wrong padding, and a sound cipher text whose contents
    // are not an image.
    const Case cases[] = {
        {"empty", ""},
        {"not whole blocks", std::string(21, 'q')},
        {"bad padding", std::string(64, 'q')},
        {"deciphers to no picture", Enciphered("this is not a png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The query changes the digest, and with it the cache file, while the server picks its
        // handler by path alone and still sends car.png. Subtracting the array from the element's
        // address gives the case number.
        const std::string url = server.Url("/car.png") + "?case=" + std::to_string(&c - cases);
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(CacheFile(url), c.bytes));
        const int before = hits;

        auto cache = std::make_shared<LoadImageMgr>();
        const Outcome refused = Load(*cache, url, 3);
        // A bad cache file calls loadEnd once with null, unlike a failed download, which calls
        // nothing. The load ends there: the file is deleted, and hits shows that no download
        // follows until the next request.
        EXPECT_EQ(refused.calls, 1);
        EXPECT_FALSE(refused.texture);
        EXPECT_EQ(refused.index, 3);
        EXPECT_FALSE(fs::exists(CacheFile(url)));
        EXPECT_EQ(hits, before);

        // Goes through the same cache object, so it also shows that the null result was not kept
        // in memory.
        const Outcome next = Load(*cache, url);
        ASSERT_EQ(next.calls, 1);
        ASSERT_TRUE(next.texture);
        EXPECT_EQ(next.texture->Pixels().pixels, red.pixels);
        EXPECT_EQ(hits, before + 1);
        EXPECT_TRUE(fs::exists(CacheFile(url)));
    }
}

TEST_F(LoadImageMgrTest, APlainFileIsPreferredAndNotDeciphered) {
    const std::string url = server.Url("/car.png");
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(CacheFile(url, ".png"), Engine::EncodePng(blue)));
    // Bytes like these would be refused and deleted if the cache read them, so finding the file
    // still in place proves that the plain one was chosen first.
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(CacheFile(url), "not even enciphered"));
    const Outcome got = Load(*mgr, url);
    ASSERT_EQ(got.calls, 1);
    ASSERT_TRUE(got.texture);
    EXPECT_EQ(got.texture->Pixels().pixels, blue.pixels);
    EXPECT_TRUE(fs::exists(CacheFile(url)));  // never looked at
    EXPECT_EQ(hits, 0);
}

TEST_F(LoadImageMgrTest, AnEncipheredDownloadIsDecipheredAndStoredUnderTheGamesKey) {
    const std::string url = server.Url("/photo_encry.png");
    const Outcome got = Load(*mgr, url);
    ASSERT_EQ(got.calls, 1);
    ASSERT_TRUE(got.texture);
    EXPECT_EQ(got.texture->Pixels().pixels, blue.pixels);
    std::string plain;
    // One round of deciphering must give the picture, so the body was opened on arrival and
    // enciphered once for storage, not wrapped a second time.
    ASSERT_TRUE(Engine::Crypto::CbcDecrypt(EncryUtils::AESKey(), EncryUtils::AESIV(),
                                           Engine::Files::ReadFile(CacheFile(url)).value_or(""), plain));
    EXPECT_EQ(Engine::DecodeImage(plain)->pixels, blue.pixels);
}

TEST_F(LoadImageMgrTest, FailedDownloadsCallNothingAndLeaveNoFile) {
    struct Case {
        const char* name;
        std::string url;
        const char* log;
        int maxSide = LoadImageMgr::kDefaultMaxImageSide;
    };
    const Case cases[] = {
        {"unreachable", "http://127.0.0.1:1/car.png", "download error >>>>"},
        {"server error", server.Url("/missing.png"), "download error >>>>"},
        {"undecipherable", server.Url("/bad_encry.png"), "LoadImageMgr DownloadImage: AESDecrypt error >>>> "},
        {"not a picture", server.Url("/notapicture.png"), "not a usable image"},
        {"wider than the limit", server.Url("/big.png"), "64x40, beyond the 32 pixel limit", 32},
        {"hostile header", server.Url("/hostile.png"), "10000x10000, beyond the 4096 pixel limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is static, so each case sets its own. Otherwise the 32 used for big.png would
        // still apply to the hostile header, whose message is expected to name 4096.
        LoadImageMgr::SetMaxImageSide(c.maxSide);
        Tavol::Testing::LogCapture log;
        const Outcome got = Load(*mgr, c.url);
        // A caller gets no callback at all when a download fails, so it has to watch the routine
        // to learn that the load is over.
        EXPECT_EQ(got.calls, 0);
        EXPECT_EQ(log.Count(c.log), 1);
        EXPECT_FALSE(fs::exists(CacheFile(c.url)));
        EXPECT_FALSE(mgr->IsInMemory(c.url));
    }
}

TEST_F(LoadImageMgrTest, ADownloadPastTheByteLimitIsCutOff) {
    LoadImageMgr::SetMaxDownloadBytes(100);
    const std::string url = server.Url("/big.png");
    // Guards the premise of the test: if the encoder ever made this picture 100 bytes or smaller,
    // the limit would not be reached.
    ASSERT_GT(Engine::EncodePng(Picture(64, 40, 3)).size(), 100u);
    Tavol::Testing::LogCapture log;
    EXPECT_EQ(Load(*mgr, url).calls, 0);
    EXPECT_EQ(log.Count("download error >>>>the image is larger than 100 bytes"), 1);
    EXPECT_FALSE(fs::exists(CacheFile(url)));
}

TEST_F(LoadImageMgrTest, AServerThatHoldsTheReplyPastTenSecondsIsAFailure) {
    const std::string url = server.Url("/stall.png");
    int calls = 0;
    Tavol::Testing::LogCapture log;
    auto routine = Engine::StartRoutine(mgr->LoadImageIE(url, [&](LoadImageMgr::TexturePtr, int) { ++calls; }));
    h.StepSeconds(9.5);
    EXPECT_TRUE(Engine::IsRoutineRunning(routine));
    // Up to 60 steps of 0.05 s add 3 s to the 9.5 already passed, so the clock can reach 12.5 s,
    // well beyond the 10 s limit, and the loop still ends if the limit fails to act.
    for (int i = 0; i < 60 && Engine::IsRoutineRunning(routine); ++i) h.StepFrame(0.05);
    EXPECT_FALSE(Engine::IsRoutineRunning(routine));
    // Lets the handler thread out of its wait, where it has been since the request arrived.
    server.Release();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count("download error >>>>timed out after 10 s"), 1);
    EXPECT_FALSE(fs::exists(CacheFile(url)));
}

TEST_F(LoadImageMgrTest, UrlsDifferingInCaseAreTwoEntries) {
    const Outcome lower = Load(*mgr, server.Url("/car.png"));
    const Outcome upper = Load(*mgr, server.Url("/Car.png"));
    ASSERT_TRUE(lower.texture && upper.texture);
    EXPECT_EQ(lower.texture->Pixels().pixels, red.pixels);
    EXPECT_EQ(upper.texture->Pixels().pixels, blue.pixels);
    EXPECT_EQ(hits, 2);
    // The digests differ although the URLs differ in the case of one letter, so the two files stay
    // apart even on a file system that ignores case.
    EXPECT_NE(CacheFile(server.Url("/car.png")), CacheFile(server.Url("/Car.png")));
}

TEST_F(LoadImageMgrTest, FilesWrittenUnderAnotherKeyAreDroppedAndFetchedAgain) {
    const std::string url = server.Url("/car.png");
    ASSERT_EQ(Load(*mgr, url).calls, 1);
    ASSERT_TRUE(EncryUtils::SetAESKey(std::string(32, 'k')));
    // A new cache is needed because mgr still has the picture in memory and would not read the
    // file at all.
    auto rekeyed = std::make_shared<LoadImageMgr>();
    const Outcome refused = Load(*rekeyed, url);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.texture);
    const Outcome fetched = Load(*rekeyed, url);
    ASSERT_TRUE(fetched.texture);
    // One request came from the first load and one from the last; the refused load in between made
    // none.
    EXPECT_EQ(hits, 2);
    std::string plain;
    // The file has been written again under the new key, so the next start can read it.
    EXPECT_TRUE(Engine::Crypto::CbcDecrypt(std::string(32, 'k'), EncryUtils::AESIV(),
                                           Engine::Files::ReadFile(CacheFile(url)).value_or(""), plain));
}

// Bundles by URL: downloaded once into the cache folder, then served from
// memory and, after a restart, from their file; the background bundle's
// textures come out as sprites, and a new background lets the old one go.
TEST_F(LoadImageMgrTest, BundlesByUrlAreDownloadedOnceAndKeptAsFiles) {
    // Bundles fetched by URL are opened with the key of the shared loader, so it has to match the
    // one used for sealing below.
    Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(TAVOL_BUNDLE_KEY);
    Engine::AssetBundleWriter writer;
    writer.Add("Assets/AssetsPackage/bg/sky.png", Engine::AssetType::Texture, Engine::EncodePng(red));
    const std::string bundleBytes = writer.Seal(TAVOL_BUNDLE_KEY);
    server.Server().Get("/bg.ab", [this, bundleBytes](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(bundleBytes, "application/octet-stream");
    });
    auto load = [&](LoadImageMgr& cache, const std::string& url) {
        // Stays null when the callback never runs, which is how the unreachable bundle at the end
        // is recognised.
        auto got = std::make_shared<LoadImageMgr::BundlePtr>();
        Engine::RoutineHandle routine =
            Engine::StartRoutine(cache.LoadBundle(url, [got](LoadImageMgr::BundlePtr b) { *got = std::move(b); }));
        EXPECT_TRUE(Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(),
                                              [&] { return !Engine::IsRoutineRunning(routine); }));
        return *got;
    };
    const std::string url = server.Url("/bg.ab");
    LoadImageMgr::BundlePtr bundle = load(*mgr, url);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(fs::exists(mgr->BundleFilePath(url)));
    EXPECT_EQ(load(*mgr, url), bundle) << "from memory";
    auto restarted = std::make_shared<LoadImageMgr>();
    EXPECT_TRUE(load(*restarted, url)) << "from the file";
    EXPECT_EQ(hits, 1);

    mgr->UpdateBgRes(bundle);
    auto sky = mgr->GetBgSprite<Tavol::Framework::SpriteAsset>("bg/sky.png");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->Sprite().Width(), 5.0f);
    // The background lookup takes the short path as well as the full one, and the type argument
    // decides whether the texture comes back as it is or as a sprite.
    EXPECT_TRUE(mgr->GetBgSprite<Tavol::Framework::TextureAsset>("Assets/AssetsPackage/bg/sky.png"));
    EXPECT_FALSE(mgr->GetBgSprite<Tavol::Framework::SpriteAsset>("bg/none.png"));
    // The new background comes from the other cache and is not added to this map. Removing the old
    // one therefore leaves the map empty.
    mgr->UpdateBgRes(restarted->Bundles().begin()->second);
    EXPECT_TRUE(mgr->Bundles().empty()) << "the old background left the map";

    // An unreachable bundle: nothing delivered, the failure logged.
    Tavol::Testing::LogCapture log;
    EXPECT_FALSE(load(*mgr, server.Url("/nothing.ab")));
    EXPECT_TRUE(log.Contains("download error >>>>"));
}

TEST(EncryUtils, KeysAndIvsOfTheWrongSizeAreRefused) {
    const std::string before = EncryUtils::AESKey();
    // Sixteen bytes would be a valid AES-128 key, but only 32-byte keys are taken; the IV is one
    // block of 16. A refused value leaves the current one in force.
    EXPECT_FALSE(EncryUtils::SetAESKey(std::string(16, 'k')));
    EXPECT_FALSE(EncryUtils::SetAESIV(std::string(32, 'i')));
    EXPECT_EQ(EncryUtils::AESKey(), before);
    EXPECT_EQ(EncryUtils::AESKey().size(), 32u);
    EXPECT_EQ(EncryUtils::AESIV().size(), 16u);
    const auto sealed = EncryUtils::AESEncrypt("");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), 16u);  // padding only
    // The result is an optional, so this tells a successful empty text from a failure, which would
    // not compare equal to an empty string.
    EXPECT_EQ(EncryUtils::AESDecrypt(*sealed), std::string());
}

TEST_F(LoadImageMgrTest, OnlyCacheNamesAreWritten) {
    auto texture = Engine::Texture::FromBitmap(red);
    auto countFiles = [&] {
        size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(h.DataDir())) files += entry.is_regular_file();
        return files;
    };
    const size_t before = countFiles();
    // A name must be 32 lowercase hex digits. The last two entries have the right length, but one
    // is in capitals and the other ends in a slash, so checking the length alone would let both
    // through.
    const std::string refused[] = {"../../escape", "/tmp/escape", "", "ABCDEF0123456789ABCDEF0123456789",
                                   "0123456789abcdef0123456789abcde/"};
    for (const std::string& name : refused) mgr->Save2LocalPath(name, texture);
    EXPECT_EQ(countFiles(), before);
    EXPECT_FALSE(fs::exists(h.DataDir().parent_path() / "escape_encry.png"));

    const std::string name = LoadImageMgr::CacheName("https://cdn.example.com/a.png");
    EXPECT_EQ(name, Engine::Crypto::Md5Hex("https://cdn.example.com/a.png"));
    mgr->Save2LocalPath(name, texture);
    EXPECT_TRUE(fs::exists(fs::path(mgr->GetLocalPath()) / (name + "_encry.png")));
    EXPECT_EQ(mgr->GetPersistentFilePath("https://cdn.example.com/a.png"),
              mgr->GetLocalPath() + "/" + name + "_encry.png");
    // With no file for the URL the answer is an empty string, not the path where one would be
    // written.
    EXPECT_EQ(mgr->GetPersistentFilePath("https://cdn.example.com/other.png"), "");
}

TEST_F(LoadImageMgrTest, ImagesByNameReadOnlyPlainFilesOfTheFolder) {
    const std::string name = LoadImageMgr::CacheName("local");
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(fs::path(mgr->GetLocalPath()) / (name + ".png"), Engine::EncodePng(red)));
    struct Case {
        std::string name;
        bool found;
    };
    // The good name is built with CacheName only to get the right form; no URL is involved. The
    // second has that form but no file, and the third does not have the form at all.
    const Case cases[] = {{name, true}, {LoadImageMgr::CacheName("absent"), false}, {"../../etc/passwd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        LoadImageMgr::TexturePtr texture;
        auto routine = Engine::StartRoutine(mgr->LoadImageByRealName(c.name, [&](LoadImageMgr::TexturePtr t) {
            ++calls;
            texture = std::move(t);
        }));
        // Nothing is fetched here, so stepping frames is enough and the HTTP client need not be
        // pumped.
        h.StepFrames(2);
        EXPECT_FALSE(Engine::IsRoutineRunning(routine));
        // An absent or malformed name ends the routine without a callback instead of delivering
        // null.
        EXPECT_EQ(calls, c.found ? 1 : 0);
        if (c.found) EXPECT_EQ(texture->Pixels().pixels, red.pixels);
    }
    // Images loaded this way are kept in memory under the name itself, where those loaded by URL
    // are found by their URL.
    EXPECT_TRUE(mgr->IsInMemory(name));
}

}  // namespace
