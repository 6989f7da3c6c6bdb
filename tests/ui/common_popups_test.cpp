// The message pop-up, the toast and the reward pop-up, loaded from their real
// templates in a packed "common.ab" and driven through the panel manager on a
// stepped clock; one test renders them with GL and reads pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/render/renderer.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/gain_reward_panel.h"
#include "ui/widgets/scale_ani_btn.h"
#include "tests/support/pixel_probe.h"

namespace {

using namespace Tavol::Framework;
using Tavol::Common::CommonPopPanel;
using Tavol::Common::CommonPopPanelData;
using Tavol::Common::CommonPopType;
using Tavol::Common::CommonTipData;
using Tavol::Common::CommonTipPanel;
using Tavol::Common::GainRewardPanel;
using Tavol::Common::GainRewardPanelData;
using Tavol::Common::TemplateRes;
namespace fs = std::filesystem;

// Each test packs the real templates into bundles under a temporary root and opens them through
// UIKit, so a template whose names no longer match the panel code fails here. The panel stack, the
// coin handler and the working folder are shared by the whole process, which is why both SetUp and
// TearDown deal with them.
class CommonPopupsTest : public BundleTest::BundleFixture {
protected:
    // The order matters: the sources must be written before packing, and the bundles packed and
    // the key set before the resource loader starts. The harness comes after that, and UIRoot is
    // asked for last, once its prefab and the harness are both in place.
    void SetUp() override {
        BundleFixture::SetUp();
        Tavol::Common::RegisterCommonPopupTypes();
        WriteSource(mRoot / "builtin" / "UIRoot.prefab",
                                                UIKitTesting::ReadSource("assets/resources/UIRoot.prefab"));
        std::error_code ec;
        // The error code keeps a failed link from throwing, and it isn't checked, so a missing
        // font folder only shows up later, where text is drawn.
        fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / "fonts", mRoot / "builtin" / "fonts", ec);
        // Templates name their fonts relative to the working folder, as the game runs.
        mPreviousCwd = fs::current_path();
        fs::current_path(mRoot / "builtin");
        for (const std::string* path : {&TemplateRes::COMMON_POP_PANEL, &TemplateRes::COMMON_TIP,
                                        &TemplateRes::GAIN_REWARD_PANEL})
            WriteSource(mRoot / "src" / *path, UIKitTesting::ReadSource("assets/" + *path));
        AssetBundles::PackReport report =
            AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(), BundleTest::kKey);
        ASSERT_TRUE(report.ok) << report.error;
        // This must be the same key the bundles were packed with a few lines above.
        AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(BundleTest::kKey);
        ResourcesLoad::Instance().Init("Android");
        mHarness = std::make_unique<Tavol::Testing::Harness>();
        // The real renderer is chosen before the UI root is first asked for, so everything the
        // test opens is drawn by it.
        if (Rendered()) {
            ASSERT_TRUE(mHarness->UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
            mHarness->EnableUi();
        }
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        ASSERT_NE(UIRoot::Instance(), nullptr);
        // The handler replaces the coin animation with a record of the icon count. It captures
        // this fixture, so TearDown has to remove it before the fixture goes away.
        GainRewardPanel::SetCoinFlyHandler([this](GainRewardPanel&, int icons) { mFlights.push_back(icons); });
    }
    // Runs even when an assertion stopped SetUp halfway, so each step must cope with things that
    // were never set up. Panels are cleared while the harness still exists, and the working folder
    // is left before the base class finishes with the root folder.
    void TearDown() override {
        GainRewardPanel::SetCoinFlyHandler({});
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        mHarness.reset();
        ResourcesLoad::Instance().Init("Android");
        std::error_code ec;
        // The path is empty if SetUp ended before storing it, and then there is no folder to
        // return to.
        if (!mPreviousCwd.empty()) fs::current_path(mPreviousCwd, ec);
        BundleFixture::TearDown();
    }
    // Asked from SetUp and not from a constructor, so the override in a derived fixture takes
    // effect.
    virtual bool Rendered() const { return false; }
    static void WriteSource(const fs::path& file, const std::string& bytes) {
        // A failed assertion only leaves this helper. SetUp goes on, and the test is still marked
        // as failed.
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, bytes));
    }

    Tavol::Testing::Harness& H() { return *mHarness; }

    // The cast gives null both when no panel opened and when the template carries another panel
    // type, so callers check the result before using it.
    static CommonPopPanel* OpenPop(std::string tip, std::string title, CommonPopType type) {
        return dynamic_cast<CommonPopPanel*>(UIKit::OpenPanel(
            TemplateRes::COMMON_POP_PANEL, UILevel::AlwayTop, PanelOpenAction::Normal, "common.ab",
            std::make_shared<CommonPopPanelData>(std::move(tip), std::move(title), type)));
    }
    static CommonTipPanel* OpenTip(std::string tip, float displayTime = 2.0f) {
        auto data = std::make_shared<CommonTipData>();
        data->tip = std::move(tip);
        data->DispleyTime = displayTime;
        return dynamic_cast<CommonTipPanel*>(UIKit::OpenPanel(TemplateRes::COMMON_TIP, UILevel::AlwayTop,
                                                              PanelOpenAction::Normal, "common.ab", data));
    }
    static GainRewardPanel* OpenReward(bool noAds, std::vector<std::pair<int, int>> items, bool flyCoins) {
        return dynamic_cast<GainRewardPanel*>(
            UIKit::OpenPanel(TemplateRes::GAIN_REWARD_PANEL, UILevel::PopUI, PanelOpenAction::Fade, "common.ab",
                             std::make_shared<GainRewardPanelData>(noAds, std::move(items), flyCoins)));
    }
    static bool IsOpen(const std::string& path) { return UIKit::GetPanel(path) != nullptr; }
    // Reads the row in child order, so a comparison covers the order of the items as well as their
    // number. An item without a text label still takes its place, as "<no text>".
    static std::vector<std::string> Labels(Engine::GameObject* row) {
        std::vector<std::string> out;
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            Engine::GameObject* label = row->Child(i)->Find("Text");
            auto* text = label ? label->GetComponent<Engine::Text>() : nullptr;
            out.push_back(text ? text->GetText() : "<no text>");
        }
        return out;
    }

    std::unique_ptr<Tavol::Testing::Harness> mHarness;
    std::vector<int> mFlights;
    fs::path mPreviousCwd;
};

