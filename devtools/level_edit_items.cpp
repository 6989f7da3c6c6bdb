/*
 * Builds and drives the editor's scene objects: boards, screws, and the cells of the board picker.
 * Boards and placed screws store indices, not pointers, and look their record up in the panel's
 * model at each use, so an index out of range gives null. A position drag moves the scene object
 * alone; its end writes the model and calls MarkDirty. A recorded screw differs: it owns a copy of
 * its data and answers to the order controller. An item's Init or InitRecorded has to run before
 * its other methods, as it sets the panel or controller they use.
 */
#include "devtools/level_edit_items.h"

#include <algorithm>
#include <cmath>

#include "devtools/editor_widgets.h"
#include "devtools/level_edit_names.h"
#include "devtools/level_edit_panel.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "framework/log_utils.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/nail_kind_marks.h"
#include "puzzle/flow/game_func.h"

namespace Tavol::DevTools {

using namespace LevelEditNames;

namespace {

constexpr float kNailButton = 22;
constexpr float kRadToDeg = 57.2957795f;
// The most lines a chained screw draws, however many ids it is bound to.
constexpr int kChainLinks = 3;

void SetAnchored(GameObject& go, glm::vec2 pos) { go.GetRectTransform()->SetAnchoredPosition(pos); }

Color ToColor(const Common::BoardVector& v) { return Color{v.x, v.y, v.z, v.w}; }

}  // namespace

// --- Board item ----------------------------------------------------------------

Common::GameBoardData* GameLevelEditGameBoardItem::Record() const {
    // The order of the tests matters: the layer index is proved before the layer is fetched, and
    // the element index before the element is read. An element that is no board, such as a loose
    // screw, also gives null.
    if (!mGameLevelEditPanel) return nullptr;
    LevelEditModel& model = mGameLevelEditPanel->mModel;
    if (mParentLayerIndex < 0 || mParentLayerIndex >= kEditLayerCount) return nullptr;
    const auto& layer = model.Layer(mParentLayerIndex);
    if (mElement < 0 || mElement >= static_cast<int>(layer.size()) || !layer[mElement].isBoard) return nullptr;
    return &model.At(mParentLayerIndex, mElement).board;
}

bool GameLevelEditGameBoardItem::Init(GameLevelEditPanel& panel, int parentLayerIndex, int element) {
    // These three fields come first because Record() finds the board through them. Init returns
    // false when there is no board record or its shape is unknown, and then no parts or listeners
    // have been made.
    mGameLevelEditPanel = &panel;
    mParentLayerIndex = parentLayerIndex;
    mElement = element;
    const Common::GameBoardData* b = Record();
    if (!b) return false;
    mBoardId = b->boardId;
    const Common::BoardShape* shape = Common::FindBoardShape(mBoardId);
    if (!shape) {
        LogUtils::LogError("level editor: the board shape \"" + mBoardId + "\" is not built in; not shown");
        return false;
    }
    // The unscaled size is kept apart from the scale, so each later size is worked out from the
    // shape and not from the size shown last.
    mOriSize = {shape->width, shape->height};
    mCurScale = {b->scale.x, b->scale.y};
    mCurCorePos = {b->centerOfMess.x, b->centerOfMess.y};
    GameObject* item = &GetGameObject();
    auto* rt = item->GetRectTransform();
    rt->SetAnchoredPosition({b->pos.x, b->pos.y});
    item->GetTransform().SetLocalEulerAngles({0, 0, b->rotation});

    auto* frame = Fill(item, "img_select")->AddComponent<Engine::Image>();
    frame->shape = Engine::ImageShape::RoundedRect;
    frame->cornerRadius = 12;
    frame->border = 3;
    frame->SetColor(Engine::Color{0.3f, 1, 0.4f, 1});
    // The frame, like the core mark further down, lets the pointer pass, so that a press on it
    // still reaches the board.
    frame->SetRaycastTarget(false);
    frame->GetGameObject().GetRectTransform()->SetSizeDelta({12, 12});
    img_select = &frame->GetGameObject();
    if (GameObject* piece = Common::GameFunc::Instance().GetBoardObj(mBoardId, item, true)) {
        mCurGameBoard = piece;
        auto* prt = piece->GetRectTransform();
        // Anchors from corner to corner with a zero size delta make the piece follow the item's
        // size, so RefreshSize has to resize the item alone.
        prt->SetAnchorMin({0, 0});
        prt->SetAnchorMax({1, 1});
        prt->SetSizeDelta({0, 0});
        if (GameObject* shadow = piece->Find("ctn_view/img_border_shadow")) shadow->SetAsFirstSibling();
        if (GameObject* light = piece->Find("ctn_view/img_border_light"))
            light->GetComponent<Engine::Image>()->SetAlpha(1);
        if (GameObject* img = piece->Find("ctn_view/img_board")) {
            auto* image = img->GetComponent<Engine::Image>();
            image->SetColor(ToColor(b->boardColor));
            image->SetRaycastTarget(true);
        }
    }
    auto* core = Place(item, "img_core", {0, 0}, {12, 12})->AddComponent<Engine::Image>();
    core->shape = Engine::ImageShape::Circle;
    core->SetColor(Engine::Color{1, 0.3f, 0.3f, 0.9f});
    core->SetRaycastTarget(false);
    img_core = &core->GetGameObject();
    ctn_nail = Place(item, "ctn_nail", {0, 0}, {0, 0});
    // These two run once img_core exists; RefreshCore would otherwise skip the mark and leave it
    // at 0, 0.
    RefreshSize();
    RefreshCore();

    auto* trigger = item->AddComponent<Engine::EventTrigger>();
    // The listeners capture this, so their subscriptions are kept in the item's own mSubs.
    mSubs.push_back(trigger->AddListener(PointerEventType::PointerDown,
                                         [this](PointerEventData& p) { OnPointerDown(p.position); }));
    mSubs.push_back(
        trigger->AddListener(PointerEventType::Drag, [this](PointerEventData& p) { OnDrag(p.position); }));
    mSubs.push_back(trigger->AddListener(PointerEventType::EndDrag, [this](PointerEventData&) { OnEndDrag(); }));

    // The control group: the rotate handle above the board.
    ctn_control = Place(item, "ctn_control", {0, 0}, {0, 0});
    // Half the scaled height plus 34 puts the handle above the top edge: a height of 200 at scale
    // 1.5 gives y = 150 + 34 = 184.
    auto* handle = Place(ctn_control.Get(), "ctn_rotate", {0, mOriSize.y * mCurScale.y / 2 + 34}, {34, 34})
                       ->AddComponent<Engine::Image>();
    handle->shape = Engine::ImageShape::Circle;
    handle->SetColor(Engine::Color{0.3f, 0.8f, 1, 1});
    auto* rotate = handle->GetGameObject().AddComponent<Engine::EventTrigger>();
    mSubs.push_back(rotate->AddListener(PointerEventType::PointerDown, [this](PointerEventData& p) {
        mLastFrameRotateTouchDownPos = p.position;
        SelectCurBoard();
    }));
    mSubs.push_back(
        rotate->AddListener(PointerEventType::Drag, [this](PointerEventData& p) { OnRotateDrag(p.position); }));
    mSubs.push_back(rotate->AddListener(PointerEventType::EndDrag,
                                        [this](PointerEventData&) { mGameLevelEditPanel->MarkDirty(); }));

    // A board's screw is addressed by layer, element and its place in allNailData, so n has to
    // match the order of that list.
    for (int n = 0; n < static_cast<int>(b->allNailData.size()); ++n)
        mGameLevelEditPanel->BuildNailView(ctn_nail.Get(), {mParentLayerIndex, mElement, n}, false);
    // Comes after the loop because it turns the children of ctn_nail, which have to exist by then.
    RefreshChildNailRotation();
    return true;
}

void GameLevelEditGameBoardItem::OnPointerDown(glm::vec2 screen) {
    // Boards of other layers ignore the press, and the drag handlers repeat the test for
    // themselves.
    if (mParentLayerIndex != mGameLevelEditPanel->GetCurLayerIndex()) return;
    GameObject* layer = mGameLevelEditPanel->LayerContainer(mParentLayerIndex);
    const glm::vec2 local = mGameLevelEditPanel->ToLocal(*layer, screen);
    // Remembers where on the board the pointer took hold, so it does not jump to the pointer. A
    // board at (100, 50) grabbed at (110, 40) gets offset (-10, 10); moving the pointer to (130,
    // 60) then puts it at (120, 70).
    offset = glm::vec2{GetGameObject().GetRectTransform()->AnchoredPosition()} - local;
    SelectCurBoard();
}

void GameLevelEditGameBoardItem::OnDrag(glm::vec2 screen) {
    if (mParentLayerIndex != mGameLevelEditPanel->GetCurLayerIndex()) return;
    GameObject* layer = mGameLevelEditPanel->LayerContainer(mParentLayerIndex);
    SetAnchored(GetGameObject(), mGameLevelEditPanel->ToLocal(*layer, screen) + offset);
    mGameLevelEditPanel->DrawPreviewLines();
}

void GameLevelEditGameBoardItem::OnEndDrag() {
    if (mParentLayerIndex != mGameLevelEditPanel->GetCurLayerIndex()) return;
    const glm::vec2 pos = GetGameObject().GetRectTransform()->AnchoredPosition();
    // The model hears of the position here and not during the drag, so one gesture makes one Drag
    // call, whatever number of moves it had.
    mGameLevelEditPanel->mModel.Drag(mParentLayerIndex, mElement, pos.x, pos.y);
    mGameLevelEditPanel->MarkDirty();
}

void GameLevelEditGameBoardItem::OnRotateDrag(glm::vec2 screen) {
    mGameLevelEditPanel->RotateSelectedBoard(mLastFrameRotateTouchDownPos.x, screen.x);
    // The start moves along with the pointer, so each event turns the board by its own step. Going
    // from x = 100 to 110 to 125 passes on 10 and then 15, not 10 and then 25.
    mLastFrameRotateTouchDownPos = screen;
}

std::vector<Common::BoardVector> GameLevelEditGameBoardItem::LastOperatePos() const {
    // Record() guards the At() call below, which is given the same indices.
    if (!Record()) return {};
    return mGameLevelEditPanel->mModel.At(mParentLayerIndex, mElement).undo;
}

Engine::Color GameLevelEditGameBoardItem::Color() const {
    if (const Common::GameBoardData* b = Record()) return ToColor(b->boardColor);
    return Engine::kWhite;
}

GameObject* GameLevelEditGameBoardItem::NailContainer() const { return ctn_nail.Get(); }

void GameLevelEditGameBoardItem::SelectCurBoard() {
    mGameLevelEditPanel->SelectBoard(mParentLayerIndex, mElement);
}

void GameLevelEditGameBoardItem::OnSelectBoard() {
    if (img_select) img_select->SetActive(true);
    if (ctn_control) ctn_control->SetActive(true);
    // The board may have turned since the screws were last set upright.
    RefreshChildNailRotation();
}

void GameLevelEditGameBoardItem::OnCancelSelectBoard() {
    if (img_select) img_select->SetActive(false);
    if (ctn_control) ctn_control->SetActive(false);
}

void GameLevelEditGameBoardItem::SetParentLayer(int layerIndex) {
    if (!Record() || layerIndex < 0 || layerIndex >= kEditLayerCount) return;
    // The move uses the old layer and returns the board's element index in the new one. Both
    // fields have to change together, or Record() would look in the wrong place.
    mElement = mGameLevelEditPanel->mModel.MoveBoardToLayer(mParentLayerIndex, mElement, layerIndex);
    mParentLayerIndex = layerIndex;
    mGameLevelEditPanel->MarkDirty();
}

// Writes the record and moves the object directly, without the model's Drag and without MarkDirty.
void GameLevelEditGameBoardItem::SetPos(float x, float y) {
    if (Common::GameBoardData* b = Record()) {
        b->pos.x = x;
        b->pos.y = y;
    }
    SetAnchored(GetGameObject(), {x, y});
}

void GameLevelEditGameBoardItem::SetRotation(float degrees) {
    Common::GameBoardData* b = Record();
    if (!b) return;
    // The angle is added, not set: 30 followed by 15 leaves the board at 45. The sum is not
    // wrapped, so 350 plus 20 is stored as 370.
    b->rotation += degrees;
    GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, b->rotation});
    RefreshChildNailRotation();
}

