// The debug panel, the console's full view under a filter and its badge drawn
// on two portrait screens. TAVOL_SHOT_DIR, when set, keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "devtools/console/console_all.h"
#include "devtools/console/console_mini.h"
#include "devtools/console/console_types.h"
#include "devtools/console/runtime_console.h"
#include "devtools/debug_panel.h"
#include "engine/render/bitmap.h"
#include "framework/log_utils.h"
#include "tests/hall/hall_panels_fixture.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/screen_shot.h"

namespace {

using namespace HallPanelsTesting;
using Tavol::Framework::LogUtils;
using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;
namespace Console = VeyFramework::Console;

// Adds the debug panel and the console to the hall fixture's templates and registers their
// component types, so that both can be built and drawn in a full UI.
class DevtoolsShotTest : public HallPanelsFixture {
protected:
    // Pixels are counted below, so the fixture has to draw for real.
    bool Rendered() const override { return true; }
    std::vector<std::string> Templates() const override {
        // Extends the base list rather than replacing it, as the hall fixture's own templates are
        // still wanted.
        std::vector<std::string> all = HallPanelsFixture::Templates();
        all.push_back(TemplateRes::DEBUG_PANEL);
        all.push_back(Console::kConsoleTemplate);
        return all;
    }
    void SetUp() override {
        HallPanelsFixture::SetUp();
        // Registered after the base is set up and before the test builds either template, which
        // needs these types.
        Tavol::Common::RegisterDebugPanelType();
        Console::RegisterConsoleTypes();
    }
    // The result can be empty, so callers assert on it before they read any pixels.
    std::optional<Engine::Bitmap> Shot(const std::string& name) {
        return Tavol::Testing::TakeShot(H(), name);
    }
};

TEST_F(DevtoolsShotTest, TheConsoleAndTheDebugPanelDrawOnBothScreens) {
    // The badge's warning colour is drawn at 90 % alpha over black.
    const Rgb consoleBg{0x18, 0x18, 0x18}, warningBadge{0x9E, 0x7C, 0x10}, debugFrame{0x1E, 0x24, 0x30};
    // Each size builds its own console and panel and removes them at the end, so the second round
    // starts without leftovers from the first.
    for (const auto& [w, hgt] : {std::pair{900, 1600}, std::pair{900, 2000}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
        SCOPED_TRACE(size);
        H().SetScreenSize(w, hgt);
        H().StepFrames(2);

        Engine::GameObject* layer = Tavol::Framework::UIRoot::Instance()->LevelContainer(UILevel::AlwayTop);
        Engine::GameObject* root = Engine::GameObject::Create("RuntimeConsole", layer);
        auto* rect = root->AddComponent<Engine::RectTransform>();
        // Anchors from 0 to 1 with no size delta stretch the console over its whole layer,
        // whatever the screen size.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        auto* console = root->AddComponent<Console::RuntimeConsole>();
        // Leaves device log lines out, so the rows come from the program's own logging.
        console->receiveAndroidLog = false;
        ASSERT_TRUE(Console::BuildConsoleViews(*root));
        root->SetActive(true);
        H().StepFrames(2);
        // Gives four lines of each kind: warnings at 0, 3, 6 and 9, errors one later and plain
        // logs two later.
        for (int i = 0; i < 12; ++i) {
            if (i % 3 == 0) LogUtils::LogWarning("a warning about hearts " + std::to_string(i));
            else if (i % 3 == 1) LogUtils::LogError("an error in the shop " + std::to_string(i));
            else LogUtils::Log("level " + std::to_string(i) + " started");
        }
        H().StepFrames(2);

        // The badge with warnings only.
        console->consoleMini->ClearLog();
        // The errors logged above were cleared first; with one still counted the badge might not
        // show its warning colour.
        for (int i = 0; i < 3; ++i) console->consoleMini->AddLog(Console::ConsoleLogType::Warning);
        H().StepSeconds(0.5);
        auto badge = Shot("console_badge_" + size);
        ASSERT_TRUE(badge.has_value());
        EXPECT_GT(PixelProbe(*badge).Count(0, 0, w, hgt, warningBadge, 14), 4000) << "the badge";

        // The full view with the Log kind filtered out and a row opened.
        console->ShowConsoleAll();
        H().StepFrames(2);
        auto* full = root->GetComponentInChildren<Console::ConsoleAll>(true);
        // Of the twelve lines logged above, the eight warnings and errors stay in the list.
        full->togLog->SetIsOn(false);
        H().StepFrames(2);
        // Opens the second row by the entry's own index. Once a kind is filtered out, a row's
        // position no longer has to match that index.
        full->ShowFullLog(nullptr, full->ShownLogs().at(1)->index);
        H().StepFrames(2);
        auto all = Shot("console_all_filter_" + size);
        ASSERT_TRUE(all.has_value());
        // The limit grows with the screen: a fifth of 900 x 1600 is 288000 pixels.
        EXPECT_GT(PixelProbe(*all).Count(0, 0, w, hgt, consoleBg, 10), w * hgt / 5) << "the full view";
        // The debug panel opens on the same layer, so the console goes first and gets a frame to
        // disappear; otherwise it could cover the next picture.
        Engine::Destroy(root);
        H().StepFrames(1);

        ASSERT_NE(UIKit::OpenPanel(TemplateRes::DEBUG_PANEL, UILevel::AlwayTop, PanelOpenAction::Normal, "common.ab"),
                  nullptr);
        H().StepSeconds(0.5);
        auto debug = Shot("debug_panel_" + size);
        ASSERT_TRUE(debug.has_value());
        EXPECT_GT(PixelProbe(*debug).Count(0, 0, w, hgt, debugFrame, 10), w * hgt / 3) << "the panel's frame";
        UIKit::ClosePanel(TemplateRes::DEBUG_PANEL);
        H().StepFrames(2);
    }
}

}  // namespace
