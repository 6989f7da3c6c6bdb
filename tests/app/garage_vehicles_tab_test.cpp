// The hall's vehicles tab as a player opens it with a tap, on phones 900
// and 720 pixels wide, with and without a notch: the page covers the whole
// screen, its title clear of the notch; every card lies whole inside the list under the
// title, no picture covers a card's name, the current vehicle's driver
// portrait is there and clear of its progress bar, and opening the tab
// logs no missing picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "garage/data/truck_model.h"
#include "garage/panels/truck_vehicles_panel.h"
#include "hall/guide_model.h"
#include "resources/resource_paths.h"
#include "tests/app/start_up_fixture.h"
#include "ui/ui_kit.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Engine::RectF;

struct Phone {
    const char* name;
    int width, height;
    int notch = 0;  // pixels the screen's top hides
};

RectF CanvasRect(const Engine::GameObject& o) { return Engine::CanvasRectOf(*o.GetRectTransform()); }
bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}
bool Within(const RectF& inner, const RectF& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMax() <= outer.YMax() + kSlack;
}

class GarageVehiclesTabTest : public HallPlayerFixture, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        const Phone& phone = GetParam();
        h.SetScreenSize(phone.width, phone.height);
        Engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(phone.width),
                                     static_cast<float>(phone.height - phone.notch)});
    }
};

TEST_P(GarageVehiclesTabTest, EveryCardShowsWholeWithItsNamePictureAndDriverApart) {
    // A player past the tutorial with vehicle 1's first step bought.
    Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
    TruckModel& model = *Game()->GetModel<TruckModel>();
    TruckPerVehicleData& record = model.TruckPerVehicleDatasDic[1];
    record.truckId = 1;
    record.needEnterTruck = false;
    TruckPerStepData step;
    step.truckId = 1;
    step.buildId = 1;
    step.stepType = static_cast<int>(TruckStepType::ModelDemolition);
    step.isFinished = true;
    step.isUiAnimFinished = true;
    record.truckPerStepDatasDic[1] = step;
    model.Save();
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    Tavol::Framework::UIPanel* bar = UIKit::GetPanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL);
    ASSERT_NE(bar, nullptr);
    Engine::GameObject* tab = bar->GetGameObject().Find("ctn_items/item_vehicles");
    ASSERT_NE(tab, nullptr);
    const size_t logged = logLines.size();
    ASSERT_TRUE(TapWhenFree(*tab));
    auto* panel = UIKit::GetPanel<TruckVehiclesPanel>(TemplateRes::TRUCK_VEHICLES_PANEL);
    ASSERT_TRUE(StepUntil([&] { return (panel = UIKit::GetPanel<TruckVehiclesPanel>(TemplateRes::TRUCK_VEHICLES_PANEL)); }, 60));
    h.StepSeconds(0.5);

    Engine::GameObject& root = panel->GetGameObject();
    Engine::GameObject* viewport = root.Find("scroll_truckList/Viewport");
    Engine::GameObject* title = root.Find("Title");
    ASSERT_TRUE(viewport && title);
    const RectF list = CanvasRect(*viewport);
    EXPECT_FALSE(Overlap(list, CanvasRect(*title))) << "the list starts under the title";
    // The page's background reaches every edge, the notch's strip too (the
    // page moves down clear of a notch, and its background used to move with
    // it, baring the garage above); the title lies below the notch.
    const Engine::Canvas* canvas = root.GetComponentInParent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const RectF screen = CanvasRect(canvas->GetGameObject());
    EXPECT_TRUE(Within(screen, CanvasRect(*root.Find("Bg")))) << "the page's background leaves part of the screen bare";
    const float safeTop = screen.YMax() - static_cast<float>(GetParam().notch) / canvas->ScaleFactor();
    EXPECT_LE(CanvasRect(*title).YMax(), safeTop + 0.5f) << "the title lies under the notch";

    int cards = 0, current = 0;
    for (TruckVehicleItem* item : root.GetComponentsInChildren<TruckVehicleItem>()) {
        Engine::GameObject& card = item->GetGameObject();
        SCOPED_TRACE(card.Name() + " of vehicle " + std::to_string(item->mTruckId));
        ++cards;
        EXPECT_TRUE(Within(CanvasRect(card), list)) << "the card is cut by the list's edge";
        const RectF name = CanvasRect(*card.Find("text_carName"));
        for (const char* state : {"ctn_lock", "ctn_unComplete", "ctn_completed"}) {
            Engine::GameObject* picture = card.Find(std::string(state) + "/img_car");
            if (picture && picture->ActiveInHierarchy()) EXPECT_FALSE(Overlap(CanvasRect(*picture), name)) << state;
        }
        Engine::GameObject* doing = card.Find("ctn_unComplete");
        if (!doing || !doing->ActiveInHierarchy()) continue;
        ++current;
        Engine::GameObject* photo = doing->Find("ctn_bottom/img_profilePicture/img_photo");
        ASSERT_NE(photo, nullptr);
        EXPECT_TRUE(photo->GetComponent<Engine::Image>()->HasSprite()) << "the driver's portrait";
        EXPECT_FALSE(Overlap(CanvasRect(*doing->Find("ctn_bottom")), CanvasRect(*doing->Find("img_barBg"))))
            << "the portrait sits on the progress bar";
        EXPECT_FALSE(Overlap(CanvasRect(*doing->Find("ctn_bottom")), CanvasRect(*card.Find("btn_view"))));
    }
    EXPECT_GE(cards, 3) << "both vehicles and the one to come";
    EXPECT_EQ(current, 1);
    for (size_t i = logged; i < logLines.size(); ++i)
        EXPECT_EQ(logLines[i].find("don't contain"), std::string::npos) << logLines[i];
}

INSTANTIATE_TEST_SUITE_P(Phones, GarageVehiclesTabTest,
                         ::testing::Values(Phone{"Wide900", 900, 1600}, Phone{"Narrow720", 720, 1600},
                                           Phone{"Narrow720Notch", 720, 1600, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