void GameLevelEditGameBoardItem::SetColor(Engine::Color color) {
    if (Common::GameBoardData* b = Record()) b->boardColor = Common::BoardVector(color.r, color.g, color.b, color.a);
    if (GameObject* piece = mCurGameBoard.Get())
        if (GameObject* img = piece->Find("ctn_view/img_board")) img->GetComponent<Engine::Image>()->SetColor(color);
}

// Stores the scale in the item and the record but changes nothing on screen; RefreshSize has to
// follow for it to show.
void GameLevelEditGameBoardItem::SetScale(float x, float y) {
    mCurScale = {x, y};
    if (Common::GameBoardData* b = Record()) {
        b->scale.x = x;
        b->scale.y = y;
    }
}

// Works like SetScale: the mark itself moves with the next RefreshCore.
void GameLevelEditGameBoardItem::SetCore(float x, float y) {
    mCurCorePos = {x, y};
    if (Common::GameBoardData* b = Record()) {
        b->centerOfMess.x = x;
        b->centerOfMess.y = y;
    }
}

void GameLevelEditGameBoardItem::RefreshSize() {
    // Always multiplied from the natural size, so repeated calls do not add up: 200 by 100 at
    // scale (1.5, 2) is 300 by 200 each time.
    GetGameObject().GetRectTransform()->SetSizeDelta(mOriSize * mCurScale);
    mGameLevelEditPanel->ShowSelection();  // the scale label
}

