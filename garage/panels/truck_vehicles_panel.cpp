/*
 * Fills a scrolling list with one cell per configured vehicle plus a last cell for the vehicle
 * still to come, and handles a press on a cell's view button. Opening the panel reads the vehicle
 * rows and builds the list, which calls back for each cell by index; the cell then queries its
 * state and shows the matching container. A press either sends a preview event or, when the
 * vehicle's resources need an update, leads to the download tip or the no-network panel. A cell's
 * id and state must be set before it is drawn, since drawing and clicking both read them.
 */
#include "garage/panels/truck_vehicles_panel.h"

#include <algorithm>
#include <mutex>

#include "engine/scene/prefab.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/panels/download_truck_no_network_panel.h"
#include "garage/panels/garage_ui.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_resource_load_controller.h"
#include "resources/asset_bundle_download.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
namespace UI = GarageUI;

namespace {

Tavol::Framework::IArchitecture* Architecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

}  // namespace

// Scales linearly to 583 at 100 percent but never goes below 47.7: 50 gives 291.5, while 8 would
// give 46.64 and so yields 47.7. Values 0 to 8 therefore look the same. There is no upper clamp,
// so a percent above 100 gives a bar wider than 583.
float TruckVehicleBarWidth(int percent) { return std::max(static_cast<float>(percent) * 583.0f / 100.0f, 47.7f); }

// Both callbacks capture the same shared slot, so a request stored by ok is visible to
// downloadingClose even after the callbacks have been copied. They hold the vehicle id and no
// cell, so they don't depend on the cell's lifetime.
TruckViewDownloadActions MakeTruckViewDownloadActions(int truckId) {
    using Tavol::Framework::AssetBundles::DownloadInfo;
    // The request this tip started, kept apart from the controller's "last
    // started" request, which a later automatic download may replace.
    auto mine = std::make_shared<std::shared_ptr<DownloadInfo>>();
    TruckViewDownloadActions actions;
    actions.ok = [truckId, mine] {
        TruckResourceLoadController* loader = TruckResourceLoadController::Instance();
        loader->DownloadTruckAssetBundleByTruckId(truckId, TruckDownloadType::UserClick);
        std::string url;
        TruckGuard("TruckVehicleItem.Download", [&] { url = TruckFunc::Instance()->GetTruckAssetBundleUrlByTruckId(truckId); });
        const std::shared_ptr<DownloadInfo>& latest = loader->TruckAssetDownloadInfo();
        // The controller's latest request is adopted only if its url is this vehicle's. If the url
        // stayed empty or another vehicle's request is the latest, the slot keeps what it had, and
        // closing can't abort a foreign download.
        if (latest && !url.empty() && latest->url == url) *mine = latest;
    };
    actions.downloadingClose = [truckId, mine] {
        // The local copy keeps the request alive through Abort even if the slot is overwritten
        // meanwhile.
        const std::shared_ptr<DownloadInfo> request = *mine;
        if (!request || !request->requester) {
            LogUtils::LogWarning("TruckVehicleItem: no download of vehicle " + std::to_string(truckId) + " to stop");
            return;
        }
        request->requester->Abort();
    };
    return actions;
}

// --- Cell ------------------------------------------------------------------

void TruckVehicleItem::Bind() {
    // The lookups run once per cell, so the click is bound once however often the cell is
    // refilled. The later null checks cover children the template lacks.
    if (mBound) return;
    mBound = true;
    Engine::GameObject& self = GetGameObject();
    ctn_unDownload = self.Find("ctn_unDownload");
    ctn_lock = self.Find("ctn_lock");
    ctn_unComplete = self.Find("ctn_unComplete");
    ctn_completed = self.Find("ctn_completed");
    ctn_forward = self.Find("ctn_forward");
    img_barColor = UI::Find<Engine::RectTransform>(self, "ctn_unComplete/img_barColor");
    text_progress = UI::Find<Engine::Text>(self, "ctn_unComplete/text_progress");
    text_carName = UI::Find<Engine::Text>(self, "text_carName");
    text_licensePlate = UI::Find<Engine::Text>(self, "text_licensePlate");
    UI::SetText(self, "btn_view/Label", UI::LocalisedOr("truck_refit_view", "View"));
    mViewClick = UI::BindButton(self, "btn_view", [this] { OnBtnViewClick(); }, "TruckVehicleItem");
}

void TruckVehicleItem::Refresh(const TruckRegionConfigData& row) {
    RefreshData(row);
    RefreshShow();
}