// --- Message pop-up

TEST_F(CommonPopupsTest, PopUpShowsItsTextsAndTheGroupOfItsType) {
    struct Case {
        CommonPopType type;
        bool noInternet, byDefault;
    };
    // NoInternet has its own group of controls; the other types, None included, share the default
    // one. Exactly one of the two groups is active in each case.
    for (const Case& c : {Case{CommonPopType::NoInternet, true, false}, Case{CommonPopType::ReLogin, false, true},
                          Case{CommonPopType::None, false, true}}) {
        CommonPopPanel* pop = OpenPop("Network error", "Tips", c.type);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->TitleText->GetText(), "Tips");
        EXPECT_EQ(pop->TipText->GetText(), "Network error");
        EXPECT_EQ(pop->PopType, c.type);
        EXPECT_EQ(pop->ctn_noInternet->ActiveSelf(), c.noInternet) << static_cast<int>(c.type);
        EXPECT_EQ(pop->ctn_default->ActiveSelf(), c.byDefault) << static_cast<int>(c.type);
        // The pop-up is closed and a frame stepped so that the next case opens it afresh with its
        // own data.
        UIKit::Back(TemplateRes::COMMON_POP_PANEL);
        H().StepFrames(1);
    }
}

// An empty tip makes the panel skip its data altogether: the title and the type passed in are
// ignored too. Both groups stay hidden, unlike a type of None with a tip, which shows the default
// group.
TEST_F(CommonPopupsTest, PopUpWithAnEmptyTipKeepsItsTemplateAndStillClosesWithItsButton) {
    CommonPopPanel* pop = OpenPop("", "Ignored", CommonPopType::NoInternet);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->TitleText->GetText(), "");
    EXPECT_EQ(pop->PopType, CommonPopType::None);
    EXPECT_FALSE(pop->ctn_noInternet->ActiveSelf());
    EXPECT_FALSE(pop->ctn_default->ActiveSelf());
    H().StepSeconds(0.5);
    auto* close = pop->GetGameObject().Find("Frame/Close");
    ASSERT_NE(close, nullptr);
    auto* button = close->GetComponent<Tavol::Common::ScaleAniBtn>();
    ASSERT_NE(button, nullptr);
    // Invoking the button's event directly tests its link to closing without a simulated touch.
    // The second stepped afterwards leaves time for the closing effect.
    button->onClick.Invoke();
    H().StepSeconds(1.0);
    EXPECT_FALSE(IsOpen(TemplateRes::COMMON_POP_PANEL));
}

// --- Toast

TEST_F(CommonPopupsTest, ToastClosesAfterItsDisplayTime) {
    struct Case {
        float displayTime;
        double closesAfter;
    };
    // Zero and negative times fall back to 2 seconds. Each case looks 0.1 s before the due time
    // and again 0.7 s after it, so 0.5 is checked at 0.4 s and at 1.2 s. The alpha check therefore
    // also needs the fade-in to be over within 0.4 s.
    for (const Case& c : {Case{-1.0f, 2.0}, Case{0.0f, 2.0}, Case{5.0f, 5.0}, Case{0.5f, 0.5}}) {
        CommonTipPanel* tip = OpenTip("Saved", c.displayTime);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->Text->GetText(), "Saved");
        H().StepSeconds(c.closesAfter - 0.1);
        EXPECT_TRUE(IsOpen(TemplateRes::COMMON_TIP)) << c.displayTime;
        EXPECT_FLOAT_EQ(tip->canvas->alpha, 1.0f) << "faded in";
        H().StepSeconds(0.8);  // the close itself plays its effect
        EXPECT_FALSE(IsOpen(TemplateRes::COMMON_TIP)) << c.displayTime;
    }
}