void GameLevelEditGameBoardItem::RefreshCore() {
    if (img_core) SetAnchored(*img_core, mCurCorePos);
}

// A copy, so changes made to the returned screws do not reach the board.
std::vector<GameNailData> GameLevelEditGameBoardItem::GetCurBoardAllNailData() const {
    if (const Common::GameBoardData* b = Record()) return b->allNailData;
    return {};
}

std::vector<glm::vec2> GameLevelEditGameBoardItem::GetCurGameBoardShape() const {
    return mGameLevelEditPanel->GetCurGameBoardShape(mParentLayerIndex, mElement);
}

void GameLevelEditGameBoardItem::AddNail(int colorIndex) {
    if (!Record()) return;
    mGameLevelEditPanel->mModel.AddNailToBoard(mParentLayerIndex, mElement, colorIndex, 0, 0);
    mGameLevelEditPanel->MarkDirty();
}

void GameLevelEditGameBoardItem::AddNail(const GameNailData& gameNailData) {
    Common::GameBoardData* b = Record();
    if (!b) return;
    b->allNailData.push_back(gameNailData);
    // The copied screw may come from another layer, so its layer is set to this board's. The
    // push_back above can move the whole list, which ends any pointer to this board's screws taken
    // earlier.
    b->allNailData.back().layerIndex = mParentLayerIndex;
    mGameLevelEditPanel->MarkDirty();
}

