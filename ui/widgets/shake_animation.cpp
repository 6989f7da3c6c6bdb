/*
 * Two independent effects: a jitter that moves its object towards a new random point near its
 * start position each frame, and a pop-in scale tween started on enable.
 */
#include "ui/widgets/shake_animation.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "engine/anim/tweens.h"

namespace Tavol::Common {

namespace {
glm::vec2 RandomInsideUnitCircle() {
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float a = angle(engine);
    // The square root spreads points evenly over the disc: a draw of 0.25 gives radius 0.5, which
    // encloses a quarter of the area. The raw draw would crowd the centre.
    const float r = std::sqrt(unit(engine));
    return {r * std::cos(a), r * std::sin(a)};
}
}  // namespace

void ShakeAnimation::Start() { initialPosition = GetTransform().LocalPosition(); }

void ShakeAnimation::Update() {
    const glm::vec2 p = RandomInsideUnitCircle();
    const glm::vec3 target{initialPosition.x + p.x * shakeAmount, initialPosition.y + p.y * shakeAmount,
                           initialPosition.z};
    // At speed 10 a 0.02 s frame covers 0.2 of the way; the clamp keeps frames over 0.1 s from
    // overshooting the target.
    const float t = std::clamp(Engine::Time::DeltaTime() * shakeSpeed, 0.0f, 1.0f);
    const glm::vec3 current = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition(current + (target - current) * t);
}

void SceneObjTweenScale::OnEnable() {
    Engine::GameObject* target = obj.Get();
    if (!target) return;
    target->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(target->GetTransform(), 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
}

}  // namespace Tavol::Common