// Takes only the id from the row and queries the state afresh. Without an architecture the state
// is None, which leaves the state containers and the view button hidden.
void TruckVehicleItem::RefreshData(const TruckRegionConfigData& row) {
    Bind();
    mTruckId = row.id;
    Tavol::Framework::IArchitecture* architecture = Architecture();
    mState = architecture ? architecture->SendQuery(TruckDataQueryGetTruckListItemState(row.id)) : VehicleItemState::None;
}

bool TruckVehicleItem::CanView() const {
    return mState == VehicleItemState::UnComplete || mState == VehicleItemState::Completed;
}

// Sets every container on each call, so a cell refilled for another vehicle keeps nothing of its
// former state. UnDownload and Lock share ctn_lock; ctn_unDownload stays hidden in all states.
void TruckVehicleItem::RefreshShow() {
    Bind();
    if (ctn_unDownload) ctn_unDownload->SetActive(false);
    if (ctn_lock) ctn_lock->SetActive(mState == VehicleItemState::UnDownload || mState == VehicleItemState::Lock);
    if (ctn_unComplete) ctn_unComplete->SetActive(mState == VehicleItemState::UnComplete);
    if (ctn_completed) ctn_completed->SetActive(mState == VehicleItemState::Completed);
    if (ctn_forward) ctn_forward->SetActive(mState == VehicleItemState::Forward);
    // Only a vehicle that can be shown in the workshop offers the button.
    UI::SetActive(GetGameObject(), "btn_view", CanView());
    TruckFunc* func = TruckFunc::Instance();
    std::string name;
    // An id past the total marks the vehicle still to come: with 12 vehicles, id 13 gets the
    // common text instead of a name lookup.
    if (mTruckId > func->GetTotalTruckCount()) {
        name = UI::LocalisedOr("common_truck", "Coming soon");
    } else {
        TruckGuard("TruckVehicleItem.RefreshShow", [&] { name = func->GetTruckNameByTruckId(mTruckId); });
    }
    if (text_carName) text_carName->SetText(name);
    if (text_licensePlate) text_licensePlate->SetText("No." + std::to_string(mTruckId));
    switch (mState) {
        case VehicleItemState::UnDownload:
        case VehicleItemState::Lock: RefreshPhoto(ctn_lock, false); break;
        case VehicleItemState::UnComplete:
            RefreshPhoto(ctn_unComplete, true);
            RefreshProgress();
            break;
        case VehicleItemState::Completed: RefreshPhoto(ctn_completed, true); break;
        default: break;
    }
}

void TruckVehicleItem::RefreshPhoto(Engine::GameObject* container, bool showDriver) {
    if (!container) return;
    if (auto* car = UI::Find<Engine::Image>(*container, "img_car")) {
        TruckFunc::Instance()->SetTruckListAvatar(mTruckId, mState, car);
        // The car glyph stands in only until the vehicle's picture is there.
        UI::SetActive(car->GetGameObject(), "glyph", !car->HasSprite());
    }
    Engine::GameObject* photo = container->Find("ctn_bottom/img_profilePicture/img_photo");
    if (photo) photo->SetActive(showDriver);
    // The driver picture is requested only where it is shown; the file name follows the id, so
    // vehicle 3 loads driver_3.png.
    if (showDriver && photo) {
        UI::LoadSpriteInto(photo->GetComponent<Engine::Image>(),
                           "common/texture/truck_vehicles/driver_" + std::to_string(mTruckId) + ".png", "common.ab");
    }
}

// The query carries no vehicle id, so the percentage doesn't depend on which cell asks. Only the
// bar's width changes; its height is kept from the template.
void TruckVehicleItem::RefreshProgress() {
    Tavol::Framework::IArchitecture* architecture = Architecture();
    const int percent = architecture ? architecture->SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepPercent{}) : 0;
    if (text_progress) text_progress->SetText(std::to_string(percent) + "%");
    if (img_barColor) img_barColor->SetSizeDelta({TruckVehicleBarWidth(percent), img_barColor->SizeDelta().y});
}

void TruckVehicleItem::OnBtnViewClick() {
    Tavol::Framework::IArchitecture* architecture = Architecture();
    if (!architecture || !CanView()) return;
    if (!architecture->SendQuery(IsNeedTruckAssetBundleUpdateQuery(mTruckId))) {
        architecture->SendEvent(TruckPreviewEvent{mTruckId});
        return;
    }
    PopDownloadTruckTipPanel();
}