void GameLevelEditGameBoardItem::RefreshChildNailRotation() {
    GameObject* nails = ctn_nail.Get();
    if (!nails) return;
    // Each screw is turned back by the board's angle, so it stays upright: on a board at 30
    // degrees its own rotation is -30.
    const float angle = GetGameObject().GetTransform().LocalEulerAngles().z;
    for (size_t k = 0; k < nails->ChildCount(); ++k)
        nails->Child(k)->GetTransform().SetLocalEulerAngles({0, 0, -angle});
}

void GameLevelEditGameBoardItem::RefreshCanClick() {
    // The layer's canvas group lets the pointer through to the current layer
    // only; the board's own images always take it.
    if (GameObject* piece = mCurGameBoard.Get())
        if (GameObject* img = piece->Find("ctn_view/img_board")) img->GetComponent<Engine::Image>()->SetRaycastTarget(true);
    if (GameObject* nails = ctn_nail.Get())
        for (size_t k = 0; k < nails->ChildCount(); ++k)
            if (auto* nail = nails->Child(k)->GetComponent<GameLevelEditNail>()) nail->RefreshCanClick();
}

void GameLevelEditGameBoardItem::OnChangePreviewState(bool preview) {
    if (GameObject* nails = ctn_nail.Get())
        for (size_t k = 0; k < nails->ChildCount(); ++k)
            if (auto* nail = nails->Child(k)->GetComponent<GameLevelEditNail>()) nail->OnChangePreviewState(preview);
}

// The four scale and core buttons differ in the model method alone, so they pass it in as a member
// pointer and share the record check and the MarkDirty.
void GameLevelEditGameBoardItem::RunBoardControl(void (LevelEditModel::*op)(int, int, bool), bool add) {
    if (!Record()) return;
    (mGameLevelEditPanel->mModel.*op)(mParentLayerIndex, mElement, add);
    mGameLevelEditPanel->MarkDirty();
}

void GameLevelEditGameBoardItem::OnClickChangeHorizontalScale(bool add) {
    RunBoardControl(&LevelEditModel::OnClickChangeHorizontalScale, add);
}
void GameLevelEditGameBoardItem::OnClickChangeVerticalScale(bool add) {
    RunBoardControl(&LevelEditModel::OnClickChangeVerticalScale, add);
}
void GameLevelEditGameBoardItem::OnClickChangeHorizontalCore(bool add) {
    RunBoardControl(&LevelEditModel::OnClickChangeHorizontalCore, add);
}
void GameLevelEditGameBoardItem::OnClickChangeVerticalCore(bool add) {
    RunBoardControl(&LevelEditModel::OnClickChangeVerticalCore, add);
}

void GameLevelEditGameBoardItem::OnClickDelete() {
    // DeleteBoard takes no argument, so this board is made the selected one first.
    SelectCurBoard();
    mGameLevelEditPanel->DeleteBoard();
}

void GameLevelEditGameBoardItem::SaveAsTemplate() {
    if (!Record()) return;
    mGameLevelEditPanel->mTemplates->SaveAsTemplate(mGameLevelEditPanel->mModel, mParentLayerIndex, mElement);
    mGameLevelEditPanel->RefreshTemplateList();
}

// --- Screw -----------------------------------------------------------------------

GameNailData* GameLevelEditNail::Data() const {
    // A recorded screw reads its own copy; a placed one is looked up in the panel every time,
    // which may give null. Callers therefore fetch it anew and test it instead of keeping the
    // pointer.
    if (forSetOrder) return &mRecordedData;
    return mGameLevelEditPanel ? mGameLevelEditPanel->Nail(mRef) : nullptr;
}

int GameLevelEditNail::GetColorIndex() const {
    const GameNailData* n = Data();
    // A missing screw also reports 0, which cannot be told apart from colour index 0.
    return n ? n->colorIndex : 0;
}

std::vector<Common::BoardVector> GameLevelEditNail::LastOperatePos() const {
    if (forSetOrder || !Data()) return {};
    LevelEditModel& model = mGameLevelEditPanel->mModel;
    // A negative nail index means the element itself is the screw, lying loose on the layer;
    // otherwise the index picks a screw of the element's board.
    if (mRef.nail < 0) return model.At(mRef.layer, mRef.element).undo;
    return model.NailUndo(mRef.layer, mRef.element, mRef.nail);
}

