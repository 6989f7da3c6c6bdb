#include "puzzle/board/game_chain_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/frame_services.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/rope_line.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

using Engine::GameObject;

// Link bodies: light, so a break push scatters them, and triggers, so they
// pass through planks and screws and only report the wall.
constexpr float kChainLinkMass = 0.07f;
constexpr float kCordLinkMass = 0.05f;
constexpr float kCordLinkDamping = 0.8f;
constexpr glm::vec2 kLinkColliderSize{8, 12};
constexpr float kCordLineWidth = 5;
constexpr float kFollowEpsilon = 0.01f;  // design pixels
// The template's first link hangs this far under its anchor, each further one 16 lower.
constexpr float kChainFirstLinkOffset = 13;
constexpr float kCordFirstLinkOffset = 9;
constexpr float kTemplateLinkSpacing = 16;

const Engine::Color kChainLight = Engine::Color::Rgba8(150, 155, 165);
const Engine::Color kChainDark = Engine::Color::Rgba8(95, 100, 110);
const Engine::Color kCordColor = Engine::Color::Rgba8(164, 118, 72);

bool Alive(GameObject* object) { return object && !object->IsDestroyed(); }

GameObject* MakeRect(GameObject* parent, const std::string& name, glm::vec2 size) {
    GameObject* go = parent->CreateChild(name);
    go->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    return go;
}

void SetLayerRecursive(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerRecursive(*object.Child(i), layer);
}

// A point of `object` in the local space of `space`, depth dropped.
glm::vec2 LocalIn(const GameObject& space, const GameObject& object) {
    return glm::vec2(space.GetTransform().InverseTransformPoint(object.GetTransform().Position()));
}

int LinkCount(float distance, float linkLength, int minCount) {
    const int count = static_cast<int>(std::floor(distance / linkLength)) + 1;
    return std::max(count, minCount);
}

// Views, anchors and rope links are plain transforms: nothing lays them out,
// and a plain parent keeps the links' rect maths short.
GameObject* MakeAnchor(GameObject* view, const std::string& name) {
    GameObject* anchor = view->CreateChild(name);
    auto* body = anchor->AddComponent<Engine::Rigidbody2D>();
    body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    return anchor;
}

GameObject* MakeLink(GameObject* view, const std::string& name, float mass, bool drawn) {
    GameObject* link = drawn ? MakeRect(view, name, {12, 18}) : view->CreateChild(name);
    auto* body = link->AddComponent<Engine::Rigidbody2D>();
    body->SetMass(mass);
    auto* collider = link->AddComponent<Engine::BoxCollider2D>();
    collider->SetSize(kLinkColliderSize);
    collider->SetIsTrigger(true);
    return link;
}

// Pins `object`'s body to `connected` at the world point `pin` (the pin
// holds where it stands when the hinge is made).
Engine::HingeJoint2D* Hinge(GameObject* object, GameObject* connected, glm::vec2 pin) {
    auto* hinge = object->GetComponent<Engine::HingeJoint2D>();
    if (!hinge) hinge = object->AddComponent<Engine::HingeJoint2D>();
    hinge->SetConnectedBody(connected ? connected->GetComponent<Engine::Rigidbody2D>() : nullptr);
    hinge->SetAnchor(glm::vec2(object->GetTransform().InverseTransformPoint(glm::vec3(pin, 0))));
    hinge->SetAutoConfigureConnectedAnchor(true);
    return hinge;
}

// The point a rope end follows on a screw view: its head container
// "ctn_view", which shakes or leans on its own during a refused tap and
// otherwise stands on the view. Any other object is followed itself.
GameObject* FollowedPoint(GameObject* object) {
    if (!object) return nullptr;
    GameObject* head = object->Find("ctn_view");
    return head ? head : object;
}

glm::vec2 WorldXY(const GameObject* object) { return glm::vec2(object->GetTransform().Position()); }

// Lets go of a hinge: off first, so it never ties the body to the world.
void ReleaseHinge(GameObject* object) {
    if (!object) return;
    if (auto* hinge = object->GetComponent<Engine::HingeJoint2D>()) {
        hinge->SetEnabled(false);
        hinge->SetConnectedBody(nullptr);
    }
}

void MakeDynamic(GameObject* object) {
    if (!object) return;
    if (auto* body = object->GetComponent<Engine::Rigidbody2D>()) body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
}

