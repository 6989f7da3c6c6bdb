/*
 * Builds two demo canvases over the recycling view: a fixed ranking, and a random list that
 * buttons edit. Start makes the data, the views and their callbacks. The views hold no items of
 * their own; count, size and fill read testData through the component, so each edit of the list
 * has to be followed by a refresh. Edits that shift indexes ask for the full one, edits at the end
 * for the incremental one.
 */
#include "devtools/editor_demo_scenes.h"

#include <algorithm>

#include "devtools/editor_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/render/text_layout.h"
#include "framework/log_utils.h"

namespace Tavol::DevTools {

using Engine::GameObject;
using Tavol::Framework::LogUtils;
using namespace EditorWidgets;

namespace {

// Returns the child that covers the canvas, not the canvas object, so a component added to it has
// the whole canvas as its rect.
GameObject* DemoRoot(const std::string& name) {
    GameObject* canvasObject = GameObject::Create(name + "Canvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::CanvasScaler>()->screenMatchMode = Engine::ScreenMatchMode::Expand;
    canvas->Refresh();
    GameObject* root = Fill(canvasObject, name);
    auto* back = Fill(root, "img_background")->AddComponent<Engine::Image>();
    back->SetColor(Engine::Color{0.15f, 0.16f, 0.2f, 1});
    back->SetRaycastTarget(false);
    return root;
}

// The image sits on a stretched child, so it follows whatever size the view later gives the
// element.
Engine::Image* Back(GameObject* element, Engine::Color color) {
    auto* image = Fill(element, "img_back")->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 8;
    image->SetColor(color);
    return image;
}

// The long-text element of view 3 and its template: wrapped white text.
Engine::Text* WrappedText(GameObject* parent, const std::string& name, glm::vec2 size) {
    auto* text = Place(parent, name, {0, 0}, size)->AddComponent<Engine::Text>();
    text->SetFont(kFont);
    text->SetFontSize(22);
    text->style.wrap = true;
    text->SetColor(Engine::kWhite);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

// --- MyTest ------------------------------------------------------------------

MyTest* CreateMyTestScene() { return DemoRoot("MyTest")->AddComponent<MyTest>(); }

// The content comes to 104,236 high: 3 rows of 180, 997 of 100 and 999 gaps of 4. With the
// 1200-high viewport at the top, indexes 0 to 9 are in view, so ten elements are enough there.
void MyTest::Start() {
    testData.clear();
    for (int i = 1; i <= kRowCount; ++i) testData.push_back({i, "Name_" + std::to_string(i)});

    GameObject* viewObject = Place(&GetGameObject(), "scrollView", {0, 0}, {kRowWidth, 1200});
    Back(viewObject, Engine::Color{0.1f, 0.1f, 0.13f, 1});  // takes the drags between rows
    auto* view = viewObject->AddComponent<EditorRecyclingView>();
    mScrollView = view;
    view->Init([this](GameObject& content) {
        GameObject* row = Place(&content, "row", {0, 0}, {kRowWidth, 100});
        // With raycasts off, a press beside the button falls through to the view's backdrop, which
        // takes the drag.
        Back(row, Engine::Color{0.25f, 0.28f, 0.35f, 1})->SetRaycastTarget(false);
        LabelAt(row, "rankText", {-330, 0}, {120, 60}, "", 32);
        LabelAt(row, "nameText", {-40, 0}, {400, 60}, "", 28);
        // The button's listener is set by each fill.
        auto* button = Panel(row, "Button", {320, 0}, {140, 60}, kButtonColor)->GetGameObject().AddComponent<Engine::Button>();
        Label(&button->GetGameObject(), "log", 22);
        return row;
    }, 4);
    view->count = [this] { return static_cast<int>(testData.size()); };
    view->size = [this](int i) { return RowSize(testData[i].rank); };
    // Runs again when a pooled row gets another item, so it has to overwrite everything that
    // depends on the item: both texts and the click listener.
    view->fill = [this](GameObject* row, int i) {
        row->SetActive(true);
        const RankItemData& d = testData[i];
        row->Find("rankText")->GetComponentInChildren<Engine::Text>()->SetText(std::to_string(d.rank));
        row->Find("nameText")->GetComponentInChildren<Engine::Text>()->SetText(d.name);
        auto* button = row->Find("Button")->GetComponent<Engine::Button>();
        // The row element's listener is replaced at every fill.
        const std::string name = d.name;
        // The lambda owns its copy of the name, so a click doesn't depend on testData.
        mRowClicks[row] = button->onClick.Add([name] { LogUtils::Log(name); });
    };
    view->UpdateAll();
}

// --- TestScript --------------------------------------------------------------

glm::vec2 TestScript::SizeOfClass(const std::string& name) {
    if (name == "XXL") return {300, 120};
    if (name == "XL") return {250, 110};
    if (name == "L") return {200, 100};
    if (name == "M") return {150, 90};
    return {100, 80};
}

std::string TestScript::ClassOfValue(float value) {
    if (value > 0.8f) return "XXL";
    if (value > 0.6f) return "XL";
    if (value > 0.4f) return "L";
    if (value > 0.2f) return "M";
    return "S";
}

// Draws the class, then the length, then the letters; another order would change what a given seed
// produces. The text is 1 to 99 letters from A to Y plus a line break.
DefaultScrollItemData TestScript::RandomItem() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> length(1, 99);
    std::uniform_int_distribution<int> letter('A', 'Y');
    DefaultScrollItemData item;
    item.name = ClassOfValue(unit(mRandom));
    const int n = length(mRandom);
    for (int i = 0; i < n; ++i) item.longString.push_back(static_cast<char>(letter(mRandom)));
    item.longString.push_back('\n');
    return item;
}

// The seed has to be set before Start draws the first items.
TestScript* CreateTestScriptScene(unsigned seed) {
    auto* script = DemoRoot("TestScript")->AddComponent<TestScript>();
    script->Seed(seed);
    return script;
}

// The new item goes in front of an existing one: with 3 items the index is 0, 1 or 2, so the last
// item stays last. Everything behind it moves up an index, hence the full refresh.
void TestScript::AddRandomData() {
    std::uniform_int_distribution<int> at(0, std::max(0, static_cast<int>(testData.size()) - 1));
    const int index = testData.empty() ? 0 : at(mRandom);
    testData.insert(testData.begin() + index, RandomItem());
    UpdateAllScrollViews();
}

void TestScript::RemoveRandomData() {
    // The distribution below needs at least one item, or its upper bound would be -1.
    if (testData.empty()) return;
    std::uniform_int_distribution<int> at(0, static_cast<int>(testData.size()) - 1);
    testData.erase(testData.begin() + at(mRandom));
    UpdateAllScrollViews();
}

void TestScript::AppendRandomData() {
    testData.push_back(RandomItem());
    UpdateAllScrollViewsIncrementally();
}

// If the removed item was in view, the cull finds its index past the end and pools its element;
// the other shown elements keep their contents.
void TestScript::RemoveLastData() {
    if (testData.empty()) return;
    testData.pop_back();
    UpdateAllScrollViewsIncrementally();
}

void TestScript::UpdateAllScrollViews() {
    for (auto& v : mViews)
        if (v) v->UpdateAll();
}

void TestScript::UpdateAllScrollViewsIncrementally() {
    for (auto& v : mViews)
        if (v) v->UpdateIncrementally();
}

// Layout calls this for every item at each refresh, so one text object is made on first use and
// reused. It copies the template's style and wraps at the same width as the shown texts, which
// keeps the measured height in step with what view 3 draws.
glm::vec2 TestScript::MeasuredSize(int index) {
    if (!templateTextItemInstance && templateTextItem) {
        // The measuring copy: shown but scaled to nothing.
        GameObject* copy = Place(&GetGameObject(), "templateTextItemInstance", {0, 0}, {kTextWidth, 100});
        auto* text = copy->AddComponent<Engine::Text>();
        text->style = templateTextItem->GetComponent<Engine::Text>()->style;
        copy->GetTransform().SetLocalScale({0, 0, 0});
        text->SetAlpha(0);  // the text draws unscaled, so it is also see-through
        templateTextItemInstance = copy;
    }
    Engine::Text* text = templateTextItemInstance ? templateTextItemInstance->GetComponent<Engine::Text>() : nullptr;
    if (!text || index < 0 || index >= static_cast<int>(testData.size())) return {kTextWidth, 0};
    text->SetText(testData[index].longString);
    const Engine::TextLayoutResult layout = Engine::LayoutText(text->GetText(), text->style, kTextWidth, 100000);
    return {kTextWidth, layout.contentHeight};
}

void TestScript::Start() {
    GameObject* root = &GetGameObject();
    // The text element template, kept hidden.
    GameObject* textTemplate = &WrappedText(root, "templateTextItem", {kTextWidth, 100})->GetGameObject();
    textTemplate->SetActive(false);
    templateTextItem = textTemplate;

    auto nameElement = [](GameObject& content) {
        GameObject* element = Place(&content, "item", {0, 0}, {100, 80});
        Back(element, Engine::Color{0.28f, 0.32f, 0.42f, 1})->SetRaycastTarget(false);
        Label(element, "", 18);
        return element;
    };
    // The label includes the index, so it goes out of date whenever an insert or erase shifts the
    // items.
    auto nameFill = [this](GameObject* element, int i) {
        element->SetActive(true);
        element->Find("Text")->GetComponent<Engine::Text>()->SetText(testData[i].name + "_" + std::to_string(i));
    };
    auto count = [this] { return static_cast<int>(testData.size()); };
    const float xs[3] = {-300, -88, 210};
    const float widths[3] = {110, 300, kTextWidth};
    for (int v = 0; v < 3; ++v) {
        GameObject* viewObject = Place(root, "scrollView_" + std::to_string(v + 1), {xs[v], 60}, {widths[v], 1000});
        Back(viewObject, Engine::Color{0.1f, 0.1f, 0.13f, 1})->SetRaycastTarget(true);
        auto* view = viewObject->AddComponent<EditorRecyclingView>();
        mViews[v] = view;
        view->count = count;
        if (v < 2) {
            view->Init(nameElement, 4);
            view->fill = nameFill;
            if (v == 1) view->size = [this](int i) { return SizeOfClass(testData[i].name); };
            else view->size = [](int) { return glm::vec2{100, 80}; };
        } else {
            view->Init([](GameObject& content) {
                return &WrappedText(&content, "text", {kTextWidth, 40})->GetGameObject();
            }, 4);
            view->fill = [this](GameObject* element, int i) {
                element->SetActive(true);
                element->GetComponent<Engine::Text>()->SetText(testData[i].longString);
            };
            view->size = [this](int i) { return MeasuredSize(i); };
        }
    }
    const float y = -540;
    MakeButton(root, "btn_add", {-240, y}, {150, 60}, "add", [this] { AddRandomData(); }, mButtons);
    MakeButton(root, "btn_remove", {-80, y}, {150, 60}, "remove", [this] { RemoveRandomData(); }, mButtons);
    MakeButton(root, "btn_append", {80, y}, {150, 60}, "append", [this] { AppendRandomData(); }, mButtons);
    MakeButton(root, "btn_removeLast", {240, y}, {150, 60}, "remove last", [this] { RemoveLastData(); }, mButtons);

    // Each add refreshes all three views, so from an empty list the loop measures 1 + 2 + ... + 50
    // = 1,275 texts for view 3.
    UpdateAllScrollViews();
    for (int i = 0; i < kStartItems; ++i) AddRandomData();
    UpdateAllScrollViews();
}

}  // namespace Tavol::DevTools
