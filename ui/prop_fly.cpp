/*
 * Plays reward fly-ins: a request spawns copies of an icon template, flies them to a target and
 * runs the sender's callbacks on a separate time line. Awake subscribes to the architecture's bus,
 * and an arriving event goes to Fly, which places the copies and hands them to PlayEffectAction;
 * that pops the icon, starts the flight and calls Land at its end. Landings and time line share
 * one Request, so the sender's flush runs at most once however the icons fare. The time line is
 * computed, not measured, so the timing helpers and the tweens must agree.
 */
#include "ui/prop_fly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "engine/anim/tween.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "framework/others_extension.h"
#include "framework/vibrate_kit.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "resources/template_asset.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

const std::string kCommonBundle = "common.ab";
const std::string kCoinStartSound = "common/sound/coin.mp3";

// The request's architectures with a listening PropFly, one entry per listener.
std::vector<const Framework::IArchitecture*>& Listeners() {
    static std::vector<const Framework::IArchitecture*> listeners;
    return listeners;
}

// One request's hold on the final flush: it runs once, when its time has
// come and no icon of the request is still in the air.
struct Request {
    std::function<void()> flush;
    int iconsInFlight = 0;
    bool flushDue = false;
    bool flushed = false;
    void Flush() {
        if (flushed) return;
        flushed = true;
        if (flush) flush();
    }
};

// Compares the squared length, so a vector shorter than 0.00001 counts as zero. PathControlPoints
// takes such a point as not given, even one meant to lie at the origin.
bool IsZero(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }

void PlaySound(const std::string& path) {
    if (!path.empty()) Framework::Audio::AudioKit::PlaySound(path, kCommonBundle);
}

}  // namespace

bool PropFly::IsListening(const Framework::IArchitecture* architecture) {
    const auto& l = Listeners();
    return architecture && std::find(l.begin(), l.end(), architecture) != l.end();
}

void PropFly::Awake() {
    if (!GetArchitecture()) {
        LogUtils::LogError("PropFly: no architecture installed; reward fly-ins will not be shown");
        return;
    }
    mRegistration = RegisterEvent<PropFlyEvent>(this, &PropFly::OnPropFly);
    // Kept because GetArchitecture asks the locator anew on each call, while OnDestroy must take
    // out the very pointer put in here. Without an architecture it stays null and there is no
    // entry to remove.
    mListeningOn = GetArchitecture();
    Listeners().push_back(mListeningOn);
}

void PropFly::OnDestroy() {
    mRegistration.UnRegister();
    if (mListeningOn) {
        auto& l = Listeners();
        if (auto it = std::find(l.begin(), l.end(), mListeningOn); it != l.end()) l.erase(it);
        mListeningOn = nullptr;
    }
}

// The icons are spread by flight time, each 0.1 s longer than the one before. With 0.4 s and five
// icons the flights take 0.27, 0.37, 0.47, 0.57 and 0.67 s; a single icon takes the plain 0.4 s.
float PropFly::IconFlyTime(float flyTime, int iconCount, int index) {
    if (iconCount == 1) return flyTime;
    return flyTime + 0.1f * static_cast<float>(index) - 0.13f;
}

float PropFly::LastIconOffset(int iconCount) {
    // One icon (or none) has no later icon to wait for.
    if (iconCount <= 1) return 0.0f;
    // Must match IconFlyTime for the last index, since Fly adds it to the base time. Five icons
    // give 0.27, and 0.4 + 0.27 is the last icon's 0.67 s; two icons give -0.03.
    return static_cast<float>(iconCount - 1) * 0.1f - 0.13f;
}

std::vector<glm::vec3> PropFly::PathControlPoints(const PropFlyParam& p) {
    if (!IsZero(p.Pos1) && !IsZero(p.Pos2)) return {p.Pos1, p.Pos2};
    // The bend grows with the longer side of the trip. From (0, 0) to (300, 400) d is 400, so the
    // points are (0, -200) and (340, 200). The sideways swing follows the sign of End.x alone, not
    // the direction of travel.
    const float d = std::max(std::fabs(p.End.x - p.Start.x), std::fabs(p.End.y - p.Start.y));
    const glm::vec3 c1{p.Start.x, p.Start.y - d / 2.0f, 0.0f};
    const float swing = p.End.x > 0.0f ? d / 10.0f : -d / 10.0f;
    const glm::vec3 c2{p.End.x + swing, p.End.y - d / 2.0f, 0.0f};
    return {c1, c2};
}

