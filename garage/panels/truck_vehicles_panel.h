#pragma once
// The vehicles tab: every vehicle of the tables plus one place-holder for the
// vehicle still to come, the first at the bottom, each with its state, name,
// plate number, picture, driver and progress. A finished vehicle, or the
// current one, can be viewed in the workshop; one whose bundle's address
// changed is downloaded again first.
//
// Template: TemplateRes::TRUCK_VEHICLES_PANEL in "common.ab" (layer
// NavigationPanelLower). Children: "scroll_truckList" (a ScrollRect whose
// content's first child is the cell template). A cell is a TruckVehicleItem
// with "ctn_unDownload", "ctn_lock", "ctn_unComplete", "ctn_completed",
// "ctn_forward" (each may hold "img_car" and
// "ctn_bottom/img_profilePicture/img_photo"), "text_carName",
// "text_licensePlate", "ctn_unComplete/img_barColor",
// "ctn_unComplete/text_progress" and the button "btn_view".
//
// Frame loop only.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "garage/data/truck_config.h"
#include "ui/ui_panel.h"
#include "ui/widgets/custom_list.h"

namespace Tavol::Common {

// The progress bar's width for a completion percentage.
float TruckVehicleBarWidth(int percent);

// What the View button hands the download tip for a vehicle whose bundle
// must be fetched again: ok starts the download, downloadingClose aborts that
// download only (never a later one of another vehicle).
struct TruckViewDownloadActions {
    std::function<void()> ok;
    std::function<void()> downloadingClose;
};
TruckViewDownloadActions MakeTruckViewDownloadActions(int truckId);

class TruckVehicleItem : public Engine::Component {
public:
    Engine::GameObject* ctn_unDownload = nullptr;
    Engine::GameObject* ctn_lock = nullptr;
    Engine::GameObject* ctn_unComplete = nullptr;
    Engine::GameObject* ctn_completed = nullptr;
    Engine::GameObject* ctn_forward = nullptr;
    Engine::RectTransform* img_barColor = nullptr;
    Engine::Text* text_progress = nullptr;
    Engine::Text* text_carName = nullptr;
    Engine::Text* text_licensePlate = nullptr;
    int mTruckId = 0;
    VehicleItemState mState = VehicleItemState::None;

    void Refresh(const TruckRegionConfigData& row);
    void RefreshData(const TruckRegionConfigData& row);
    void RefreshShow();
    void RefreshPhoto(Engine::GameObject* container, bool showDriver);
    void RefreshProgress();
    void OnBtnViewClick();
    // Whether the View button is offered (the vehicle can be shown).
    bool CanView() const;

protected:
    void OnDestroy() override { mViewClick = {}; }

private:
    void Bind();
    void PopDownloadTruckTipPanel();
    Engine::Subscription mViewClick;
    bool mBound = false;
};

class TruckVehiclesPanel : public Tavol::Framework::UIPanel {
public:
    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();

    Engine::GameObject* scroll_truckList = nullptr;
    std::unique_ptr<CustomList> mCustomTruckList;
    float mListItemContentBottomSpacing = 267.0f;
    float mListItemVerticalSpacing = 30.0f;
    std::vector<TruckRegionConfigData> mTruckRegionDatas;
    std::map<int, TruckVehicleItem*> mTruckVehicleItemMap;

    void InitAllList();
    void InitTruckListItem(Engine::GameObject* cell, int index);

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
};

}  // namespace Tavol::Common