TEST_F(CommonPopupsTest, ToastWithAnEmptyTextClosesAtOnce) {
    OpenTip("");
    // Well short of the default 2 seconds, so the toast can't have closed through its ordinary
    // timer.
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::COMMON_TIP));
}

TEST_F(CommonPopupsTest, SecondToastShowsItsTextAndItsOwnCloseTime) {
    CommonTipPanel* first = OpenTip("First", 2.0f);
    ASSERT_NE(first, nullptr);
    H().StepSeconds(1.5);
    CommonTipPanel* second = OpenTip("Second", 3.0f);
    EXPECT_EQ(second, first) << "the showing toast is reused";
    EXPECT_EQ(second->Text->GetText(), "Second");
    H().StepSeconds(1.0);  // past the first toast's close time
    EXPECT_TRUE(IsOpen(TemplateRes::COMMON_TIP));
    H().StepSeconds(1.8);
    EXPECT_TRUE(IsOpen(TemplateRes::COMMON_TIP));
    H().StepSeconds(1.0);
    EXPECT_FALSE(IsOpen(TemplateRes::COMMON_TIP));
}

// --- Reward pop-up

TEST_F(CommonPopupsTest, RewardRowsSplitByItemCount) {
    struct Case {
        int items;
        bool noAds;
        std::vector<std::string> row1, row2;
        bool row2Shown;
    };
    // Up to four items stay in the first row. Beyond that the first row takes half, rounded down,
    // and the second takes the rest in reverse order: 7 items split into 3 and 4, the latter
    // running from x7 down to x4. With "no ads", 4 items count as 5 and split into 2 and 3.
    const std::vector<Case> cases = {
        {1, false, {"x1"}, {}, false},
        {2, false, {"x1", "x2"}, {}, false},
        {3, false, {"x1", "x2", "x3"}, {}, false},
        {4, false, {"x1", "x2", "x3", "x4"}, {}, false},
        {5, false, {"x1", "x2"}, {"x5", "x4", "x3"}, true},
        {6, false, {"x1", "x2", "x3"}, {"x6", "x5", "x4"}, true},
        {7, false, {"x1", "x2", "x3"}, {"x7", "x6", "x5", "x4"}, true},
        {8, false, {"x1", "x2", "x3", "x4"}, {"x8", "x7", "x6", "x5"}, true},
        {9, false, {"x1", "x2", "x3", "x4"}, {"x9", "x8", "x7", "x6", "x5"}, true},
        // The "no ads" item comes first and counts like any other.
        {4, true, {"<no text>", "x1"}, {"x4", "x3", "x2"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> items;
        // Each count equals the item's position, so a label such as "x3" identifies the third item
        // and reveals any change of order.
        for (int i = 1; i <= c.items; ++i) items.emplace_back(2000 + i, i);
        GainRewardPanel* panel = OpenReward(c.noAds, items, false);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Labels(panel->RewardRow1), c.row1) << c.items << (c.noAds ? " with no ads" : "");
        EXPECT_EQ(Labels(panel->RewardRow2), c.row2) << c.items << (c.noAds ? " with no ads" : "");
        EXPECT_EQ(panel->RewardRow2->ActiveSelf(), c.row2Shown) << c.items;
        UIKit::Back(TemplateRes::GAIN_REWARD_PANEL);
        H().StepFrames(1);
    }
}

TEST_F(CommonPopupsTest, RewardLabelsByItemKind) {
    struct Case {
        int id, count;
        std::string text;
    };
    // 300 s of unlimited hearts per unit.
    for (const Case& c : {Case{1001, 250, "250"}, Case{1006, 1, "5m"}, Case{1006, 13, "1h5m"}, Case{1006, 24, "2h"},
                          Case{1006, 0, "0m"}, Case{1004, 3, "x3"}})
        EXPECT_EQ(GainRewardPanel::ItemText(c.id, c.count, 300), c.text) << c.id << " " << c.count;
    // Durations are cut down to whole minutes, so 30 seconds read as "0m", and a negative time
    // gives the same text.
    EXPECT_EQ(GainRewardPanel::FormatHeartDuration(30), "0m");
    EXPECT_EQ(GainRewardPanel::FormatHeartDuration(-5), "0m");
}

TEST_F(CommonPopupsTest, ClosingTheRewardFliesCoinsOnlyWhenAskedAndPresent) {
    struct Case {
        std::vector<std::pair<int, int>> items;
        bool flyCoins;
        size_t flights;
    };
    // Coins fly only if the caller asked for it and the reward holds item 1001. The second case
    // lacks the request, the third the coins.
    for (const Case& c : {Case{{{1001, 100}, {1004, 1}}, true, 1}, Case{{{1001, 100}}, false, 0},
                          Case{{{1004, 1}}, true, 0}}) {
        mFlights.clear();
        GainRewardPanel* panel = OpenReward(false, c.items, c.flyCoins);
        ASSERT_NE(panel, nullptr);
        H().StepSeconds(0.5);
        panel->OnCloseClick();
        // Checked before the clock moves on, so the flight has to start in the click itself and
        // not when the closing effect ends.
        EXPECT_EQ(mFlights.size(), c.flights);
        // The number of icons is fixed and doesn't follow the 100 coins of the reward.
        if (!mFlights.empty()) EXPECT_EQ(mFlights[0], GainRewardPanel::kFlyCoinIcons);
        H().StepSeconds(1.0);
        EXPECT_FALSE(IsOpen(TemplateRes::GAIN_REWARD_PANEL));
    }
}

// --- Rendered

class CommonPopupsScreenshotTest : public CommonPopupsTest {
protected:
    bool Rendered() const override { return true; }
};

using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

TEST_F(CommonPopupsScreenshotTest, PopUpOverDimmedBackgroundWithToast) {
    // This matches the design size, so the coordinates below can be read straight from the
    // templates' layout.
    H().SetScreenSize(720, 1280);
    // A bright page below so the dim is visible.
    auto page = Engine::Prefab::Parse(R"({"name": "Page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "Image", "color": "#FFFFFF"}]})", "page");
    ASSERT_NE(page, nullptr);
    // The page goes on a lower level than the pop-up and the toast, which both open on AlwayTop,
    // so the dim is drawn over it.
    ASSERT_NE(Engine::Instantiate(*page, UIRoot::Instance()->Levels[1].Get()), nullptr);
    ASSERT_NE(OpenPop("Network error. Please check your network.", "Tips", CommonPopType::NoInternet), nullptr);
    ASSERT_NE(OpenTip("Saved!", 5.0f), nullptr);
    // Long enough for the opening effects to finish, and far less than the toast's 5 seconds.
    H().StepSeconds(0.8);
    const fs::path path = H().DataDir() / "common_popups.png";
    ASSERT_TRUE(H().SaveScreenshot(path));
    const auto shot = Engine::LoadImageFile(path);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 720);
    ASSERT_EQ(shot->height, 1280);
    const PixelProbe probe(*shot);
    auto at = [&](int x, int y) { return probe.At(x, y); };
    auto near = [](Rgb a, Rgb b, int tol = 8) { return PixelProbe::Near(a, b, tol); };
    // Text edges blend with what lies behind them, so counting letters allows a tolerance of 40,
    // while the flat areas are compared within 8.
    auto count = [&](int x0, int y0, int x1, int y1, Rgb colour) { return probe.Count(x0, y0, x1, y1, colour, 40); };
    // Black at 70 % leaves 30 % of the white: 255 * 0.3 = 76.5, rounded to 77.
    const Rgb dimmedWhite{77, 77, 77};  // white under black at 70 %
    const Rgb frame{0xF4, 0xEB, 0xDD}, header{0xE0, 0x66, 0x3A}, tipInk{0x3A, 0x3F, 0x47};
    const Rgb bubble{0x22, 0x28, 0x31}, white{255, 255, 255};
    for (auto [x, y] : {std::pair{30, 100}, std::pair{690, 1200}, std::pair{360, 900}})
        EXPECT_TRUE(near(at(x, y), dimmedWhite)) << "dim at " << x << "," << y;
    EXPECT_TRUE(near(at(100, 780), frame)) << "pop-up body";
    EXPECT_TRUE(near(at(100, 420), header)) << "pop-up header";
    // Glyph shapes vary with the font rendering, so the text checks ask for a minimum number of
    // ink pixels inside a box and not for exact positions.
    EXPECT_GT(count(120, 630, 600, 710, tipInk), 300) << "the tip's text is drawn";
    EXPECT_GT(count(250, 390, 470, 450, white), 100) << "the title is drawn";
    EXPECT_TRUE(near(at(80, 1020), bubble)) << "toast bubble";
    EXPECT_GT(count(280, 1000, 440, 1045, white), 150) << "the toast's text is drawn";
    // Setting the variable to a file path keeps a copy of the picture, even when the colour checks
    // above have failed, since those don't end the test.
    if (const char* keep = std::getenv("TAVOL_KEEP_SHOT")) fs::copy_file(path, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