std::vector<glm::vec3> PropFly::GetControlPosList(const glm::vec3& start, const glm::vec3& end, float xOffsetRatio,
                                                  float yOffsetRation) {
    // The ratios are divisors and must not be zero: the default 0.2 means five times the distance.
    // From (0, 100) to (50, 0) dx is 250 and dy 500, giving (0, -400) and (-200, 0).
    const float dx = std::fabs(start.x - end.x) / xOffsetRatio;
    const float dy = std::fabs(start.y - end.y) / yOffsetRation;
    if (start.y > end.y) {
        return {{start.x, start.y - dy, start.z}, {start.x > end.x ? end.x + dx : end.x - dx, end.y, end.z}};
    }
    return {{start.x > end.x ? start.x - dx : start.x + dx, start.y, start.z}, {end.x, end.y - dy, end.z}};
}

Engine::GameObject* PropFly::GetFlyPropItem(Engine::GameObject* parent) {
    Engine::GameObject* item = Framework::InstantiateTemplate(TemplateRes::FLY_PROP_ITEM, kCommonBundle, parent);
    if (!item) LogUtils::LogError("PropFly: the fly item template cannot be loaded");
    return item;
}

// Returns null when obj has no template behind it or that template cannot be instantiated. Only
// the name and the icon sprite carry over from the original.
Engine::GameObject* PropFly::CopyFlyItem(const Engine::GameObject& obj, Engine::GameObject* parent) const {
    // A template instance is copied from its own template, then given the
    // icon the sender put on the original.
    Engine::GameObject* copy = nullptr;
    if (auto* instance = obj.GetComponent<Framework::TemplateInstance>(); instance && instance->Asset())
        copy = Framework::InstantiateTemplate(*instance->Asset(), instance->BundleName(), parent);
    if (!copy) return nullptr;
    copy->SetName(obj.Name());
    Engine::GameObject* fromIcon = obj.Find("icon");
    Engine::GameObject* toIcon = copy->Find("icon");
    auto* from = fromIcon ? fromIcon->GetComponent<Engine::Image>() : nullptr;
    auto* to = toIcon ? toIcon->GetComponent<Engine::Image>() : nullptr;
    if (from && to && from->HasSprite()) to->SetSprite(from->GetSprite());
    return copy;
}