void DestroyView(Engine::Handle<GameObject>& view) {
    if (GameObject* object = view.Get()) {
        // Off at once: its bodies leave the world now, not at the end of the frame.
        object->SetActive(false);
        Engine::Destroy(object);
    }
    view.Reset();
}

// Forwards the wall's trigger contacts to the chain controller.
class ChainWallCatcher : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    GameChainController* controller = nullptr;

    void OnTriggerEnter2D(Engine::Collider2D* other) override {
        if (!controller || !other) return;
        controller->OnWallTrigger(other->GetGameObject().Parent());
    }
};

}  // namespace

// --- GameChainController

GameChainController::GameChainController(GameLogicalController* controller) : gameLogicalController(controller) {}

GameChainController::~GameChainController() {
    mStepHook.Reset();
    ClearAll();
    if (auto* catcher = static_cast<ChainWallCatcher*>(mWallCatcher.Get())) catcher->controller = nullptr;
}

template <typename T>
T* GameChainController::FindIn(const IdMap<std::unique_ptr<T>>& map, std::string_view id) {
    for (const auto& [key, value] : map)
        if (key == id) return value.get();
    return nullptr;
}

void GameChainController::CreateAllChain() {
    mRandom.seed(kRandomSeed);
    if (!mStepHook.Active())
        mStepHook = Engine::PhysicsWorld2D::Current().AddFixedStepHook([this] {
            for (auto& [id, cord] : gameNailIdToGameCordMap) cord->FollowScrews();
        });
    // Built twice without a clear, the old strings go rather than linger untracked.
    ClearAll();
    if (!gameLogicalController) return;
    for (GameNail* nail : gameLogicalController->AllGameNail()) {
        const std::string& id = nail->GetGameNailData().nailId;
        if (id.empty()) continue;
        if (GetNail(id)) {
            LogUtils::LogError("GameChainController: the screw id \"" + id + "\" repeats; only its first screw is tied");
            continue;
        }
        gameNailIdToGameNailMap.emplace_back(id, nail);
    }

    // A copy: the map is not changed here, but the strings are built while walking it.
    const IdMap<GameNail*> nails = gameNailIdToGameNailMap;
    for (const auto& [id, nail] : nails) {
        const GameNailData& data = nail->GetGameNailData();
        const NailExternalType kind = data.nailExternalType;
        if (kind != NailExternalType::Connected && kind != NailExternalType::Chained) continue;
        GameObject* parent = gameLogicalController->GetGameCordLayerByOrder(data.layerIndex);
        GameObject* startView = nail->CurView();
        if (!parent || !startView) {
            LogUtils::LogError("GameChainController: screw \"" + id + "\" has no view or rope container; not tied");
            continue;
        }
        for (const std::string& boundId : data.bindNailId) {
            GameNail* bound = GetNail(boundId);
            GameObject* endView = bound ? bound->CurView() : nullptr;
            if (!endView) {
                LogUtils::LogError("GameChainController: screw \"" + id + "\" is bound to \"" + boundId +
                                   "\", which is not on the board; no string made");
                continue;
            }
            if (kind == NailExternalType::Chained) {
                if (ChainByNailId(boundId)) {
                    LogUtils::LogError("GameChainController: screw \"" + boundId +
                                       "\" already ends a chain; the chain from \"" + id + "\" is left out");
                    continue;
                }
                gameNailIdToGameChainMap.emplace_back(boundId,
                                                      std::make_unique<GameChain>(startView, endView, parent, this));
            } else {
                if (CordByNailId(boundId) || CordByParentNailId(id)) {
                    LogUtils::LogError("GameChainController: a second rope between \"" + id + "\" and \"" + boundId +
                                       "\" is left out (a screw takes one rope)");
                    continue;
                }
                auto cord = std::make_unique<GameCord>(startView, endView, parent, data.layerIndex, this);
                gameParentNailIdToGameCordMap.emplace_back(id, cord.get());
                gameNailIdToGameCordMap.emplace_back(boundId, std::move(cord));
            }
        }
    }
}

void GameChainController::OnCollectNail(GameNail& collected) {
    if (collected.GetGameNailData().nailId.empty()) return;
    ClearSingleChain(collected);
}

void GameChainController::ClearSingleChain(GameNail& nail) {
    GameChain* chain = ChainByNailId(nail.GetGameNailData().nailId);
    // A screw moving on from a free hole into a box is collected again: the
    // chain breaks (and sounds) once.
    if (!chain || chain->IsBroken()) return;
    PlaySound(kChainBreakSound);
    chain->Break();
}