void GameLevelEditNail::Init(GameLevelEditPanel& panel, const LevelEditNailRef& ref, bool setOrder) {
    mGameLevelEditPanel = &panel;
    mRef = ref;
    // Set before Data() is called, since this flag decides whether the recorded copy or the
    // panel's record is read.
    forSetOrder = setOrder;
    const GameNailData* nail = Data();
    if (!nail) return;
    SetAnchored(GetGameObject(), {nail->localPos.x, nail->localPos.y});
    BuildCommonView(*nail);
    GameObject* view = &GetGameObject();
    if (!forSetOrder) {
        // Only the screw selected at build time gets a ring here; on the others ctn_select stays
        // empty and ChangeSelectState does nothing.
        if (panel.SelectedNail() && *panel.SelectedNail() == ref) {
            auto* ring = Place(view, "ctn_select", {0, 0}, {60, 60})->AddComponent<Engine::Image>();
            ring->shape = Engine::ImageShape::Ring;
            ring->border = 3;
            ring->SetColor(Engine::Color{1, 0.9f, 0.2f, 1});
            ring->SetRaycastTarget(false);
            ring->GetGameObject().SetAsFirstSibling();
            ctn_select = &ring->GetGameObject();
        }
        // The three buttons form a column at x = 30 with their centres 30 apart; at a size of 22
        // that leaves a gap of 8 between them.
        MakeButton(view, "btn_delete", {30, 30}, {kNailButton, kNailButton}, "x", [this] { OnClickDelete(); }, mSubs,
                   Color{0.7f, 0.2f, 0.2f, 1});
        MakeButton(view, "btn_addColor", {30, 0}, {kNailButton, kNailButton}, "+", [this] { OnChangeColorIndex(1); },
                   mSubs);
        MakeButton(view, "btn_reduceColor", {30, -30}, {kNailButton, kNailButton}, "-",
                   [this] { OnChangeColorIndex(-1); }, mSubs);
        auto* trigger = view->AddComponent<Engine::EventTrigger>();
        mSubs.push_back(trigger->AddListener(PointerEventType::PointerDown, [this](PointerEventData&) {
            // Tested at each event, not when the listener is added, so a change of the current
            // layer takes effect at once.
            if (!CanOperationStyle()) return;
            mGameLevelEditPanel->SelectNail(mRef);
            mGameLevelEditPanel->DrawPreviewLines();
        }));
        mSubs.push_back(trigger->AddListener(PointerEventType::Drag, [this](PointerEventData& p) {
            if (!CanOperationStyle()) return;
            LogUtils::Log("Nail Drag ");
            GameObject* parent = GetGameObject().Parent();
            // The position is taken in the parent's coordinates, the same ones localPos uses.
            // Unlike a board, a screw keeps no grab offset, so its centre goes straight to the
            // pointer.
            SetAnchored(GetGameObject(), mGameLevelEditPanel->ToLocal(*parent, p.position));
            mGameLevelEditPanel->DrawPreviewLines();
        }));
        mSubs.push_back(trigger->AddListener(PointerEventType::EndDrag, [this](PointerEventData&) {
            if (!CanOperationStyle()) return;
            const glm::vec2 pos = GetGameObject().GetRectTransform()->AnchoredPosition();
            LevelEditModel& model = mGameLevelEditPanel->mModel;
            // A loose screw is moved as an element of its layer, a board's screw through its
            // board, following the same negative index rule as LastOperatePos.
            if (mRef.nail < 0) model.Drag(mRef.layer, mRef.element, pos.x, pos.y);
            else model.DragNail(mRef.layer, mRef.element, mRef.nail, pos.x, pos.y);
            mGameLevelEditPanel->MarkDirty();
        }));
    }
    RefreshShow();
}

void GameLevelEditNail::BuildCommonView(const GameNailData& nail) {
    GameObject* view = &GetGameObject();
    if (GameObject* collider = view->Find("collider_nail")) {
        // Switched off as well as destroyed, so the collider is out of play whatever the moment
        // the destruction takes effect.
        collider->SetActive(false);
        Engine::Destroy(collider);
    }
    Common::NailKindMarks::Build(*view, nail.nailExternalType);
    ctn_view = view->Find("ctn_view");
    // The previews draw under the head.
    ctn_cordPreView = Place(view, "ctn_cordPreView", {0, 0}, {0, 0});
    ctn_chainPreView = Place(view, "ctn_chainPreView", {0, 0}, {0, 0});
    // The order of these two calls sets the drawing order: the chain goes to the front of the
    // list, then the cord goes before it, so cords lie under chains.
    ctn_chainPreView->SetAsFirstSibling();
    ctn_cordPreView->SetAsFirstSibling();
    ctn_nailId = Place(view, "ctn_nailId", {0, -36}, {60, 18});
    mIdText = Label(ctn_nailId.Get(), nail.nailId, 14, Color{1, 1, 0.6f, 1});
}