// Net states 1 and 2 lead to the download tip; any other opens the no-network panel, whose retry
// comes back here.
void TruckVehicleItem::PopDownloadTruckTipPanel() {
    const int net = TruckManager::GetTruckDownloadNetState();
    const int truckId = mTruckId;
    if (net == 1 || net == 2) {
        TruckViewDownloadActions actions = MakeTruckViewDownloadActions(truckId);
        TruckHallHooks::DownloadTip(truckId, actions.ok, actions.downloadingClose);
        return;
    }
    // The cell may be destroyed while the no-network panel is open, so retry holds a handle and
    // looks the cell up when pressed. It returns false while the net state is still neither 1 nor
    // 2, and true otherwise, even if the cell is gone.
    Engine::Handle<TruckVehicleItem> self(this);
    auto retry = [self]() -> bool {
        const int state = TruckManager::GetTruckDownloadNetState();
        if (state != 1 && state != 2) return false;
        if (TruckVehicleItem* item = self.Get()) item->PopDownloadTruckTipPanel();
        return true;
    };
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL, Tavol::Framework::UILevel::AlwayTop,
                                       Tavol::Framework::PanelOpenAction::Normal, "common.ab",
                                       std::make_shared<DownloadTruckNoNetworkPanelData>(nullptr, retry, nullptr));
}

// --- Panel -----------------------------------------------------------------

void TruckVehiclesPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<TruckVehiclesPanel>("TruckVehiclesPanel", [](TruckVehiclesPanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckVehicleItem>("TruckVehicleItem", [](TruckVehicleItem&, Engine::PropertyReader&) {});
    });
}

Tavol::Framework::IArchitecture* TruckVehiclesPanel::GetArchitecture() { return Architecture(); }

void TruckVehiclesPanel::OnOpen(const Tavol::Framework::UIDataPtr&) { InitAllList(); }

// Runs on every open, so rows and cell states are read anew. The map is cleared first because its
// entries belong to the previous list.
void TruckVehiclesPanel::InitAllList() {
    scroll_truckList = GetGameObject().Find("scroll_truckList");
    mTruckRegionDatas = TruckFunc::Instance()->GetAllTruckRegionDataToList();
    mTruckVehicleItemMap.clear();
    if (!scroll_truckList) {
        LogUtils::LogError("TruckVehiclesPanel: the template has no scroll_truckList");
        return;
    }
    Engine::GameObject* content = scroll_truckList->Find("Viewport/Content");
    // The first child of Content serves as the pattern for new cells. If it is missing or later
    // destroyed, the factory returns null, which InitTruckListItem skips.
    Engine::GameObject* cellTemplate = content && content->ChildCount() > 0 ? content->Child(0) : nullptr;
    Engine::Handle<Engine::GameObject> templateHandle(cellTemplate);
    mCustomTruckList = std::make_unique<CustomList>(scroll_truckList, [templateHandle](Engine::GameObject& parent) {
        Engine::GameObject* original = templateHandle.Get();
        return original ? Engine::Instantiate(*original, &parent, false) : nullptr;
    });
    // One more than the rows: 12 rows give 13 cells, indices 0 to 12, the last having no row
    // behind it.
    const int count = static_cast<int>(mTruckRegionDatas.size()) + 1;
    mCustomTruckList->InitList([this](Engine::GameObject* cell, int index) { InitTruckListItem(cell, index); },
                               &GetGameObject(), count, 1, 0.0f, mListItemVerticalSpacing, 0.0f,
                               mListItemContentBottomSpacing, 0.0f, 17.0f, true, true);
}

void TruckVehiclesPanel::InitTruckListItem(Engine::GameObject* cell, int index) {
    if (!cell) return;
    TruckRegionConfigData row;
    if (index >= 0 && index < static_cast<int>(mTruckRegionDatas.size())) {
        row = mTruckRegionDatas[static_cast<size_t>(index)];
    } else {
        // With 12 rows, index 12 becomes id 13. The other fields keep their defaults, which is
        // enough because the cell uses only the id.
        row.id = static_cast<int>(mTruckRegionDatas.size()) + 1;  // the vehicle still to come
    }
    auto* item = cell->GetComponent<TruckVehicleItem>();
    if (!item) item = cell->AddComponent<TruckVehicleItem>();
    item->Refresh(row);
    mTruckVehicleItemMap[row.id] = item;
}

// The list is disposed before the map is emptied and the base class closes; the list object itself
// remains until the next open replaces it.
void TruckVehiclesPanel::OnClose() {
    if (mCustomTruckList) mCustomTruckList->dispose();
    mTruckVehicleItemMap.clear();
    UIPanel::OnClose();
}

}  // namespace Tavol::Common
