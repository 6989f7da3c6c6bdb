#pragma once
// The sandbox scene: one screen that shows every kind of thing the renderer
// and the UI draw, for eyeballing on the desktop and for pixel tests. A lit
// red cube stands in the upper middle behind an overlay canvas that holds a
// green circle, a title, a nine-slice panel with text in the regular and the
// bold face and an icon glyph, an orange button and a scroll list.
// Positions are design pixels on a 720 x 1280 screen, y up.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/render/texture.h"

namespace Tavol::Sandbox {

inline constexpr Engine::Color kButtonColor = Engine::Color::Rgba8(255, 140, 0);
inline constexpr Engine::Color kCircleColor = Engine::Color::Rgba8(40, 200, 80);
inline constexpr Engine::Color kIconColor = Engine::Color::Rgba8(255, 210, 30);
inline constexpr Engine::Color kCubeColor{0.9f, 0.15f, 0.1f, 1.0f};
inline constexpr Engine::Color kBackground = Engine::Color::Rgba8(20, 24, 40);
inline constexpr uint32_t kStarGlyph = 0xF005;  // the icon font's star

// Where things are, in design pixels (lower-left x, y, width, height).
inline constexpr Engine::RectF kCircleRect{40, 1140, 100, 100};
inline constexpr Engine::RectF kTitleRect{160, 1150, 520, 80};
inline constexpr Engine::RectF kPanelRect{40, 420, 640, 260};
inline constexpr Engine::RectF kBoldTextRect{60, 570, 440, 80};     // inside the panel
inline constexpr Engine::RectF kRegularTextRect{60, 480, 440, 70};  // inside the panel
inline constexpr Engine::RectF kIconRect{560, 510, 100, 100};       // inside the panel
inline constexpr Engine::RectF kButtonRect{220, 300, 280, 90};
inline constexpr Engine::RectF kListRect{60, 40, 600, 220};
inline constexpr glm::vec3 kCubePosition{0.0f, 2.2f, 0.0f};

struct SandboxScene {
    Engine::Camera* camera = nullptr;
    Engine::GameObject* cube = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::Button* button = nullptr;
    Engine::ScrollRect* list = nullptr;
    int clicks = 0;
    Engine::Subscription clickSub;
};

namespace Detail {

inline Engine::GameObject* Rect(Engine::GameObject* parent, const char* name, Engine::RectF r) {
    Engine::GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.w, r.h});
    return o;
}

inline Engine::Text* Label(Engine::GameObject* parent, const char* name, Engine::RectF r, std::string text,
                           const std::filesystem::path& font, int size, Engine::Color color,
                           Engine::TextAnchor align = Engine::TextAnchor::MiddleLeft) {
    auto* t = Rect(parent, name, r)->AddComponent<Engine::Text>();
    t->SetText(std::move(text));
    t->SetFont(font.string());
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    return t;
}

// A 32 x 32 frame: an 8-texel dark blue border around a pale middle.
inline Engine::Sprite FrameSprite() {
    Engine::Bitmap bmp(32, 32, Engine::Color::Rgba8(235, 235, 242));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x < 8 || y < 8 || x >= 24 || y >= 24) {
                uint8_t* p = bmp.At(x, y);
                p[0] = 40, p[1] = 60, p[2] = 120, p[3] = 255;
            }
    Engine::Sprite s;
    s.texture = Engine::Texture::FromBitmap(std::move(bmp), "sandbox-frame");
    // Stretching 16 middle texels over the whole panel blurs the border inwards with linear filtering.
    s.texture->SetFilter(Engine::TextureFilter::Nearest);
    s.border = {8, 8, 8, 8};
    return s;
}

}  // namespace Detail

