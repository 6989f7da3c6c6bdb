// The shared helpers: MD5 names, the URL escaping, the feedback mail that is
// handed to the host as one URL, and the XOR pair.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/device_info.h"
#include "engine/platform/screen.h"
#include "resources/load_image_mgr.h"
#include "services/engine_util.h"
#include "services/platform.h"
#include "tests/support/recording_sdks.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::EngineUtil;

// Undoes %XX escapes (the test's own reading of the mail body).
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape is decoded only when two characters follow the percent sign, so a cut-off one
        // at the end is copied as it stands. For "%0A" the two digits read as hex give 10, a
        // newline. A plus sign is never turned into a space, which lets the mail test tell the two
        // apart.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Steps over the two hex digits; the loop's own increment steps over the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(EngineUtil, Md5NamesAreLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // A null digest means the exact value is not pinned: for that row only the shape of the name
    // and its agreement with the image cache are checked.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // e with an acute accent
        {"https://cdn.example.com/car/1/list.png", nullptr},
    };
    for (const Case& c : cases) {
        const std::string md5 = EngineUtil::MD5Encrypt(c.text);
        if (c.digest) EXPECT_EQ(md5, c.digest) << c.text;
        EXPECT_TRUE(Tavol::Common::LoadImageMgr::IsCacheName(md5)) << c.text;
        EXPECT_EQ(md5, Tavol::Common::LoadImageMgr::CacheName(c.text));  // the image cache names files the same way
    }
}

// A literal plus must come out as %2B, because a reader that takes "+" for a space would otherwise
// change the text. The hex digits are upper case, as in %0A for the newline.
TEST(EngineUtil, EscapingWritesSpacesAsPercent20) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"a b", "a%20b"},
        {"1+1", "1%2B1"},
        {"line\nnext", "line%0Anext"},
        {"a&b=c?d", "a%26b%3Dc%3Fd"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EngineUtil::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST(EngineUtil, XorRoundTripsAndRefusesAnEmptyKey) {
    // The last text starts with a zero character. It is built from a count and joined, since a
    // string made from a plain literal would end at that zero and be empty.
    const std::u16string texts[] = {u"", u"hello", u"h\u00e9llo \u4e16\u754c", std::u16string(1, u'\0') + u"x"};
    for (const std::u16string& text : texts) {
        const std::u16string sealed = EngineUtil::XorEncrypt(text, u"k3y");
        // Sealing an empty text leaves nothing to differ, so only the other texts are compared.
        if (!text.empty()) EXPECT_NE(sealed, text);
        // XorDecrypt writes into the vector it is given, so the sealed text is copied into one
        // first; both the return value and the vector must then hold the plain text.
        std::vector<char16_t> chars(sealed.begin(), sealed.end());
        EXPECT_EQ(EngineUtil::XorDecrypt(chars, u"k3y"), text);
        EXPECT_EQ(std::u16string(chars.begin(), chars.end()), text);  // in place
    }
    // With an empty key both directions answer an empty text instead of handing the input back
    // unchanged.
    EXPECT_EQ(EngineUtil::XorEncrypt(u"secret", u""), u"");
    std::vector<char16_t> chars{u's'};
    EXPECT_EQ(EngineUtil::XorDecrypt(chars, u""), u"");
}

// Fixes each answer the mail body quotes (tourist id, system version, language, screen size) and
// catches the launch, so the body can be compared whole.
class FeedbackMailTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tavol::Common::Platform::Instance()->OnDestroy();
        sdks->bridge->deviceIds = {"tourist-7"};
        sdks->bridge->androidVersion = 34;
        sdks->bridge->localeLanguage = "pt";
        Engine::Screen::SetSize(1080, 2400);
        // Stands in for the host's program start: the arguments are kept and true reports success.
        // The function holds this fixture's address, so TearDown has to remove it before the
        // fixture goes.
        Engine::DeviceInfo::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        Engine::DeviceInfo::SetLauncher({});
        EngineUtil::SetSupportAddress(std::nullopt);
        Tavol::Common::Platform::Instance()->OnDestroy();
        Tavol::Sdk::SdkLayers::UseDesktop();
        Engine::Screen::Reset();
    }

    Tavol::Testing::Harness h;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks = Tavol::Sdk::RecordingSdks::Install();
    std::vector<std::vector<std::string>> launched;
};

TEST_F(FeedbackMailTest, TheMailIsOneEscapedUrlWithTheLabelledDeviceLines) {
    EngineUtil::SendEmail();
    ASSERT_EQ(launched.size(), 1u);
    ASSERT_EQ(launched[0].size(), 2u);
    const std::string& url = launched[0][1];
    const std::string head = "mailto:" + std::string(EngineUtil::kDefaultSupportAddress) + "?subject=&body=";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The cut below relies on it.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    const std::string body = url.substr(head.size());
    EXPECT_EQ(body.find(' '), std::string::npos);
    EXPECT_EQ(body.find('+'), std::string::npos);
    EXPECT_NE(body.find("%20"), std::string::npos);

    // The device model is asked for at run time because it differs between machines; an unknown
    // model leaves the line with an empty value.
    const std::string expected = std::string("My problem/suggestion is:\n\n\n\n\n\n*************************\n") +
                                 "Please don't delete the important info below!\n" +
                                 "Platform: LinuxPlayer\n" + "Version: 1.0.1\n" +
                                 "PackageName: com.tavol.quillamar.free.game\n" + "TouristID: tourist-7\n" +
                                 "DeviceModel: " + Engine::DeviceInfo::DeviceModel().value_or("") + "\n" +
                                 "OSVersion: 34\n" + "ScreenSize: (1080,2400)\n" + "Language: pt\n";
    EXPECT_EQ(Unescape(body), expected);
}

TEST_F(FeedbackMailTest, TheSupportAddressIsASettingThatTakesOnlyAPlainAddress) {
    EXPECT_TRUE(EngineUtil::SetSupportAddress("help@studio.example"));
    EXPECT_EQ(EngineUtil::FeedbackMailUrl().rfind("mailto:help@studio.example?subject=&body=", 0), 0u);
    // A question mark or ampersand would end the address inside the mail URL and add fields of its
    // own; the others lack a part, hold a space or have two at signs.
    for (const char* bad : {"", "nobody", "a@b?cc=x@y", "a@b&body=x", "a b@c", "@b", "a@", "a@b@c"}) {
        EXPECT_FALSE(EngineUtil::SetSupportAddress(std::string(bad))) << bad;
    }
    // A refused address leaves the last accepted one in force.
    EXPECT_EQ(EngineUtil::SupportAddress(), "help@studio.example");
    EngineUtil::SetSupportAddress(std::nullopt);
    EXPECT_EQ(EngineUtil::SupportAddress(), EngineUtil::kDefaultSupportAddress);
}

}  // namespace
