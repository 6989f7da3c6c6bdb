/*
 * Shows and edits lists of screw boxes, with the same box and list classes serving the editing
 * view and the collect-order area. The forSetOrder flag picks the records behind a list: the
 * panel's working model or its collect order. A box view holds just its index; its clicks go
 * through the list controller or the panel, which work on the records, and the views are then
 * built again from them. The order area's controller passes its buttons on to the collect order
 * and redraws the recorded screws and its box list. Init has to run on each component before
 * anything else, because it sets the pointers the other methods follow.
 */
#include "devtools/level_edit_boxes.h"

#include <algorithm>

#include "devtools/editor_widgets.h"
#include "devtools/level_edit_items.h"
#include "devtools/level_edit_panel.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "puzzle/board/board_templates.h"

namespace Tavol::DevTools {

using Engine::Color;
using Engine::GameObject;
using namespace EditorWidgets;
namespace BT = Tavol::Common::BoardTemplates;
using Common::GameNailBoxData;
using Common::GameNailData;
using Common::NailType;

namespace {

// In the order area a new box also gets this many blank hole texts.
constexpr int kNewBoxHoles = 3;
constexpr float kRecordedScale = 0.8f;

}  // namespace

// --- Box -------------------------------------------------------------------------

void GameLevelEditNailBox::Init(GameLevelEditNailBoxController& controller, int index, bool setOrder) {
    mGameLevelEditNailBoxController = &controller;
    mIndex = index;
    forSetOrder = setOrder;
    auto* body = Place(&GetGameObject(), "ctn_nailBox", {0, 10}, {150, 56})
                     ->AddComponent<Engine::Image>();
    body->shape = Engine::ImageShape::RoundedRect;
    body->cornerRadius = 10;
    // The background takes no hits; clicks on the box are meant for the hole buttons inside it.
    body->SetRaycastTarget(false);
    ctn_nailBox = &body->GetGameObject();

    GameObject* box = &GetGameObject();
    // The order area needs a lower button row because its holes carry a label below them. The
    // label's centre lies at 10 - 30 = -20 and its lower edge at -27, while buttons at -44 with
    // height 22 reach up to -33.
    const float y = forSetOrder ? -44 : -30;
    const glm::vec2 small = forSetOrder ? glm::vec2{40, 22} : glm::vec2{34, 20};
    // The next colour is worked out once, when the view is built. That is enough because a colour
    // change rebuilds the view, and the new button then holds the following colour. The remainder
    // takes the last colour back to 0.
    const int next = (controller.ColorIndex(index) + 1) % Common::kNailColorCount;
    MakeButton(box, "btn_color", {forSetOrder ? -50.0f : -66.0f, y}, small, "c", [this, next] { ChangeBoxColor(next); },
               mSubs);
    MakeButton(box, "btn_holeAdd", {forSetOrder ? 0.0f : -28.0f, y}, small, "h+", [this] { ChangeNailHoleCount(1); },
               mSubs);
    MakeButton(box, "btn_holeRemove", {forSetOrder ? 50.0f : 10.0f, y}, small, "h-",
               [this] { ChangeNailHoleCount(-1); }, mSubs);
    // Boxes of the order area have no add and delete buttons of their own; the area's "+box" and
    // "-box" work on the end of the list.
    if (!forSetOrder) {
        MakeButton(box, "btn_add", {46, y}, {26, 20}, "<", [this] { AddBoxClick(); }, mSubs);
        MakeButton(box, "btn_delete", {74, y}, {26, 20}, "x", [this] { DeleteClick(); }, mSubs,
                   Color{0.6f, 0.2f, 0.2f, 1});
    }
    // The hole views must exist before RefreshShow, which gives them their heads and click
    // listeners.
    FixHoleCount();
    RefreshShow();
}

// Builds bare hole views, with buttons that have no listener yet. RefreshNailHole has to follow,
// or the holes would not react to clicks.
void GameLevelEditNailBox::FixHoleCount() {
    GameObject* body = ctn_nailBox.Get();
    if (!body) return;
    const auto& holes = mGameLevelEditNailBoxController->Holes(mIndex);
    DestroyChildren(*body);
    // Holes sit 40 apart until they would outgrow 140 units. Three holes keep 40, since 140 / 3 is
    // about 46.7; five get 28. The empty case avoids a division by zero.
    const float step = holes.empty() ? 0 : std::min(40.0f, 140.0f / holes.size());
    for (size_t h = 0; h < holes.size(); ++h) {
        // Centres the row on the box: three holes at step 40 land at -40, 0 and 40.
        const float x = (static_cast<float>(h) - (holes.size() - 1) / 2.0f) * step;
        auto* hole = Place(body, "hole_" + std::to_string(h), {x, 0}, {step - 4, step - 4})
                         ->AddComponent<Engine::Image>();
        hole->shape = Engine::ImageShape::ScrewHead;
        hole->SetColor(Color{0.08f, 0.08f, 0.1f, 0.85f});
        hole->GetGameObject().AddComponent<Engine::Button>();
    }
}

void GameLevelEditNailBox::RefreshShow() {
    if (GameObject* body = ctn_nailBox.Get())
        body->GetComponent<Engine::Image>()->SetColor(BT::NailColor(mGameLevelEditNailBoxController->ColorIndex(mIndex)));
    RefreshNailHole();
}

// Adds a click listener to each hole button, so it may run only once for the views FixHoleCount
// made. A second run on the same views would make one click act twice.
void GameLevelEditNailBox::RefreshNailHole() {
    GameObject* body = ctn_nailBox.Get();
    if (!body) return;
    const auto& holes = mGameLevelEditNailBoxController->Holes(mIndex);
    // Bounded by both the records and the views, so a difference between the two cannot index past
    // either.
    for (size_t h = 0; h < holes.size() && h < body->ChildCount(); ++h) {
        GameObject* view = body->Child(h);
        const int hole = static_cast<int>(h);
        if (auto* button = view->GetComponent<Engine::Button>()) {
            if (forSetOrder) mSubs.push_back(button->onClick.Add([this, hole] { InsetNailFromOrderArea(hole); }));
            else mSubs.push_back(button->onClick.Add([this, hole] { ChangeNailHoleType(hole); }));
        }
        RefreshSingleNailHole(*view, holes[h]);
        if (forSetOrder) {
            // The location input: the screw placed in this hole.
            const std::vector<std::string>* texts = mGameLevelEditNailBoxController->HoleTexts(mIndex);
            // A hole beyond the end of the texts counts as empty and shows "+".
            const std::string text = texts && h < texts->size() ? (*texts)[h] : std::string();
            if (!view->Find("input_nailLocation"))
                LabelAt(view, "input_nailLocation", {0, -30}, {40, 14}, text.empty() ? "+" : text, 11);
        }
    }
}

// Picks the head to draw for one hole. In the editing view it is the hole's own type; in the order
// area the placed screw's type replaces it when that screw can be found. Without a level, a
// readable location or a matching screw, the hole's own type stays.
void GameLevelEditNailBox::RefreshSingleNailHole(GameObject& hole, NailType curNailType) {
    auto* image = hole.GetComponent<Engine::Image>();
    NailType shown = curNailType;
    if (!forSetOrder) {
        // The cast carries the number over, so ScrewHeadShape must give its heads the same values
        // as NailType.
        image->screwHead = static_cast<Engine::ScrewHeadShape>(shown);
        return;
    }
    // An order-area hole shows the head of the screw placed in it.
    const std::vector<std::string>* texts = mGameLevelEditNailBoxController->HoleTexts(mIndex);
    GameObject* body = ctn_nailBox.Get();
    // The hole's index is not passed in, so it is found by comparing addresses with the body's
    // children. This relies on child h showing hole h, as FixHoleCount builds them.
    for (size_t h = 0; texts && body && h < body->ChildCount() && h < texts->size(); ++h) {
        if (body->Child(h) != &hole || (*texts)[h].empty()) continue;
        if (const Common::GameChildLevelData* level = mGameLevelEditNailBoxController->Panel().TestLevelData())
            if (auto loc = ParseHoleLocation((*texts)[h]))
                if (const GameNailData* n = FindNailAt(*level, *loc)) shown = n->nailType;
    }
    image->screwHead = static_cast<Engine::ScrewHeadShape>(shown);
}

// In the editing view a successful edit rebuilds the list and destroys this very view. The call
// must therefore stay the last thing done here, and likewise in the other edits below.
void GameLevelEditNailBox::ChangeNailHoleCount(int delta) {
    mGameLevelEditNailBoxController->ChangeNailHoleCount(mIndex, delta);
}

void GameLevelEditNailBox::ChangeBoxColor(int colorIndex) {
    mGameLevelEditNailBoxController->ChangeBoxColor(mIndex, colorIndex);
}

void GameLevelEditNailBox::ChangeNailHoleType(int index) {
    mGameLevelEditNailBoxController->ChangeNailHoleType(mIndex, index);
}

// Goes to the panel instead of the list, because placing a screw needs the area's current
// selection as well as the hole.
void GameLevelEditNailBox::InsetNailFromOrderArea(int index) {
    mGameLevelEditNailBoxController->Panel().InsetNailFromOrderArea(mIndex, index);
}

void GameLevelEditNailBox::DeleteClick() { mGameLevelEditNailBoxController->DeleteBox(mIndex); }

void GameLevelEditNailBox::AddBoxClick() { mGameLevelEditNailBoxController->AddNailBox(mIndex); }

GameNailBoxData GameLevelEditNailBox::GetGameNailBoxData() const {
    return {mGameLevelEditNailBoxController->ColorIndex(mIndex), mGameLevelEditNailBoxController->Holes(mIndex)};
}

// Adds one entry per hole whose text reads as a location. The entry takes the box's colour and the
// hole's type, not the screw's present ones, because it says what the screw is to become. A list
// in the editing view has no texts and adds nothing.
void GameLevelEditNailBox::InsertCurNailLocationIdToColorIndex(LevelEditNailLocationMap& map) const {
    const std::vector<std::string>* texts = mGameLevelEditNailBoxController->HoleTexts(mIndex);
    if (!texts) return;
    const auto& holes = mGameLevelEditNailBoxController->Holes(mIndex);
    for (size_t h = 0; h < holes.size() && h < texts->size(); ++h)
        if (auto loc = ParseHoleLocation((*texts)[h])) {
            GameNailData entry;
            entry.colorIndex = mGameLevelEditNailBoxController->ColorIndex(mIndex);
            entry.nailType = holes[h];
            map.emplace_back(*loc, entry);
        }
}

// --- Box list ----------------------------------------------------------------------

void GameLevelEditNailBoxController::Init(GameLevelEditPanel& panel, bool setOrder) {
    mPanel = &panel;
    forSetOrder = setOrder;
}

int GameLevelEditNailBoxController::Count() const {
    return static_cast<int>(forSetOrder ? mPanel->mOrder->Boxes().size() : mPanel->mModel.Boxes().size());
}

// Returns a reference into the panel's records, so writing through it edits the box. It is valid
// until boxes are added or removed. at() throws on a bad index, so the edit methods ask Has first.
int& GameLevelEditNailBoxController::ColorIndex(int index) const {
    return forSetOrder ? mPanel->mOrder->Boxes().at(index).colorIndex : mPanel->mModel.Boxes().at(index).colorIndex;
}

std::vector<NailType>& GameLevelEditNailBoxController::Holes(int index) const {
    return forSetOrder ? mPanel->mOrder->Boxes().at(index).allNailHole : mPanel->mModel.Boxes().at(index).allNailHole;
}

// The null result also serves callers as the test for the editing view.
std::vector<std::string>* GameLevelEditNailBoxController::HoleTexts(int index) const {
    return forSetOrder ? &mPanel->mOrder->Boxes().at(index).holeText : nullptr;
}

// The list is emptied before `records` is read, so the argument must not be this list's own
// storage.
void GameLevelEditNailBoxController::CreateLevelNailBox(const std::vector<GameNailBoxData>& records) {
    ClearAllBox();
    for (const GameNailBoxData& r : records) {
        // Order boxes start with one blank text per hole, which keeps both vectors the same
        // length.
        if (forSetOrder)
            mPanel->mOrder->Boxes().push_back({r.colorIndex, r.allNailHole, std::vector<std::string>(r.allNailHole.size())});
        else
            mPanel->mModel.Boxes().push_back(r);
    }
    RefreshShow();
}

void GameLevelEditNailBoxController::ClearAllBox() {
    if (forSetOrder) mPanel->mOrder->Boxes().clear();
    else mPanel->mModel.Boxes().clear();
    RefreshShow();
}

void GameLevelEditNailBoxController::AddNailBox(int index) {
    // An index equal to Count() is allowed and appends: with four boxes, 0 to 4 are accepted.
    if (index < 0 || index > Count()) return;
    const std::vector<NailType> holes(kNewBoxHoles, NailType::Cross);
    if (forSetOrder) {
        auto& boxes = mPanel->mOrder->Boxes();
        boxes.insert(boxes.begin() + index, {0, holes, std::vector<std::string>(holes.size())});
    } else {
        auto& boxes = mPanel->mModel.Boxes();
        boxes.insert(boxes.begin() + index, {0, holes});
    }
    Changed();
}

void GameLevelEditNailBoxController::DeleteBox(int index) {
    if (!Has(index)) return;
    if (forSetOrder) mPanel->mOrder->Boxes().erase(mPanel->mOrder->Boxes().begin() + index);
    else mPanel->mModel.Boxes().erase(mPanel->mModel.Boxes().begin() + index);
    Changed();
}

// Types and texts grow and shrink together, so index h means the same hole in both. A box may go
// down to no holes; the empty checks matter because pop_back on an empty vector is undefined.
void GameLevelEditNailBoxController::ChangeNailHoleCount(int index, int delta) {
    if (!Has(index)) return;
    auto& holes = Holes(index);
    std::vector<std::string>* texts = HoleTexts(index);
    if (delta > 0) {
        holes.push_back(NailType::Cross);
        if (texts) texts->emplace_back();
    } else {
        if (!holes.empty()) holes.pop_back();
        if (texts && !texts->empty()) texts->pop_back();
    }
    Changed();
}

void GameLevelEditNailBoxController::ChangeBoxColor(int index, int colorIndex) {
    if (!Has(index)) return;
    ColorIndex(index) = colorIndex;
    Changed();
}

void GameLevelEditNailBoxController::ChangeNailHoleType(int index, int hole) {
    if (!Has(index)) return;
    auto& holes = Holes(index);
    if (hole < 0 || hole >= static_cast<int>(holes.size())) return;
    // One past the last type equals kNailTypeCount, and the remainder turns it into 0, the first
    // type.
    holes[hole] = static_cast<NailType>((static_cast<int>(holes[hole]) + 1) % Common::kNailTypeCount);
    Changed();
}

// On an empty list the removal passes 0 - 1 = -1, which DeleteBox turns away through Has.
void GameLevelEditNailBoxController::ChangeNailBoxCount(int delta) {
    if (delta >= 0) AddNailBox(Count());
    else DeleteBox(Count() - 1);
}

// The records are copies, so later edits in the list do not reach them.
std::vector<GameNailBoxData> GameLevelEditNailBoxController::GetCurGameNailBoxData() const {
    std::vector<GameNailBoxData> records;
    for (int i = 0; i < Count(); ++i) records.push_back({ColorIndex(i), Holes(i)});
    return records;
}

// Works through the box views, so the views must be up to date with the records. RefreshShow
// creates them last box first, and walking the children backwards restores list order. The loop
// tests i before lowering it, which lets the unsigned index stop after child 0 and skip an empty
// container.
LevelEditNailLocationMap GameLevelEditNailBoxController::GetAllNailLocationIdToColorIndexMap() const {
    LevelEditNailLocationMap map;
    GameObject* ctn = &GetGameObject();
    for (size_t i = ctn->ChildCount(); i-- > 0;)
        if (auto* box = ctn->Child(i)->GetComponent<GameLevelEditNailBox>()) box->InsertCurNailLocationIdToColorIndex(map);
    return map;
}

std::optional<std::string> GameLevelEditNailBoxController::GetCurEditOrderSelectNail() const {
    return mPanel->mOrder->GetCurSelectNailId();
}

// Safe to repeat at will, because the views keep no edits of their own.
void GameLevelEditNailBoxController::RefreshShow() {
    GameObject* ctn = &GetGameObject();
    DestroyChildren(*ctn);
    // The last child is the first box.
    for (int i = Count() - 1; i >= 0; --i) {
        // Four columns, 180 apart. Box 5 of the editing view gets 5 % 4 = 1, so x = -90, and being
        // past the first four it goes to the lower row at y = -50. The order area uses a single
        // row.
        const float x = -270 + 180.0f * (i % 4);
        const float y = forSetOrder || i < 4 ? 20.0f : -50.0f;
        GameObject* box = Place(ctn, "box_" + std::to_string(i), {x, y}, {170, forSetOrder ? 90.0f : 66.0f});
        box->AddComponent<GameLevelEditNailBox>()->Init(*this, i, forSetOrder);
    }
}

void GameLevelEditNailBoxController::Changed() {
    if (forSetOrder) mPanel->RefreshOrderArea();
    else RefreshShow();
}

// --- Collect-order area ----------------------------------------------------------------

void GameLevelEditNailOrderController::Init(GameLevelEditPanel& panel) {
    gameLevelEditPanel = &panel;
    GameObject* o = &GetGameObject();
    Panel(o, "img_back", {0, 0}, {720, 240}, kPanelColor)->SetRaycastTarget(false);
    const float y = 96;
    MakeButton(o, "btn_savaData", {-300, y}, {100, 34}, "save chain", [this] { OnBtnSavaDataClick(); }, mSubs);
    MakeButton(o, "btn_haveData", {-195, y}, {90, 34}, "reload", [this] { OnBtnHaveDataClick(); }, mSubs);
    MakeButton(o, "btn_clearData", {-100, y}, {80, 34}, "clear", [this] { OnBtnClearDataClick(); }, mSubs);
    MakeButton(o, "btn_apply", {-15, y}, {80, 34}, "apply", [this] { ApplyAllNail(); }, mSubs,
               Color{0.2f, 0.45f, 0.3f, 1});
    MakeButton(o, "btn_orderBoxAdd", {70, y}, {70, 34}, "+box", [this] { BoxList().ChangeNailBoxCount(1); }, mSubs);
    MakeButton(o, "btn_orderBoxRemove", {145, y}, {70, 34}, "-box", [this] { BoxList().ChangeNailBoxCount(-1); },
               mSubs);
    ctn_allNail = Place(o, "ctn_allNail", {0, 50}, {720, 44});
    GameObject* boxes = Place(o, "ctn_allBox", {0, -50}, {720, 130});
    gameLevelEditNailBoxController = boxes->AddComponent<GameLevelEditNailBoxController>();
    // BoxList() dereferences this handle, so the list must be created and given its panel before
    // the area's first RefreshShow.
    gameLevelEditNailBoxController->Init(panel, true);
    ctn_confirm = &EditorWidgets::Panel(o, "ctn_confirm", {0, 0}, {420, 160})->GetGameObject();
    mTipText = LabelAt(ctn_confirm.Get(), "text", {0, 30}, {400, 60}, "", 18);
    // The tips are the editor's own messages, which need the face that also draws Chinese.
    mTipText->SetFont(EditorWidgets::kMessageFont);
    // The button's object is kept so that ChangeCheckTipState can hide it for tips that ask
    // nothing.
    ctn_confirmButton = &MakeButton(ctn_confirm.Get(), "btn_confirm", {-70, -45}, {110, 40}, "confirm",
                                    [this] { OnBtnConfirmClick(); }, mSubs)
                             ->GetGameObject();
    MakeButton(ctn_confirm.Get(), "btn_cancel", {70, -45}, {110, 40}, "cancel", [this] { OnBtnCancelClick(); }, mSubs);
    ctn_confirm->SetActive(false);
}

const Common::GameChildLevelData* GameLevelEditNailOrderController::GetBoardPuzzleGameChildLevelData() const {
    return gameLevelEditPanel->TestLevelData();
}

void GameLevelEditNailOrderController::StartLevel(const std::string& levelId) {
    gameLevelEditPanel->mOrder->StartLevel(levelId);
    RefreshShow();
}

void GameLevelEditNailOrderController::OnGameEditModeDestroyNailEvent(
    const Common::GameNailInLevelLocationData& location) {
    GenerateTempNail(location);
}

// Records the screw, rebuilds the row and returns the last view. This relies on the collect order
// appending the new record and on RefreshShow adding views in record order. The result is nullptr
// when the row is gone or has no screws, and the pointer lasts only until the next RefreshShow.
GameLevelEditNail* GameLevelEditNailOrderController::GenerateTempNail(
    const Common::GameNailInLevelLocationData& location) {
    gameLevelEditPanel->mOrder->OnGameEditModeDestroyNailEvent(location);
    RefreshShow();
    GameObject* nails = ctn_allNail.Get();
    if (!nails || nails->ChildCount() == 0) return nullptr;
    return nails->Child(nails->ChildCount() - 1)->GetComponent<GameLevelEditNail>();
}

void GameLevelEditNailOrderController::SelectNail(int recordedIndex) {
    gameLevelEditPanel->mOrder->SelectNail(recordedIndex);
    RefreshShow();
}

std::optional<std::string> GameLevelEditNailOrderController::GetCurSelectNailId() const {
    return gameLevelEditPanel->mOrder->GetCurSelectNailId();
}

void GameLevelEditNailOrderController::ClearAllSortNail() {
    gameLevelEditPanel->mOrder->ClearAllSortNail();
    RefreshShow();
}

void GameLevelEditNailOrderController::ChangeCheckTipState(bool isShow, int des, const std::string& levelStr) {
    if (!ctn_confirm) return;
    ctn_confirm->SetActive(isShow);
    // Hiding leaves the old text in place, since the next showing sets it again.
    if (!isShow) return;
    // des: 0 the overwrite question, 1 the empty id, 2 the count check.
    if (mTipText)
        mTipText->SetText(des == 1   ? std::string(GameLevelEditPanel::kEmptyIdText)
                          : des == 2 ? std::string(LevelEditCollectOrder::kCountMismatchText)
                                     : LevelEditCollectOrder::AlreadyExistsText(levelStr));
    // Only the overwrite question has something to confirm; the other two tips leave just the
    // cancel button to close them.
    if (ctn_confirmButton) ctn_confirmButton->SetActive(des == 0);
}

// Turns each refusal of the collect order into its tip. AlreadyExists is the one that can go on:
// its confirm button exports again without the repeat check. A successful save opens no tip from
// here.
void GameLevelEditNailOrderController::ExportCollectChains(bool withCheckRepeat) {
    using R = LevelEditCollectOrder::ChainResult;
    const std::string id = gameLevelEditPanel->input_testLevel->GetText();
    switch (gameLevelEditPanel->mOrder->ExportCollectChains(withCheckRepeat)) {
    case R::NoLevel: ChangeCheckTipState(true, 1, id); break;
    case R::CountMismatch: ChangeCheckTipState(true, 2, id); break;
    case R::AlreadyExists: ChangeCheckTipState(true, 0, id); break;
    case R::Saved: break;
    }
}

// Passes false so that the question just answered is not raised a second time.
void GameLevelEditNailOrderController::OnBtnConfirmClick() {
    ChangeCheckTipState(false, 0, "");
    gameLevelEditPanel->mOrder->ExportCollectChains(false);
}

void GameLevelEditNailOrderController::OnBtnCancelClick() { ChangeCheckTipState(false, 0, ""); }

void GameLevelEditNailOrderController::ReloadAlreadyHaveNailData() {
    gameLevelEditPanel->mOrder->ReloadAlreadyHaveNailData();
    RefreshShow();
}

void GameLevelEditNailOrderController::OnBtnHaveDataClick() { ReloadAlreadyHaveNailData(); }

// Clears the records of both parts directly and redraws once at the end. The list's ClearAllBox
// would add a redraw of its own.
void GameLevelEditNailOrderController::OnBtnClearDataClick() {
    gameLevelEditPanel->mOrder->ClearAllSortNail();
    gameLevelEditPanel->mOrder->Boxes().clear();
    RefreshShow();
}

// Applying may alter the level's screws, and the heads drawn here are read from that level, so a
// redraw follows.
void GameLevelEditNailOrderController::ApplyAllNail() {
    gameLevelEditPanel->mOrder->ApplyAllNail();
    RefreshShow();
}

// Rebuilds both parts of the area from the collect order and the test level. Callers change the
// records first and call this afterwards.
void GameLevelEditNailOrderController::RefreshShow() {
    GameObject* nails = ctn_allNail.Get();
    if (!nails) return;
    DestroyChildren(*nails);
    const Common::GameChildLevelData* level = GetBoardPuzzleGameChildLevelData();
    const auto& recorded = gameLevelEditPanel->mOrder->Recorded();
    const auto selected = GetCurSelectNailId();
    for (size_t i = 0; i < recorded.size(); ++i) {
        GameObject* view = BT::CreateNailView(nails);
        view->SetName("recorded_" + std::to_string(i));
        // Screws are 46 apart, 15 to a row: index 14 lands at -335 + 644 = 309, inside the
        // 720-wide strip, whose half is 360.
        view->GetRectTransform()->SetAnchoredPosition({-335 + 46.0f * (i % 15), 4});
        view->GetTransform().SetLocalScale({kRecordedScale, kRecordedScale, 1});
        auto* nail = view->AddComponent<GameLevelEditNail>();
        nail->InitRecorded(*this, static_cast<int>(i));
        // A record whose screw is not found in the level, or that has no level at all, still gets
        // a view with default data. Views and records thus keep the same count and order, which
        // the index given to InitRecorded depends on.
        const GameNailData* n = level ? FindNailAt(*level, recorded[i]) : nullptr;
        nail->SetGameNailData(n ? *n : GameNailData{}, recorded[i], *this);
        // The selection is matched by location text and not by index, so two records of one
        // location would both be marked.
        nail->ChangeSelectState(selected && *selected == HoleLocationText(recorded[i]));
    }
    BoxList().RefreshShow();
}

}  // namespace Tavol::DevTools