// Builds the view of a recorded screw, which gets no panel, no edit buttons and no drag. The data
// is whatever mRecordedData holds at this point; SetGameNailData fills in the real screw
// afterwards and relies on forSetOrder being set here.
void GameLevelEditNail::InitRecorded(GameLevelEditNailOrderController& controller, int recordedIndex) {
    forSetOrder = true;
    mGameLevelEditNailOrderController = &controller;
    GameObject* view = &GetGameObject();
    BuildCommonView(mRecordedData);
    auto* ring = Place(view, "ctn_select", {0, 0}, {60, 60})->AddComponent<Engine::Image>();
    ring->shape = Engine::ImageShape::Ring;
    ring->border = 3;
    ring->SetColor(Color{1, 0.9f, 0.2f, 1});
    ring->SetRaycastTarget(false);
    ctn_select = &ring->GetGameObject();
    // Unlike a placed screw, every recorded one gets a ring, hidden until ChangeSelectState shows
    // it.
    ctn_select->SetActive(false);
    ctn_locationId = Place(view, "ctn_locationId", {0, -30}, {50, 16});
    text_locationId = LabelAt(ctn_locationId.Get(), "text_locationId", {0, 0}, {50, 16}, "", 12);
    auto* trigger = view->AddComponent<Engine::EventTrigger>();
    // The index is captured by value and stays fixed for this view, so it fits the recorded list
    // only while the order of that list stands.
    mSubs.push_back(trigger->AddListener(PointerEventType::PointerClick, [this, recordedIndex](PointerEventData&) {
        mGameLevelEditNailOrderController->SelectNail(recordedIndex);
    }));
}

void GameLevelEditNail::SetGameNailData(const GameNailData& gameNailData,
                                        const Common::GameNailInLevelLocationData& location,
                                        GameLevelEditNailOrderController& controller) {
    mGameLevelEditNailOrderController = &controller;
    // The copy is stored before the refreshes below, because they read it back through Data().
    mRecordedData = gameNailData;
    gameNailInLevelLocationData = location;
    if (Engine::Text* text = mIdText.Get()) text->SetText(mRecordedData.nailId);
    RefreshShow();
    RefreshLocationId();
}

void GameLevelEditNail::RefreshLocationId() {
    GameObject* label = ctn_locationId.Get();
    if (!label) return;
    // With no location the label is hidden and its text left alone.
    label->SetActive(gameNailInLevelLocationData.has_value());
    if (!gameNailInLevelLocationData) return;
    if (Engine::Text* t = text_locationId.Get()) t->SetText(HoleLocationText(*gameNailInLevelLocationData));
}

GameNailData GameLevelEditNail::GetGameNailData() const {
    if (const GameNailData* n = Data()) return *n;
    return {};
}

void GameLevelEditNail::SetGameNailData(const GameNailData& gameNailData) {
    if (GameNailData* n = Data()) {
        // Pasting another screw's data must not move this one, so its position is saved and put
        // back; the other fields are all overwritten.
        const Common::BoardVector pos = n->localPos;
        *n = gameNailData;
        n->localPos = pos;
        mGameLevelEditPanel->RunNailRefresh(*n);
    }
}

// Changes the record and repaints the heads, with no MarkDirty; OnChangeColorIndex is the way that
// goes through the panel.
void GameLevelEditNail::SetColor(int colorIndex) {
    if (GameNailData* n = Data()) n->colorIndex = colorIndex;
    RefreshColor();
}

void GameLevelEditNail::SetPos(float x, float y) {
    if (GameNailData* n = Data()) {
        n->localPos.x = x;
        n->localPos.y = y;
    }
    SetAnchored(GetGameObject(), {x, y});
}

void GameLevelEditNail::SetLayer(int layerIndex) {
    if (GameNailData* n = Data()) n->layerIndex = layerIndex;
}

bool GameLevelEditNail::CanOperationStyle() const {
    // A recorded screw can always be operated, as it belongs to no layer; a placed one has to lie
    // on the panel's current layer.
    return forSetOrder || (mGameLevelEditPanel && mRef.layer == mGameLevelEditPanel->GetCurLayerIndex());
}

void GameLevelEditNail::OnChangeColorIndex(int delta) {
    if (forSetOrder) {
        // A recorded screw's look only.
        LevelEditModel::OnChangeColorIndex(mRecordedData, delta);
        RefreshColor();
        return;
    }
    mGameLevelEditPanel->ChangeNailColor(mRef, delta);
}

void GameLevelEditNail::OnClickDelete() {
    if (forSetOrder) return;
    mGameLevelEditPanel->RemoveNail(mRef);
}

void GameLevelEditNail::OnDeleteNail(const std::string& nailId) {
    GameNailData* n = Data();
    if (!n) return;
    // Drops the first binding to the deleted screw and redraws, so no line is left pointing at it.
    // A screw not bound to that id is left untouched.
    auto it = std::find(n->bindNailId.begin(), n->bindNailId.end(), nailId);
    if (it == n->bindNailId.end()) return;
    n->bindNailId.erase(it);
    RefreshExternalStyle();
}

void GameLevelEditNail::ChangeSelectState(bool selected) {
    if (ctn_select) ctn_select->SetActive(selected);
}