// Builds the scene in the active scene. Fonts come from `fontDir`
// (DejaVuSans.ttf, DejaVuSans-Bold.ttf, fontawesome-webfont.ttf).
inline void BuildSandboxScene(SandboxScene& s, const std::filesystem::path& fontDir) {
    using namespace Engine;
    const auto regular = fontDir / "DejaVuSans.ttf";
    const auto bold = fontDir / "DejaVuSans-Bold.ttf";
    const auto icons = fontDir / "fontawesome-webfont.ttf";

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    s.camera = cameraObject->AddComponent<Camera>();
    s.camera->SetBackgroundColor(kBackground);

    GameObject* lightObject = GameObject::Create("Light");
    lightObject->GetTransform().SetLocalEulerAngles({30, -20, 0});  // down and away from the camera
    lightObject->AddComponent<Light>();

    s.cube = GameObject::Create("Cube");
    s.cube->GetTransform().SetLocalPosition(kCubePosition);
    s.cube->GetTransform().SetLocalEulerAngles({25, 35, 0});
    s.cube->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* renderer = s.cube->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Box();
    renderer->SetMaterial(std::make_shared<Material>());
    renderer->GetMaterial()->SetColor("_Color", kCubeColor);

    GameObject* canvasObject = GameObject::Create("Canvas");
    s.canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    s.canvas->Refresh();

    auto* circle = Detail::Rect(canvasObject, "Circle", kCircleRect)->AddComponent<Image>();
    circle->shape = ImageShape::Circle;
    circle->SetColor(kCircleColor);
    Detail::Label(canvasObject, "Title", kTitleRect, "Tornaval sandbox", regular, 44, kWhite);

    GameObject* panel = Detail::Rect(canvasObject, "Panel", kPanelRect);
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetSprite(Detail::FrameSprite());
    panelImage->type = ImageType::Sliced;
    auto local = [](RectF r) { return RectF{r.x - kPanelRect.x, r.y - kPanelRect.y, r.w, r.h}; };
    Detail::Label(panel, "Bold", local(kBoldTextRect), "<b>Bold</b> heading", bold, 40, kBlack);
    Detail::Label(panel, "Regular", local(kRegularTextRect), "Regular text line", regular, 32, kBlack);
    auto* icon = Detail::Label(panel, "Icon", local(kIconRect), EncodeUtf8(kStarGlyph), icons, 72, kIconColor,
                               TextAnchor::MiddleCenter);
    icon->style.richText = false;

    GameObject* buttonObject = Detail::Rect(canvasObject, "Button", kButtonRect);
    auto* buttonImage = buttonObject->AddComponent<Image>();
    buttonImage->shape = ImageShape::RoundedRect;
    buttonImage->cornerRadius = 20;
    buttonImage->SetColor(kButtonColor);
    s.button = buttonObject->AddComponent<Button>();
    s.clickSub = s.button->onClick.Add([&s] { ++s.clicks; });
    Detail::Label(buttonObject, "Label", {0, 0, kButtonRect.w, kButtonRect.h}, "PLAY", bold, 40, kWhite,
                  TextAnchor::MiddleCenter);

    GameObject* view = Detail::Rect(canvasObject, "List", kListRect);
    view->AddComponent<Image>()->SetColor(Color::Rgba8(50, 50, 64));
    view->AddComponent<RectMask>();
    s.list = view->AddComponent<ScrollRect>();
    s.list->horizontal = false;
    GameObject* content = view->CreateChild("Content");
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetAnchoredPosition({0, 0});
    constexpr int kRows = 10;
    crt->SetSizeDelta({0, kRows * 60.0f + (kRows - 1) * 6.0f + 12.0f});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->padding = {6, 6, 6, 6};
    layout->spacing = 6;
    layout->childControlWidth = true;
    s.list->SetContent(crt);
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = Detail::Rect(content, "Row", {0, 0, 100, 60});
        row->AddComponent<Image>()->SetColor(i % 2 ? Color::Rgba8(90, 120, 200) : Color::Rgba8(70, 160, 140));
        Detail::Label(row, "Text", {16, 0, 400, 60}, "Row " + std::to_string(i + 1), regular, 28, kWhite);
    }
}

}  // namespace Tavol::Sandbox