void GameChainController::ClearAll() {
    gameNailIdToGameNailMap.clear();
    ClearAllChain();
    ClearAllCord();
}

void GameChainController::ClearAllChain() {
    // Moved out first: a destroyed view can report nothing back into the map.
    auto chains = std::move(gameNailIdToGameChainMap);
    gameNailIdToGameChainMap.clear();
    for (auto& [id, chain] : chains) chain->Destroy();
}

void GameChainController::ClearAllCord() {
    gameParentNailIdToGameCordMap.clear();
    auto cords = std::move(gameNailIdToGameCordMap);
    gameNailIdToGameCordMap.clear();
    for (auto& [id, cord] : cords) cord->Destroy();
}

void GameChainController::AttachWall(GameObject* wallView) {
    if (!wallView) return;
    if (auto* old = static_cast<ChainWallCatcher*>(mWallCatcher.Get())) old->controller = nullptr;
    auto* catcher = wallView->AddComponent<ChainWallCatcher>();
    catcher->controller = this;
    mWallCatcher = catcher;
}

void GameChainController::OnWallTrigger(GameObject* parent) {
    if (!parent) return;
    // The parent map points into the rope map: its keys go with the rope.
    std::erase_if(gameParentNailIdToGameCordMap,
                  [parent](const auto& entry) { return entry.second->CurView() == parent; });
    std::vector<std::unique_ptr<GameCord>> goneCords;
    for (auto it = gameNailIdToGameCordMap.begin(); it != gameNailIdToGameCordMap.end();) {
        if (it->second->CurView() == parent) {
            goneCords.push_back(std::move(it->second));
            it = gameNailIdToGameCordMap.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& cord : goneCords) cord->Destroy();
    std::vector<std::unique_ptr<GameChain>> goneChains;
    for (auto it = gameNailIdToGameChainMap.begin(); it != gameNailIdToGameChainMap.end();) {
        if (it->second->CurView() == parent) {
            goneChains.push_back(std::move(it->second));
            it = gameNailIdToGameChainMap.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& chain : goneChains) chain->Destroy();
}

void GameChainController::FollowNailHead(GameNail& nail, bool head) {
    GameObject* view = nail.CurView();
    if (!view) return;
    GameObject* target = head ? view->Find("ctn_view") : view;
    if (!target) target = view;
    const std::string& id = nail.GetGameNailData().nailId;
    if (id.empty()) return;
    if (GameCord* cord = CordByParentNailId(id))
        cord->SetStarObj(target);
    else if (GameCord* bound = CordByNailId(id))
        bound->SetEndObj(target);
}

GameNail* GameChainController::GetNail(std::string_view nailId) const {
    for (const auto& [key, nail] : gameNailIdToGameNailMap) {
        if (key != nailId) continue;
        // Only a screw the controller still holds: a level cleared without
        // telling us must not hand out a screw that is gone.
        if (!gameLogicalController) return nullptr;
        for (const auto& held : gameLogicalController->AllLevelNail())
            if (held.get() == nail) return nail;
        return nullptr;
    }
    return nullptr;
}

GameChain* GameChainController::ChainByNailId(std::string_view boundNailId) const {
    return FindIn(gameNailIdToGameChainMap, boundNailId);
}

GameCord* GameChainController::CordByNailId(std::string_view boundNailId) const {
    return FindIn(gameNailIdToGameCordMap, boundNailId);
}

GameCord* GameChainController::CordByParentNailId(std::string_view parentNailId) const {
    for (const auto& [key, cord] : gameParentNailIdToGameCordMap)
        if (key == parentNailId) return cord;
    return nullptr;
}

std::vector<GameChain*> GameChainController::AllChain() const {
    std::vector<GameChain*> out;
    for (const auto& [id, chain] : gameNailIdToGameChainMap) out.push_back(chain.get());
    return out;
}

std::vector<GameCord*> GameChainController::AllCord() const {
    std::vector<GameCord*> out;
    for (const auto& [id, cord] : gameNailIdToGameCordMap) out.push_back(cord.get());
    return out;
}

std::pair<int, int> GameChainController::RandomPush() {
    // Plain modulo of the engine's output: the same on every platform.
    const int x = static_cast<int>(mRandom() % 20u) - 10;
    const int y = static_cast<int>(mRandom() % 20u) - 10;
    return {x, y};
}

void GameChainController::PlaySound(std::string_view path) const {
    if (gameLogicalController) gameLogicalController->Owner().PlaySound(path);
}

std::pair<GameNail*, GameNail*> GameChainController::CordNails(const GameCord& cord) const {
    const std::string* parentKey = nullptr;
    for (const auto& [key, value] : gameParentNailIdToGameCordMap)
        if (value == &cord) {
            parentKey = &key;
            break;
        }
    const std::string* boundKey = nullptr;
    for (const auto& [key, value] : gameNailIdToGameCordMap)
        if (value.get() == &cord) {
            boundKey = &key;
            break;
        }
    if (!parentKey || !boundKey) return {nullptr, nullptr};
    GameNail* first = GetNail(*parentKey);
    GameNail* second = GetNail(*boundKey);
    if (!first || !second) return {nullptr, nullptr};
    return {first, second};
}

// --- GameChain

GameChain::GameChain(GameObject* start, GameObject* end, GameObject* parent, GameChainController* controller)
    : mCtn_endObj(end), mCtn_startObj(start), mCtn_chainParent(parent), mGameChainController(controller) {
    GameObject* view = parent->CreateChild("nail_chain");
    view->GetTransform().SetLocalPosition({0, 0, 0});
    view->GetTransform().SetLocalScale({1, 1, 1});
    mView = view;
    GameObject* startAnchor = MakeAnchor(view, "ctn_chain_start");
    GameObject* endAnchor = MakeAnchor(view, "ctn_chain_end");
    mCtn_chain_start = startAnchor;
    mCtn_chain_end = endAnchor;

    const glm::vec2 e = LocalIn(*view, *end);
    const glm::vec2 s = LocalIn(*view, *start);
    circleCount = LinkCount(glm::distance(e, s), kSingleCircleLength, kMinCircleCount);

    // Links alternate between a face-on ring and an edge-on bar.
    for (int i = 0; i < circleCount; ++i) {
        GameObject* link = MakeLink(view, "ctn_chain_" + std::to_string(i), kChainLinkMass, true);
        // Weightless while whole: the chain stays straight from screw to screw
        // (a string of pins between two fixed points would sag and strain).
        link->GetComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
        auto* image = link->AddComponent<Engine::Image>();
        image->SetRaycastTarget(false);
        if (i % 2 == 0) {
            image->shape = Engine::ImageShape::RoundedRect;
            image->cornerRadius = 6;
            image->border = 3;
            image->SetColor(kChainLight);
        } else {
            link->GetRectTransform()->SetSizeDelta({5, 18});
            image->shape = Engine::ImageShape::RoundedRect;
            image->cornerRadius = 2.5f;
            image->SetColor(kChainDark);
        }
        link->GetTransform().SetLocalPosition({0, -kChainFirstLinkOffset - kTemplateLinkSpacing * i, 0});
        mAllCircle.emplace_back(link);
    }
    endAnchor->GetTransform().SetLocalPosition({0, -kChainFirstLinkOffset - kTemplateLinkSpacing * circleCount, 0});
    SetLayerRecursive(*view, parent->Layer());

    // Laid out once, straight from the Chained screw to the bound one.
    endAnchor->GetTransform().SetLocalPosition({e.x, e.y, 0});
    startAnchor->GetTransform().SetLocalPosition({s.x, s.y, 0});
    const float angle = glm::degrees(std::atan2(s.x - e.x, s.y - e.y));
    for (int i = 0; i < circleCount; ++i) {
        GameObject* link = mAllCircle[static_cast<size_t>(i)].Get();
        const glm::vec2 at = s + (e - s) * (static_cast<float>(i) / static_cast<float>(circleCount));
        link->GetTransform().SetLocalPosition({at.x, at.y, 0});
        glm::vec3 euler = link->GetTransform().LocalEulerAngles();
        euler.z += -angle;
        link->GetTransform().SetLocalEulerAngles(euler);
    }

    // Activation: even links under the odd ones; each hinge pins its link to
    // the one before half-way between them, the end anchor to the last link.
    for (int i = 0; i < circleCount; ++i)
        if (i % 2 == 0) mAllCircle[static_cast<size_t>(i)]->SetAsFirstSibling();
    GameObject* previous = startAnchor;
    for (int i = 0; i < circleCount; ++i) {
        GameObject* link = mAllCircle[static_cast<size_t>(i)].Get();
        const glm::vec2 pin = i == 0 ? WorldXY(link) : 0.5f * (WorldXY(previous) + WorldXY(link));
        Hinge(link, previous, pin);
        previous = link;
    }
    Hinge(endAnchor, previous, WorldXY(endAnchor));
}

GameChain::~GameChain() { Destroy(); }

void GameChain::Break() {
    if (mBroken) return;
    mBroken = true;
    MakeDynamic(mCtn_chain_end.Get());
    MakeDynamic(mCtn_chain_start.Get());
    for (auto& handle : mAllCircle) {
        GameObject* link = handle.Get();
        if (!link) continue;
        ReleaseHinge(link);
        if (auto* body = link->GetComponent<Engine::Rigidbody2D>()) {
            body->SetGravityScale(1);
            body->WakeUp();
            const auto [x, y] = mGameChainController ? mGameChainController->RandomPush() : std::pair<int, int>{0, 0};
            body->AddForce({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    ReleaseHinge(mCtn_chain_end.Get());
}

void GameChain::Destroy() {
    DestroyView(mView);
    mAllCircle.clear();
}

// --- GameCord

GameCord::GameCord(GameObject* start, GameObject* end, GameObject* parent, int belongLayer,
                   GameChainController* controller)
    : mCtn_endObj(end),
      mCtn_startObj(start),
      mCtn_cordParent(parent),
      mBelongLayer(belongLayer),
      mGameChainController(controller) {
    GameObject* view = parent->CreateChild("nail_cord");
    view->GetTransform().SetLocalPosition({0, 0, 0});
    view->GetTransform().SetLocalScale({1, 1, 1});
    mView = view;
    GameObject* startAnchor = MakeAnchor(view, "ctn_cord_start");
    GameObject* endAnchor = MakeAnchor(view, "ctn_cord_end");
    mCtn_cord_start = startAnchor;
    mCtn_cord_end = endAnchor;
    GameObject* lineObject = view->CreateChild("line_renderer");
    RopeLine* line = RopeLine::Prepare(*lineObject);
    line->width = kCordLineWidth;
    line->SetColor(kCordColor);
    mLine_renderer = lineObject;

    const glm::vec2 e = LocalIn(*view, *end);
    const glm::vec2 s = LocalIn(*view, *start);
    circleCount = LinkCount(glm::distance(e, s), kSingleCircleLength, kMinCircleCount);

    // The rope is longer than the gap (16 per link against 12 counted), so it
    // sags: its links start draped on a V under the two screws, each 16 apart
    // along it as in the hanging template, and settle from there.
    const float length = kCordFirstLinkOffset + kTemplateLinkSpacing * static_cast<float>(circleCount);
    const float half = 0.5f * glm::distance(e, s);
    const float drop = std::sqrt(std::max(0.0f, 0.25f * length * length - half * half));
    const glm::vec2 bottom = 0.5f * (s + e) + glm::vec2(0, -drop);
    const float firstLeg = glm::distance(s, bottom);
    auto along = [&](float distance) {
        if (distance <= firstLeg) return firstLeg > 0 ? s + (bottom - s) * (distance / firstLeg) : s;
        const float secondLeg = glm::distance(bottom, e);
        const float rest = std::min(distance - firstLeg, secondLeg);
        return secondLeg > 0 ? bottom + (e - bottom) * (rest / secondLeg) : e;
    };

    startAnchor->GetTransform().SetLocalPosition({s.x, s.y, 0});
    for (int i = 0; i < circleCount; ++i) {
        GameObject* link = MakeLink(view, "ctn_cord_" + std::to_string(i), kCordLinkMass, false);
        link->GetComponent<Engine::Rigidbody2D>()->SetLinearDamping(kCordLinkDamping);
        const glm::vec2 at = along(kCordFirstLinkOffset + kTemplateLinkSpacing * static_cast<float>(i));
        link->GetTransform().SetLocalPosition({at.x, at.y, 0});
        mAllCircle.emplace_back(link);
    }
    endAnchor->GetTransform().SetLocalPosition({e.x, e.y, 0});
    GameObject* previous = startAnchor;
    for (auto& handle : mAllCircle) {
        GameObject* link = handle.Get();
        Hinge(link, previous, 0.5f * (WorldXY(previous) + WorldXY(link)));
        previous = link;
    }
    Hinge(endAnchor, previous, WorldXY(endAnchor));

    if (view->GetComponentInParent<Engine::Canvas>()) {
        auto* canvas = lineObject->AddComponent<Engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(3 * mBelongLayer + 101);
    }
    SetLayerRecursive(*view, parent->Layer());
    tempPos_1 = e;
    tempPos_2 = s;
    std::vector<glm::vec3> points;
    for (auto& handle : mAllCircle) points.push_back(handle->GetTransform().Position());
    line->SetPositions(points);

    if (auto* driver = Tavol::Framework::TimerManagerDriver::Instance()) {
        mTimerDriver = driver;
        mLoopRefreshCordTimerId =
            driver->Manager().Add([this](const Tavol::Framework::TimerArgs&) { RefreshCordPos(); }, view,
                                  kRefreshMilliseconds, std::numeric_limits<int32_t>::max());
    }
}

GameCord::~GameCord() { Destroy(); }

void GameCord::Destroy() {
    // The timer also goes with the view it belongs to; a service already torn
    // down took it along.
    if (auto* driver = mTimerDriver.Get(); driver && !driver->IsDestroyed() && mLoopRefreshCordTimerId > 0)
        driver->Manager().Remove(mLoopRefreshCordTimerId);
    mLoopRefreshCordTimerId = -1;
    DestroyView(mView);
    mLine_renderer.Reset();
    mAllCircle.clear();
    mDestroyed = true;
}

void GameCord::RefreshCordPos() {
    GameObject* view = mView.Get();
    if (!view || !mGameChainController) return;
    auto* line = mLine_renderer.Get() ? mLine_renderer->GetComponent<RopeLine>() : nullptr;
    std::vector<glm::vec3> points;
    points.reserve(mAllCircle.size() + 1);

    if (!mBroken) {
        const auto [first, second] = mGameChainController->CordNails(*this);
        if (!first || !second) return;
        if (!first->IsCordCanBreaked || !second->IsCordCanBreaked) {
            GameObject* start = mCtn_startObj.Get();
            GameObject* end = mCtn_endObj.Get();
            if (!Alive(start) || !Alive(end)) {
                Destroy();
                return;
            }
            GameObject* endPoint = FollowedPoint(end);
            tempPos_1 = LocalIn(*view, *endPoint);
            tempPos_2 = LocalIn(*view, *FollowedPoint(start));
            FollowScrews();
            for (auto& handle : mAllCircle)
                if (GameObject* link = handle.Get()) points.push_back(link->GetTransform().Position());
            points.push_back(endPoint->GetTransform().Position());
            if (line) {
                line->SetPositions(points);
                line->SetTail(endPoint);
            }
            return;
        }
        mBroken = true;
        // The anchors fall like links, so the rope comes down whole and unstrained.
        for (GameObject* anchor : {mCtn_cord_start.Get(), mCtn_cord_end.Get()}) {
            MakeDynamic(anchor);
            if (auto* body = anchor ? anchor->GetComponent<Engine::Rigidbody2D>() : nullptr) {
                body->SetMass(kCordLinkMass);
                body->SetLinearDamping(kCordLinkDamping);
            }
        }
        // It drops from rest: the swing left from being dragged through a
        // flight would otherwise fling it sideways past the wall, where it
        // would fall until the level ends.
        for (auto& handle : mAllCircle)
            if (GameObject* link = handle.Get())
                if (auto* body = link->GetComponent<Engine::Rigidbody2D>()) {
                    body->SetLinearVelocity({0, 0});
                    body->SetAngularVelocity(0);
                }
    }
    for (auto& handle : mAllCircle)
        if (GameObject* link = handle.Get()) points.push_back(link->GetTransform().Position());
    if (line) {
        line->SetPositions(points);
        line->SetTail(nullptr);
    }
}

void GameCord::FollowScrews() {
    GameObject* view = mView.Get();
    GameObject* start = mCtn_startObj.Get();
    GameObject* end = mCtn_endObj.Get();
    if (mBroken || !view || !Alive(start) || !Alive(end)) return;
    // Onto the screws in the view's plane: kinematic moves, which drag the links.
    const Engine::Transform& space = view->GetTransform();
    const glm::vec2 e = LocalIn(*view, *FollowedPoint(end));
    const glm::vec2 s = LocalIn(*view, *FollowedPoint(start));
    auto send = [&space](GameObject* anchor, glm::vec2 local) {
        auto* body = anchor ? anchor->GetComponent<Engine::Rigidbody2D>() : nullptr;
        if (!body) return;
        const glm::vec2 target(space.TransformPoint({local.x, local.y, 0}));
        // Only a real move: a rope at rest may fall asleep.
        if (glm::distance(body->Position(), target) > kFollowEpsilon) body->MovePosition(target);
    };
    send(mCtn_cord_end.Get(), e);
    send(mCtn_cord_start.Get(), s);
}

}  // namespace Tavol::Common