void GameLevelEditNail::RefreshCanClick() {
    // Input follows the layer's canvas group; the buttons and head take it.
    if (GameObject* v = ctn_view.Get())
        for (Engine::Image* img : v->GetComponentsInChildren<Engine::Image>(true))
            img->SetRaycastTarget(CanOperationStyle());
}

void GameLevelEditNail::OnChangePreviewState(bool preview) {
    GameObject* view = &GetGameObject();
    for (const char* name : {"btn_delete", "btn_addColor", "btn_reduceColor"})
        if (GameObject* part = view->Find(name)) part->SetActive(!preview);
    // Has to run before the next line: it shows the label when there is an id, and the preview
    // then hides it again. On leaving the preview, screws without an id stay unlabelled.
    RefreshId();
    if (preview && ctn_nailId) ctn_nailId->SetActive(false);
}

void GameLevelEditNail::RefreshShow() {
    const GameNailData* nail = Data();
    GameObject* v = ctn_view.Get();
    // Without data or a built view there is nothing to show, so a refresh that comes too early
    // does no harm.
    if (!nail || !v) return;
    for (int s = 0; s < Common::kNailTypeCount; ++s) {
        const auto type = static_cast<NailType>(s);
        if (GameObject* head = v->Find("img_nail" + std::string(Common::NailTypeName(type))))
            head->SetActive(type == nail->nailType);
    }
    RefreshExternalStyle();
    RefreshColor();
    RefreshId();
}

void GameLevelEditNail::RefreshExternalStyle() {
    const GameNailData* nail = Data();
    GameObject* v = ctn_view.Get();
    if (!nail || !v) return;
    // Starts at 1, so a screw of kind 0 matches no mark and has all of them switched off.
    for (int k = 1; k < Common::kNailExternalTypeCount; ++k) {
        const auto kind = static_cast<NailExternalType>(k);
        if (GameObject* mark = v->Find("ctn_external" + std::string(Common::NailExternalTypeName(kind))))
            mark->SetActive(kind == nail->nailExternalType);
    }
    if (nail->nailExternalType == NailExternalType::Shift)
        if (GameObject* mark = v->Find("ctn_externalShift"))
            Common::NailKindMarks::ShowShiftState(*mark, nail->shiftOpenState);
    // Called for every kind on purpose: each tests the kind itself, and the cord and chain calls
    // also have to remove lines left from a former kind.
    RefreshBoom();
    RefreshCord();
    RefreshChain();
}

void GameLevelEditNail::RefreshColor() {
    const GameNailData* nail = Data();
    GameObject* v = ctn_view.Get();
    if (!nail || !v) return;
    // Hidden heads are coloured too, so a later change of shape shows the right colour without
    // another repaint.
    for (int s = 0; s < Common::kNailTypeCount; ++s)
        if (GameObject* head = v->Find("img_nail" + std::string(Common::NailTypeName(static_cast<NailType>(s)))))
            head->GetComponent<Engine::Image>()->SetColor(BT::NailColor(nail->colorIndex));
}

void GameLevelEditNail::RefreshId() {
    const GameNailData* nail = Data();
    if (ctn_nailId) ctn_nailId->SetActive(nail && !nail->nailId.empty());
}

void GameLevelEditNail::RefreshBoom() {
    const GameNailData* nail = Data();
    GameObject* v = ctn_view.Get();
    // The round text exists for the Boom kind alone, so other kinds leave before the lookup.
    if (!nail || !v || nail->nailExternalType != NailExternalType::Boom) return;
    if (GameObject* t = v->Find("ctn_externalBoom/text_round"))
        t->GetComponent<Engine::Text>()->SetText(std::to_string(nail->boomRound));
}

GameObject* GameLevelEditNail::ViewOf(const std::string& id) const {
    // An empty id would match the first screw without one. Otherwise the list is searched in
    // order, so of two screws sharing an id the first is returned.
    if (id.empty()) return nullptr;
    for (GameLevelEditNail* other : mGameLevelEditPanel->NailItems())
        if (const GameNailData* n = other->Data())
            if (n->nailId == id) return &other->GetGameObject();
    return nullptr;
}

void GameLevelEditNail::DrawLine(GameObject& line, GameObject& partner, Color color) {
    // Both ends in the preview's own coordinates.
    const Engine::Transform& t = line.Parent()->GetTransform();
    const glm::vec3 a = t.InverseTransformPoint(GetGameObject().GetTransform().Position());
    const glm::vec3 b = t.InverseTransformPoint(partner.GetTransform().Position());
    const glm::vec2 d{a.x - b.x, a.y - b.y};
    // Screws closer together than the shortening would give a negative length, so it stops at
    // zero.
    const float length = std::max(0.0f, glm::length(d) - kLineShortening);
    auto* rt = line.GetRectTransform();
    rt->SetAnchoredPosition({(a.x + b.x) / 2, (a.y + b.y) / 2});
    rt->SetSizeDelta({kLineWidth, length});
    // The bar stands along y before it is turned, so the angle is measured from the y axis and
    // atan2 takes x first. With a = (100, 0) and b = (0, 0), d is (100, 0), the middle (50, 0) and
    // the angle -90, which lays the bar along x.
    line.GetTransform().SetLocalEulerAngles({0, 0, -std::atan2(d.x, d.y) * kRadToDeg});
    line.GetComponent<Engine::Image>()->SetColor(color);
    line.SetActive(true);
}