void PropFly::Fly(const PropFlyParam& p) {
    aniLayer = p.IsOn ? AnimationOn : AnimationUnder;
    const float t = p.FlyTime == 0.0f ? kDefaultFlyTime : p.FlyTime;
    const std::vector<glm::vec3> path = PathControlPoints(p);
    const int n = IconCount(p.FlyNum);
    const bool single = n == 1;

    auto request = std::make_shared<Request>();
    request->flush = p.FlushAllPropCatchData;
    PropFlyParam flown = p;
    flown.FlushAllPropCatchData = {};

    Engine::GameObject* obj = p.Obj.Get();
    if (!obj && n > 0) LogUtils::LogError("PropFly: the request carries no icon template; no icons are shown");
    std::mt19937& rng = Framework::DefaultRandom();
    // A negative FlyNum or a missing Obj leaves the loop empty, yet the time line below still
    // runs, so the sender's callbacks and flush come regardless.
    for (int i = 0; obj && i < n; ++i) {
        int ox = 0;
        int oy = 0;
        // The distribution needs a lower bound not above the upper one, which a range of 0 would
        // break with 0 and -1. A range of 10 draws from -10 to 9.
        if (p.RandomRange > 0) {
            std::uniform_int_distribution<int> scatter(-p.RandomRange, p.RandomRange - 1);
            ox = scatter(rng);
            oy = scatter(rng);
        }
        if (single || !p.IsHaveRandomPos) ox = oy = 0;
        const float ti = IconFlyTime(t, n, i);
        Engine::GameObject* copy = CopyFlyItem(*obj, aniLayer.Get());
        if (!copy) {
            LogUtils::LogError("PropFly: the icon template cannot be copied");
            break;
        }
        copy->GetTransform().SetPosition({p.Start.x + static_cast<float>(ox), p.Start.y + static_cast<float>(oy),
                                          p.Start.z});
        // Such a copy is placed and then left alone: no flight, no sound, and no count for the
        // flush to wait on.
        if (p.doNotDealObj) continue;
        Engine::GameObject* icon = copy->Find("icon");
        if (icon) {
            icon->SetActive(true);
            // Counted before the flight starts, so no landing is reported ahead of its count.
            // Until flushDue is set, a report only lowers the count.
            ++request->iconsInFlight;
            flown.FlushAllPropCatchData = [request] {
                if (--request->iconsInFlight <= 0 && request->flushDue) request->Flush();
            };
            PlayEffectAction(*copy, icon->GetTransform(), path, flown, ti, i);
        } else {
            LogUtils::LogError("PropFly: the icon template has no child \"icon\"");
        }
        if (p.IsHaveSound) {
            // The flag is true when a sound may play. The icons spawn in one go, so the first one
            // sounds and the rest find it false until a timer sets it back after 0.5 s. Coins use
            // their fixed sound whatever StartAudioName says.
            if (mPopSoundCoolDown) PlaySound(p.propId == kCoinPropId ? kCoinStartSound : p.StartAudioName);
            mPopSoundCoolDown = false;
            Engine::Tweens::Float(0.0f, 1.0f, kPopSoundCoolDown, {})
                .SetUpdate(true)
                .SetLink(this)
                .OnComplete([this] { mPopSoundCoolDown = true; });
        }
    }
    // Fly consumes the sender's object; the copies came from its template and do not need it any
    // more.
    if (obj) Engine::Destroy(obj);

    // The follow-up steps sit on one time line; the flush may come before the
    // end-sound hook (two icons), so the steps are placed at absolute times.
    const float endSoundAt = p.IsPop ? t + kPopDuration : t;
    // With five icons and default timing the end sound comes at 0.4 + 0.8 = 1.2 s, the flush step
    // at 1.47 s, when the last icon lands, and the callback at 2.07 s. A flyDelay moves the
    // landings by its full length but this step by 0.35 s less, so the last landing then does the
    // flush.
    const float flushAt =
        endSoundAt + LastIconOffset(n) + (p.flyDelay == 0.0f ? 0.0f : p.flyDelay - 0.35f);
    const float callbackAt = flushAt + kCallbackDelay;
    Engine::Sequence follow = Engine::Sequence::Create();
    follow.InsertCallback(std::max(0.0f, endSoundAt), [hook = p.EndSoundCallback] {
        if (hook) hook();
    });
    follow.InsertCallback(std::max(0.0f, flushAt), [request] {
        request->flushDue = true;
        // The last landing may fall in this very frame after this step; it
        // flushes then, so the first landing's count-up starts from the old count.
        if (request->iconsInFlight <= 0) request->Flush();
    });
    follow.InsertCallback(std::max(0.0f, callbackAt), [request, done = p.Callback] {
        request->Flush();  // icons lost on the way never hold a reward back
        if (done) done();
    });
    follow.SetTarget(this);
}

