/*
 * Gives other screens small helpers that keep no data between calls. Plank views and textures are
 * made by finding the shape by its id and handing it to BoardTemplates, with a logged null for an
 * unknown shape. The three widget finders share FindWidgetIn, which walks a list of panels in
 * order of preference and returns the first matching child. The rest is arithmetic for curves,
 * progress fills and prop counts, and the multi-touch switch.
 */
#include "puzzle/flow/game_func.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "config/global_config_func.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/log_utils.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/key_lock_flight.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {
constexpr int kUnlimitedHeartTimePropId = 1006;
}

GameFunc& GameFunc::Instance() {
    static GameFunc instance;
    return instance;
}

Engine::GameObject* GameFunc::GetBoardObj(std::string_view boardId, Engine::GameObject* parent, bool forEdit) {
    const BoardShape* shape = FindBoardShape(boardId);
    if (!shape) {
        LogUtils::LogError("GameFunc: no plank template for the shape \"" + std::string(boardId) + "\"");
        return nullptr;
    }
    Engine::GameObject* view = BoardTemplates::CreateBoardView(*shape, parent);
    if (forEdit) {
        // The view is built whole, as for play, and stripped afterwards, so the editor gets the
        // same plank without its body and outline collider.
        Engine::Destroy(view->GetComponent<Engine::Rigidbody2D>());
        if (Engine::GameObject* colliders = view->Find("ctn_collider"))
            if (Engine::GameObject* outline = colliders->Child(0)) {
                // Out of the physics now, freed at the end of the frame.
                outline->SetActive(false);
                Engine::Destroy(outline);
            }
    }
    return view;
}

Engine::GameObject* GameFunc::GetBoardTexture(std::string_view boardId, Engine::GameObject* parent) const {
    const BoardShape* shape = FindBoardShape(boardId);
    if (!shape || !parent) {
        LogUtils::LogError("GameFunc: no plank texture for the shape \"" + std::string(boardId) + "\"" +
                           (parent ? "" : " (no parent)"));
        return nullptr;
    }
    Engine::GameObject* texture = BoardTemplates::CreateBoardTextureView(*shape, parent);
    // As first sibling the texture is drawn before, and so beneath, the parent's other children.
    texture->SetAsFirstSibling();
    return texture;
}

void GameFunc::SetSceneObjectLayer(Engine::GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (size_t i = 0; i < object->ChildCount(); ++i) SetSceneObjectLayer(object->Child(i), layer);
}

glm::vec2 GameFunc::GetPointOnBezierCurve(const std::vector<glm::vec2>& points, float t) const {
    // Only the first four points are used; further ones are ignored.
    if (points.size() < 4) {
        LogUtils::LogError("GameFunc: a Bezier curve needs four points, got " + std::to_string(points.size()));
        return points.empty() ? glm::vec2{0.0f} : points.front();
    }
    return PointOnCubicBezier({points[0], points[1], points[2], points[3]}, t);
}

float GameFunc::FixRoundProgressScale(Engine::Image& image, bool autoSetScale, int originalWidth,
                                      int originalHeight) const {
    float result = 1.0f;
    const float W = static_cast<float>(originalWidth);
    const float H = static_cast<float>(originalHeight);
    const auto* rect = image.GetGameObject().GetRectTransform();
    const float w = rect ? rect->Size().x : W;
    if (W > 0.0f && H > 0.0f && w < W) {
        // r is the radius of a circle that starts at the left tip and reaches height H at width W.
        // With W = 10 and H = 20, r is 25; at w = 5, d is 625 - 400 = 225, and 15 / 20 gives 0.75.
        // At w = 10 the formula would give 1, so the scale meets the unscaled case without a jump.
        const float r = (W * W + H * H) / (2.0f * W);
        const float d = r * r - (w - r) * (w - r);
        // At w = 0, d is 0 and so is the scale; the test also keeps a negative d from the square
        // root.
        result = d > 0.0f ? std::sqrt(d) / H : 0.0f;
    }
    // Sets x and z to 1 as well, replacing any scale the image had there.
    if (autoSetScale) image.GetGameObject().GetTransform().SetLocalScale({1.0f, result, 1.0f});
    return result;
}

