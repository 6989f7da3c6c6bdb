/*
 * Helpers that build small UI pieces in code, each as a new child of the given parent. Place and
 * Fill create the bare rects, Panel and Label put an image or a text on them, and the button,
 * input and toggle makers combine these with a control on the panel's own object. Labels take no
 * raycasts, so a press on a caption reaches the control's background.
 */
#include "devtools/editor_widgets.h"

#include "engine/scene/rect_transform.h"

namespace Tavol::DevTools::EditorWidgets {

using Engine::GameObject;

// Anchors and pivot keep their defaults, and pos and size are relative to those.
GameObject* Place(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = parent->CreateChild(name);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* Fill(GameObject* parent, const std::string& name) {
    GameObject* go = parent->CreateChild(name);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with no size delta make the rect follow its parent's size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return go;
}

Engine::Image* Panel(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, Engine::Color color) {
    auto* image = Place(parent, name, pos, size)->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 8;
    image->SetColor(color);
    return image;
}

namespace {

void Dress(Engine::Text* label, const std::string& text, int fontSize, Engine::Color color) {
    label->SetFont(kFont);
    label->SetFontSize(fontSize);
    label->style.wrap = false;
    // Best fit may shrink a long text from fontSize down to 8; with wrapping off it stays on its
    // own line.
    label->style.bestFit = true;
    label->style.maxSize = fontSize;
    label->style.minSize = 8;
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    label->SetText(text);
}

}  // namespace

// The child is always named "Text", and the demo scene's fill looks it up by that name.
Engine::Text* Label(GameObject* parent, const std::string& text, int fontSize, Engine::Color color) {
    auto* label = Fill(parent, "Text")->AddComponent<Engine::Text>();
    Dress(label, text, fontSize, color);
    return label;
}


// Goes from the last child to the first, so the remaining indexes hold whether a child leaves the
// list at once or later. Each is hidden before it is destroyed.
void DestroyChildren(GameObject& parent) {
    for (size_t i = parent.ChildCount(); i-- > 0;) {
        parent.Child(i)->SetActive(false);
        Engine::Destroy(parent.Child(i));
    }
}

Engine::Text* LabelAt(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                      const std::string& text, int fontSize) {
    return Label(Place(parent, name, pos, size), text, fontSize);
}

Engine::Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           const std::string& text, std::function<void()> onClick,
                           std::vector<Engine::Subscription>& keep, Engine::Color color) {
    Engine::Image* back = Panel(parent, name, pos, size, color);
    auto* button = back->GetGameObject().AddComponent<Engine::Button>();
    button->SetTargetGraphic(back);
    // The caption takes 55% of the height, at most 20: a 30-high button gets 16, a 60-high one 20.
    // An empty text makes no label.
    if (!text.empty()) Label(&back->GetGameObject(), text, std::min(20, static_cast<int>(size.y * 0.55f)));
    // The subscription goes into the caller's list, so the caller decides how long the click stays
    // connected.
    keep.push_back(button->onClick.Add(std::move(onClick)));
    return button;
}

Engine::InputField* MakeInput(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                              const std::string& text) {
    Engine::Image* back = Panel(parent, name, pos, size, Engine::Color{0.93f, 0.93f, 0.95f, 1.0f});
    auto* input = back->GetGameObject().AddComponent<Engine::InputField>();
    input->SetTargetGraphic(back);
    input->SetTextComponent(Label(&back->GetGameObject(), "", std::min(20, static_cast<int>(size.y * 0.55f)),
                                  Engine::kBlack));
    // Set after the text component is attached, and without telling listeners about the initial
    // value.
    input->SetTextWithoutNotify(text);
    return input;
}

// The left end, a square as wide as the toggle is high, holds the mark and the caption gets the
// rest. For 200 x 40 the mark is centred at x -80 and the caption, 160 wide, at x 20.
Engine::Toggle* MakeToggle(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           const std::string& text, bool on) {
    Engine::Image* back = Panel(parent, name, pos, size, kButtonColor);
    auto* toggle = back->GetGameObject().AddComponent<Engine::Toggle>();
    toggle->SetTargetGraphic(back);
    auto* check = Place(&back->GetGameObject(), "img_check", {-size.x / 2 + size.y / 2, 0},
                        {size.y * 0.6f, size.y * 0.6f})
                      ->AddComponent<Engine::Image>();
    check->SetColor(Engine::Color{0.3f, 0.9f, 0.4f, 1.0f});
    check->SetRaycastTarget(false);
    auto* box = Place(&back->GetGameObject(), "img_box", {-size.x / 2 + size.y / 2, 0}, {size.y * 0.7f, size.y * 0.7f})
                    ->AddComponent<Engine::Image>();
    box->shape = Engine::ImageShape::Ring;
    box->border = 2;
    box->SetRaycastTarget(false);
    GameObject* text_ = Place(&back->GetGameObject(), "ctn_text", {size.y / 2, 0}, {size.x - size.y, size.y});
    Label(text_, text, std::min(18, static_cast<int>(size.y * 0.5f)));
    toggle->SetGraphic(&check->GetGameObject());
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

}  // namespace Tavol::DevTools::EditorWidgets