void PropFly::PlayEffectAction(Engine::GameObject& copy, Engine::Transform& icon, const std::vector<glm::vec3>& path,
                               const PropFlyParam& p, float flyTime, int index) {
    const float s = p.StartScale;
    Engine::Handle<Engine::GameObject> copyHandle(&copy);
    Engine::Handle<Engine::GameObject> iconHandle(&icon.GetGameObject());
    // Holds p and path by value, since the flight may start after the caller's objects are gone.
    // If the copy or its icon has vanished by then, no landing is reported and the callback step
    // flushes instead.
    auto fly = [this, copyHandle, iconHandle, path, p, flyTime, index](float delay) {
        Engine::GameObject* c = copyHandle.Get();
        Engine::GameObject* i = iconHandle.Get();
        if (!c || !i) return;
        Engine::Tween move = p.IsUseBezier && path.size() == 2
                                 ? Engine::Tweens::Path(c->GetTransform(), path[0], path[1], p.End, flyTime, 10)
                                 : Engine::Tweens::Move(c->GetTransform(), p.End, flyTime);
        move.SetEase(p.tweenEase).SetDelay(delay);
        // The copy carries the position and the icon the size, in two tweens of equal length and
        // delay. Only this one reports the landing, because Fly counts one report per icon.
        Engine::Tweens::Scale(i->GetTransform(), p.EndScale, flyTime)
            .SetDelay(delay)
            .OnComplete([this, copyHandle, p, index] {
                Engine::GameObject* landed = copyHandle.Get();
                if (!landed) return;
                Land(*landed, p, index);
                // Within Fly the flush slot of each icon's copy of the request
                // reports its landing, after the first-landing count-up.
                if (p.FlushAllPropCatchData) p.FlushAllPropCatchData();
            });
    };
    if (!p.IsPop) {
        icon.SetLocalScale({s, s, 0.0f});
        fly(p.flyDelay);
        return;
    }
    icon.SetLocalScale(glm::vec3(0.0f));
    // Steps sit at absolute times. For a StartScale of 1 the icon goes to 0.45 by 0.35, then 0.35
    // by 0.45, and settles at 0.4 after 0.8 s. That end must equal kPopDuration, or Fly's time
    // line drifts from the landings.
    Engine::Sequence pop = Engine::Sequence::Create();
    pop.Insert(0.2f, Engine::Tweens::Scale(icon, glm::vec3(0.45f * s, 0.35f * s, 0.0f), 0.2f));
    pop.Insert(0.2f, Engine::Tweens::LocalJump(icon, glm::vec3(0.0f), 20.0f, 1, 0.4f));
    pop.Insert(0.4f, Engine::Tweens::Scale(icon, glm::vec3(0.35f * s, 0.45f * s, 0.0f), 0.2f));
    pop.Insert(0.6f, Engine::Tweens::Scale(icon, glm::vec3(0.4f * s, 0.4f * s, 0.0f), 0.2f));
    pop.SetDelay(p.flyDelay);
    pop.SetLink(this);
    // The delay was already spent ahead of the pop, so the flight starts without one.
    pop.OnComplete([fly] { fly(0.0f); });
}

void PropFly::Land(Engine::GameObject& copy, const PropFlyParam& p, int index) {
    Engine::Destroy(&copy);
    PlaySound(p.EndAudioName);
    if (p.IsVibrate) Framework::Kits::VibrateKit::WeekBoom();
    // Requests without a pop stop here: no punch, no first-landing callback, no landing effect.
    if (!p.IsPop) return;
    if (Engine::GameObject* target = p.endObjTrans.Get()) {
        Engine::Sequence punch = Engine::Sequence::Create();
        punch.Append(Engine::Tweens::Scale(target->GetTransform(), glm::vec3(1.2f, 1.2f, 1.0f), 0.05f));
        // The two legs last 0.1 s together, the gap between neighbouring landings. The target ends
        // at scale 1 whatever it had before.
        punch.Append(Engine::Tweens::Scale(target->GetTransform(), glm::vec3(1.0f), 0.05f));
    }
    if (index == 0 && p.FirstPropToTargetCallback) p.FirstPropToTargetCallback();
    ShowLandingEffect(aniLayer.Get(), p.End);
}

Engine::GameObject* PropFly::ShowLandingEffect(Engine::GameObject* parent, const glm::vec3& worldPos) {
    Engine::GameObject* effect = Framework::InstantiateTemplate(TemplateRes::FX_DESTINATION, kCommonBundle, parent);
    if (!effect) return nullptr;
    effect->GetTransform().SetPosition(worldPos);
    Engine::Handle<Engine::GameObject> effectHandle(effect);
    Engine::Tweens::Float(0.0f, 1.0f, kDestinationLifetime, {})
        .SetUpdate(true)
        .SetLink(effect)
        .OnComplete([effectHandle] {
            if (Engine::GameObject* e = effectHandle.Get()) Engine::Destroy(e);
        });
    return effect;
}

void RegisterPropFlyComponentType() {
    // The static makes the registration run once, however often this is called.
    static const bool once = [] {
        using Engine::GameObject;
        Engine::RegisterComponentType<PropFly>("PropFly", [](PropFly& f, Engine::PropertyReader& r) {
            r.ReadReference("AnimationUnder",
                            std::function<void(GameObject&)>([&f](GameObject& o) { f.AnimationUnder = &o; }));
            r.ReadReference("AnimationOn",
                            std::function<void(GameObject&)>([&f](GameObject& o) { f.AnimationOn = &o; }));
        });
        return true;
    }();
    (void)once;
}

}  // namespace Tavol::Common