void GameLevelEditNail::RefreshCord() {
    GameObject* preview = ctn_cordPreView.Get();
    const GameNailData* n = Data();
    if (!preview || !n) return;
    preview->SetActive(true);
    // Old lines go before any early return, so a screw that lost its kind or its binding keeps
    // none, and repeated refreshes do not pile them up.
    DestroyChildren(*preview);
    mConnectNail.Reset();
    if (forSetOrder || n->nailExternalType != NailExternalType::Connected || n->bindNailId.empty()) return;
    GameObject* partner = ViewOf(n->bindNailId[0]);
    // An id that names no screw, or this very screw, draws nothing.
    if (!partner || partner == &GetGameObject()) return;
    mConnectNail = partner->GetComponent<GameLevelEditNail>();
    // One line per rope: when both ends are rope screws, from the one whose id sorts first.
    const GameNailData* other = mConnectNail ? mConnectNail->Data() : nullptr;
    const bool otherDraws = other && other->nailExternalType == NailExternalType::Connected &&
                            !other->bindNailId.empty() && other->bindNailId[0] == n->nailId;
    // With "a" and "b" bound to each other, "b" finds that "a" sorts first and leaves the line to
    // it. If the partner does not point back, otherDraws is false and this screw draws whatever
    // its id.
    if (otherDraws && other->nailId < n->nailId) return;
    auto* line = Place(preview, "img_line", {0, 0}, {0, 0})->AddComponent<Engine::Image>();
    line->SetRaycastTarget(false);
    DrawLine(line->GetGameObject(), *partner, Color{0.85f, 0.65f, 0.3f, 0.9f});
}

void GameLevelEditNail::RefreshChain() {
    GameObject* preview = ctn_chainPreView.Get();
    const GameNailData* n = Data();
    if (!preview || !n) return;
    preview->SetActive(true);
    DestroyChildren(*preview);
    if (forSetOrder || n->nailExternalType != NailExternalType::Chained) return;
    // Five bound ids still give three lines, for the first three entries.
    const int count = std::min<int>(kChainLinks, static_cast<int>(n->bindNailId.size()));
    // Runs backwards so that the line to the first bound screw is added last, after its siblings.
    // The name carries k, not the order of creation.
    for (int k = count - 1; k >= 0; --k) {
        GameObject* partner = ViewOf(n->bindNailId[k]);
        // An id without a screw loses its own line and no other.
        if (!partner) continue;
        auto* line = Place(preview, "img_line_" + std::to_string(k), {0, 0}, {0, 0})->AddComponent<Engine::Image>();
        line->SetRaycastTarget(false);
        DrawLine(line->GetGameObject(), *partner, Color{0.6f, 0.6f, 0.7f, 0.9f});
    }
}

// --- Board picker cell ---------------------------------------------------------------

void GameLevelEditGameBoardSelectItem::Init(GameLevelEditPanel& panel, glm::vec2 size) {
    gameLevelEditPanel = &panel;
    // The cell object is its own button; Refresh looks for the Button component on it.
    btn_select = &GetGameObject();
    ctn_board = Place(&GetGameObject(), "ctn_board", {0, 0}, size);
}

void GameLevelEditGameBoardSelectItem::Refresh(const std::string& boardId) {
    mBoardId = boardId;
    GameObject* holder = ctn_board.Get();
    if (!holder) return;
    // A cell is used again for other boards, so the former piece is removed before the new one is
    // built in the same holder.
    DestroyChildren(*holder);
    mCurEditGameBoard = Common::GameFunc::Instance().GetBoardObj(boardId, holder, true);
    if (GameObject* piece = mCurEditGameBoard.Get()) {
        glm::vec2 natural = piece->GetRectTransform()->SizeDelta();
        // The registered shape's size is preferred; the piece's own size serves when the id has no
        // shape.
        if (const Common::BoardShape* shape = Common::FindBoardShape(boardId)) natural = {shape->width, shape->height};
        // One factor for both sides keeps the proportions: a factor of 0.4 would turn 200 by 100
        // into 80 by 40.
        const float c = LevelEditTemplateLibrary::ThumbnailFit(natural.x, natural.y);
        piece->GetRectTransform()->SetSizeDelta(natural * c);
    }
    // Cleared before the new listener is added, so the cell holds a single click subscription
    // however often it is refreshed.
    mSubs.clear();
    if (auto* button = btn_select->GetComponent<Engine::Button>())
        mSubs.push_back(button->onClick.Add([this] {
            // The id is read from the cell at the moment of the click, and the choice is passed on
            // before the picker closes.
            gameLevelEditPanel->OnClickGameSelectBoard(mBoardId);
            gameLevelEditPanel->ShowBoardPicker(false);
        }));
}

}  // namespace Tavol::DevTools