std::string GameFunc::GetPropCountString(int propId, int count, int unitSeconds) const {
    // Three units of 600 seconds make 1800 seconds, shown as "30m"; a rest under a minute is cut
    // off. The product is taken in long long so that a large count does not overflow int.
    if (propId == kUnlimitedHeartTimePropId)
        return std::to_string(static_cast<long long>(count) * unitSeconds / 60) + "m";
    return "x" + std::to_string(count);
}

std::string GameFunc::GetPropCountString(int propId, int count) const {
    // The unit is not used for other props, so 0 is passed and the config is not read.
    if (propId != kUnlimitedHeartTimePropId) return GetPropCountString(propId, count, 0);
    return GetPropCountString(propId, count, GlobalConfigFunc::instance().GetNoLimitHeartDurationCd());
}

namespace {

// One place a reward flies to: the panel that may be open, the path under it,
// and a panel whose being open ends the search here with none.
struct WidgetPlace {
    const std::string& panel;
    const char* child;
    const std::string* coveredBy = nullptr;
};

// The widget in the first open panel of places; a panel open without it is
// logged and passed over.
Engine::GameObject* FindWidgetIn(std::initializer_list<WidgetPlace> places, const char* what) {
    using Framework::UIKit;
    for (const WidgetPlace& place : places) {
        // Checked before the place's own panel, and it ends the whole search, not just this place;
        // earlier places have already had their chance.
        if (place.coveredBy && UIKit::GetPanel(*place.coveredBy)) return nullptr;
        Framework::UIPanel* panel = UIKit::GetPanel(place.panel);
        if (!panel) continue;
        if (Engine::GameObject* widget = panel->GetGameObject().Find(place.child)) return widget;
        LogUtils::PlatformLogWarning("GameFunc: the open panel " + place.panel + " has no " + what + " at " + place.child);
    }
    return nullptr;
}

}  // namespace

Engine::GameObject* GameFunc::FindWidgetCoin() const {
    // The garage's counter is covered while the win-streak panel shows.
    return FindWidgetIn({{TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/widget_coin/btn_shop"},
                         {TemplateRes::GAME_VICTORY_PANEL, "ctn_top/ctn_widget/widget_coin/btn_shop"},
                         {TemplateRes::TRUCK_MAIN_PANEL,
                          "AnimatedPanel/Content/NormalArea/weight_items/widget_coin/btn_shop",
                          &TemplateRes::WIN_STREAK_PANEL}},
                        "coin counter");
}

// Unlike the coin search, this one names no covering panel, so the garage counter is found even
// while the win-streak panel is open.
Engine::GameObject* GameFunc::FindWidgetHeart() const {
    return FindWidgetIn({{TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/widget_heart/btn_heart"},
                         {TemplateRes::GAME_VICTORY_PANEL, "ctn_top/ctn_widget/widget_heart/btn_heart"},
                         {TemplateRes::TRUCK_MAIN_PANEL,
                          "AnimatedPanel/Content/NormalArea/weight_items/widget_heart/btn_heart"}},
                        "heart counter");
}

Engine::GameObject* GameFunc::FindWidgetWrenchToken() const {
    return FindWidgetIn({{TemplateRes::TRUCK_REFIT_PANEL, "widget_wrench_token"},
                         {TemplateRes::GAME_VICTORY_PANEL, "ctn_top/ctn_widget/widget_wrench_token"},
                         {TemplateRes::TRUCK_MAIN_PANEL, "AnimatedPanel/Content/NormalArea/weight_items/widget_wrench_token"}},
                        "wrench-token widget");
}

void GameFunc::SetGameMultiTouchEnabled(bool enabled) const {
    Engine::Input::SetMultiTouchEnabled(enabled);
    // The state is read back from the input, so the log shows whether the request took effect.
    Framework::LogUtils::Log(std::string("SetGameMultiTouchEnabled: asked ") + (enabled ? "on" : "off") + ", now " +
                             (Engine::Input::MultiTouchEnabled() ? "on" : "off"));
}

}  // namespace Tavol::Common
