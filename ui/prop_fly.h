#pragma once
// The reward fly-in: a handful of prop icons pop up where a reward was won
// and fly one after the other to the prop's counter widget, which punches on
// every landing. A request (PropFlyParam) arrives as PropFlyEvent on the game
// architecture's bus; the one listening PropFly component, which sits in a
// panel-root template with its two icon containers, plays it.
//
// This layer knows nothing of the game data: what happens to the pending
// prop counts (at the first landing and after the last one) comes in as
// callbacks on the request, filled by whoever sends it.
//
// The bus is the game architecture's, reached through ArchitectureLocator
// (start-up installs it before the first PropFly wakes). Frame-loop only.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/architecture_locator.h"
#include "engine/scene/game_object.h"
#include "engine/anim/tween_ease.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"

namespace Tavol::Common {

struct PropFlyParam {
    glm::vec3 Start{0.0f};  // world position where the icons appear
    glm::vec3 End{0.0f};    // world position where they land
    glm::vec3 Pos1{0.0f};   // Bezier control points; computed when either is zero
    glm::vec3 Pos2{0.0f};
    int FlyNum = 1;  // 0 flies one icon, a negative number none
    int propId = 1001;
    bool IsHaveRandomPos = true;
    int RandomRange = 10;
    float FlyTime = 0.0f;  // 0 means 0.4 s
    bool IsOn = false;     // fly in the upper container
    std::function<void()> Callback;
    Engine::Handle<Engine::GameObject> Obj;  // icon template with a child "icon"
    Engine::Handle<Engine::GameObject> endObjTrans;
    bool doNotDealObj = false;
    float StartScale = 1.0f;
    float EndScale = 0.4f;
    bool IsPop = true;
    bool IsHaveSound = true;
    std::function<void()> EndSoundCallback;
    Engine::Ease tweenEase = Engine::Ease::InQuad;
    float flyDelay = 0.0f;
    std::string StartAudioName;
    std::string EndAudioName;
    bool IsVibrate = false;
    bool IsUseBezier = true;
    std::function<void()> FirstPropToTargetCallback;
    // Moves every pending prop count into the stored counts; runs when the
    // last icon has landed. Left empty by senders that keep no counts.
    std::function<void()> FlushAllPropCatchData;
};

struct PropFlyEvent {
    PropFlyParam Param;
};

class PropFly : public Engine::Component, public Framework::ICanRegisterEvent {
public:
    static constexpr float kDefaultFlyTime = 0.4f;
    static constexpr float kPopDuration = 0.8f;
    static constexpr float kCallbackDelay = 0.6f;
    static constexpr float kPopSoundCoolDown = 0.5f;
    static constexpr float kDestinationLifetime = 0.5f;
    static constexpr int kCoinPropId = 1001;

    Framework::IArchitecture* GetArchitecture() const override { return Framework::ArchitectureLocator::Get(); }
    // True while a PropFly listens on that bus: a request sent now will be shown.
    static bool IsListening(const Framework::IArchitecture* architecture);

    Engine::Handle<Engine::GameObject> AnimationUnder;
    Engine::Handle<Engine::GameObject> AnimationOn;

    // Spawns and animates the icons of one request at once.
    void Fly(const PropFlyParam& p);
    void PlayEffectAction(Engine::GameObject& copy, Engine::Transform& icon, const std::vector<glm::vec3>& path,
                          const PropFlyParam& p, float flyTime, int index);

    // The icon template built from "common.ab" under parent; null (logged)
    // when it cannot be loaded.
    static Engine::GameObject* GetFlyPropItem(Engine::GameObject* parent);
    // The landing flash (Fx_Destination) at a world position under parent,
    // gone after kDestinationLifetime of unscaled time; null (logged by the
    // loader) when its template cannot be had.
    static Engine::GameObject* ShowLandingEffect(Engine::GameObject* parent, const glm::vec3& worldPos);
    static std::vector<glm::vec3> GetControlPosList(const glm::vec3& start, const glm::vec3& end,
                                                    float xOffsetRatio = 0.2f, float yOffsetRation = 0.2f);

    // The timing of one request, in seconds from the request.
    static int IconCount(int flyNum) { return flyNum == 0 ? 1 : flyNum; }
    static float IconFlyTime(float flyTime, int iconCount, int index);
    // Extra flight time of the last icon over the first; 0 for one icon or none.
    static float LastIconOffset(int iconCount);
    // The two control points of the curved path for a request.
    static std::vector<glm::vec3> PathControlPoints(const PropFlyParam& p);

    bool PopSoundCoolDown() const { return mPopSoundCoolDown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPropFly(const PropFlyEvent& e) { Fly(e.Param); }
    Engine::GameObject* CopyFlyItem(const Engine::GameObject& obj, Engine::GameObject* parent) const;
    void Land(Engine::GameObject& copy, const PropFlyParam& p, int index);

    Engine::Handle<Engine::GameObject> aniLayer;
    bool mPopSoundCoolDown = true;
    Framework::UnRegisterHandle mRegistration;
    Framework::IArchitecture* mListeningOn = nullptr;

};

// Makes "PropFly" known to templates (AnimationUnder, AnimationOn).
void RegisterPropFlyComponentType();

}  // namespace Tavol::Common
