// The vehicle view's look changes: every change is a dissolve of a material
// from its base layer to its new layer, animated over ChangeDissoDuration or
// set at once (replay, preview). Paint, decals, gloss, the old-to-new layer
// copy, the painting effect and taking a preview back.
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/view/truck.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/view/truck_lift_controller.h"
#include "garage/view/truck_manager.h"
#include "garage/view/truck_root.h"
#include "resources/asset.h"
#include "resources/audio/audio_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

constexpr std::string_view kGlassPrefix = "Glass_";
constexpr std::string_view kFixedMeshPrefix = "DCM_";
// DissolveSlot starts no tween for a change set at once, so this length only times the per-frame
// tween and the end callback, which comes by timer instead of inside the call.
constexpr float kImmediateDissolve = 0.01f;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
// Rounds, because float seconds can sit just under the intended value: 0.01f times 1000 is about
// 9.9999998, which a bare cast would turn into 9 ms and this turns into 10.
int ToMs(double seconds) { return static_cast<int>(std::nearbyint(seconds * 1000.0)); }

TruckFunc& Func() {
    TruckFunc* func = TruckFunc::Instance();
    if (!func) throw TruckConfigError("the vehicle tables are not loaded");
    return *func;
}

// The scene's dissolve template, or a plain dissolve material without a garage.
std::shared_ptr<Engine::Material> DissolveTemplate() {
    TruckManager* manager = TruckManager::Instance();
    TruckRoot* root = manager ? manager->GetTruckRoot() : nullptr;
    if (root && root->dissolveMat) return std::make_shared<Engine::Material>(*root->dissolveMat);
    return std::make_shared<Engine::Material>(std::string(Engine::kDissolveShader));
}

}  // namespace

// An unknown part id or a part whose object is gone yields an empty list. Callers with a paid step
// must handle that, since no dissolve is then left to end the step.
std::vector<Engine::MeshRenderer*> Truck::GetPartModelAllMeshRender(const std::string& partId, bool forGlass,
                                                                    bool includeGlass) {
    std::vector<Engine::MeshRenderer*> renderers;
    const TruckPartViewData* view = modelIdToObjMap.Find(partId);
    Engine::GameObject* obj = view ? view->partObj.Get() : nullptr;
    if (!obj) return renderers;
    for (Engine::MeshRenderer* renderer : obj->GetComponentsInChildren<Engine::MeshRenderer>(false)) {
        const Engine::GameObject& owner = renderer->GetGameObject();
        const bool glass = StartsWith(owner.Name(), kGlassPrefix);
        // With forGlass set only glass passes and includeGlass has no effect. Without it,
        // Glass_front passes only when includeGlass is set, while Door passes either way.
        const bool glassOk = forGlass ? glass : (!glass || includeGlass);
        if (glassOk && CanChangeMesh(owner)) renderers.push_back(renderer);
    }
    return renderers;
}

// Tests the object and up to three ancestors, so a fixed-mesh prefix shields the meshes below it
// too. In A > B > C > D > mesh, the names of mesh, D, C and B are read and a prefix on A has no
// effect. An object without a parent ends the walk before its own name is read.
bool Truck::CanChangeMesh(const Engine::GameObject& object) {
    const Engine::GameObject* current = &object;
    for (int level = 0; level < 4 && current && current->Parent(); ++level) {
        if (StartsWith(current->Name(), kFixedMeshPrefix)) return false;
        current = current->Parent();
    }
    return true;
}

bool Truck::DissolveSlot(Engine::MeshRenderer& renderer, size_t slot, bool isImmediately, float begin, float end,
                         float duration, std::function<void()> afterRestore) {
    std::shared_ptr<Engine::Material> m = slot < renderer.MaterialCount() ? renderer.materials[slot] : nullptr;
    if (!m) return false;
    if (isImmediately) {
        m->SetFloat(_Dissolve_Int, end);
        m->SetFloat(_No_Dissolve_Int, 0.0f);
        return false;
    }
    Engine::Handle<Engine::MeshRenderer> handle(&renderer);
    if (m->ShaderHasKeyword(Engine::kDissolveKeyword)) {
        m->SetFloat(_Dissolve_Int, begin);
        m->SetFloat(_No_Dissolve_Int, 0.0f);
        m->EnableKeyword(Engine::kDissolveKeyword);
        // Every started dissolve raises the block by one and its completion lowers it by one, so
        // with three renderers at work it is back at its earlier level only after the third.
        Block(1);
        Engine::Tweens::Float(begin, end, duration, [m](float v) { m->SetFloat(_Dissolve_Int, v); })
            .SetEase(Engine::Ease::Linear)
            .SetLink(&GetGameObject())
            .OnComplete([this, handle, slot] {
                if (Engine::MeshRenderer* r = handle.Get())
                    if (Engine::Material* slotMaterial = r->MaterialAt(slot))
                        slotMaterial->DisableKeyword(Engine::kDissolveKeyword);
                Block(-1);
            });
        return false;
    }
    // A material without the dissolve: a copy of the scene's dissolve
    // template stands in for it meanwhile. The end action runs once the part's
    // own material is back in its slot (holding the value the dissolve
    // reached), so what it sets lands on the material that stays.
    auto stand = DissolveTemplate();
    // The copy comes before the dissolve value is set: it can bring the part's old _Dissolve_Int
    // along, which would otherwise overwrite begin.
    stand->CopyMatchingPropertiesFromMaterial(*m);
    stand->SetFloat(_Dissolve_Int, begin);
    stand->EnableKeyword(Engine::kDissolveKeyword);
    m->SetFloat(_No_Dissolve_Int, 0.0f);
    Block(1);
    Engine::Tweens::Float(begin, end, duration, [stand](float v) { stand->SetFloat(_Dissolve_Int, v); })
        .SetEase(Engine::Ease::Linear)
        .SetLink(&GetGameObject())
        .OnComplete([this, handle, slot, m, end, afterRestore] {
            // The order matters: the part's material gets the end value, returns to its slot, the
            // block is released, and only then the end action runs. An action that fails therefore
            // cannot leave the block held.
            m->SetFloat(_Dissolve_Int, end);
            if (Engine::MeshRenderer* r = handle.Get())
                if (slot < r->MaterialCount()) r->materials[slot] = m;
            Block(-1);
            if (afterRestore) TruckGuard("Truck dissolve end", [&] { afterRestore(); });
        });
    renderer.materials[slot] = stand;
    return static_cast<bool>(afterRestore);
}

// Adds what accompanies a dissolve. The end callback is timed by duration alone and not tied to
// the slot tweens, so it also comes when no renderer was found.
void Truck::FinishDissolve(float begin, float end, float duration, const std::string& audioName,
                           std::function<void(float)> perFrame, std::function<void()> endCallback) {
    if (perFrame)
        Engine::Tweens::Float(begin, end, duration, std::move(perFrame)).SetEase(Engine::Ease::Linear).SetLink(&GetGameObject());
    if (endCallback) AddTimer(ToMs(duration), std::move(endCallback));
    if (!audioName.empty() && audioName != "0")
        Tavol::Framework::Audio::AudioKit::PlaySound("common/sound/truck/" + audioName + ".mp3", "common.ab", false);
}

// Dissolves the topmost slot of each active renderer, which is the decal where one lies over the
// paint. One end callback covers the whole list and goes by timer, so DissolveSlot is given none.
void Truck::ChangeItemMaterialDisso(const std::vector<std::string>& partIds, float begin, float end, bool isImmediately,
                                    const std::string& audioName, std::function<void(float)> perFrame,
                                    std::function<void()> endCallback, bool forGlass, bool includeGlass) {
    const float duration = isImmediately ? kImmediateDissolve : ChangeDissoDuration;
    for (const std::string& id : partIds)
        for (Engine::MeshRenderer* renderer : GetPartModelAllMeshRender(id, forGlass, includeGlass)) {
            // Also guards the slot index below: with no materials, MaterialCount() - 1 would wrap
            // round to a huge number.
            if (!renderer->GetGameObject().ActiveInHierarchy() || renderer->MaterialCount() == 0) continue;
            DissolveSlot(*renderer, renderer->MaterialCount() - 1, isImmediately, begin, end, duration, nullptr);
        }
    FinishDissolve(begin, end, duration, audioName, std::move(perFrame), std::move(endCallback));
}

void Truck::ChangeItemMaterialDisso(Engine::MeshRenderer& renderer, size_t slot, bool isImmediately,
                                    const std::string& audioName, std::function<void(float)> perFrame,
                                    std::function<void()> endCallback, bool, bool, float begin, float end) {
    const float duration = isImmediately ? kImmediateDissolve : ChangeDissoDuration;
    // The callback is copied in, not moved, because it is still needed when DissolveSlot returns
    // false. Once taken over it is cleared, or the timer in FinishDissolve would run it again and
    // end a paid step twice.
    if (DissolveSlot(renderer, slot, isImmediately, begin, end, duration, endCallback)) endCallback = nullptr;
    FinishDissolve(begin, end, duration, audioName, std::move(perFrame), std::move(endCallback));
}

void Truck::PlayPaintingOrPolishingEffect(const std::string& aniName, const Engine::Color& color) {
    if (aniName.empty()) return;
    if (Engine::GameObject* effect = ani_effect.Get()) {
        if (TruckEffectAnimationPort* port = effect->GetComponent<TruckEffectAnimationPort>()) port->PlayClip(aniName);
        else if (Engine::Animation* animation = effect->GetComponent<Engine::Animation>()) animation->Play(aniName);
    }
    Engine::GameObject* painting = particleSystem_painting.Get();
    if (!painting) return;
    // The particle object may be one of several siblings, so all children of its parent are
    // coloured and switched on together, itself included.
    Engine::GameObject* parent = painting->Parent();
    if (!parent) {
        SetParticleStartColor(*painting, color);
        painting->SetActive(true);
        return;
    }
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        Engine::GameObject* child = parent->Child(i);
        SetParticleStartColor(*child, color);
        child->SetActive(true);
    }
}

// The colour goes on the new layer (Color2), the dissolve brings that layer up, and the end
// callback writes it to the base layer (Color1), where the next change starts from. Without
// animation both layers get it within the call.
void Truck::SetModelColor(const std::vector<std::string>& partIds, const TruckColorData& color, float start, float end,
                          bool needAni, bool forGlass) {
    const Engine::Color c{color.r, color.g, color.b, 1.0f};
    // Records that a dissolve has taken on ending the step. It stays false when the list is empty
    // or the first part offers no renderer with a material; the check after the loops then ends
    // the step at once.
    bool endsStep = false;
    for (size_t i = 0; i < partIds.size(); ++i) {
        const std::vector<Engine::MeshRenderer*> renderers = GetPartModelAllMeshRender(partIds[i], forGlass, false);
        for (size_t j = 0; j < renderers.size(); ++j) {
            Engine::MeshRenderer* renderer = renderers[j];
            Engine::Material* m = renderer->GetMaterial();
            if (!m) continue;
            m->SetColor(Color2, c);
            // Zero means no value is given, here and for texIntensity, so the material keeps its
            // own.
            if (color.coat != 0.0f) m->SetFloat(_CoatMask, color.coat);
            if (needAni) {
                // Each renderer has its own callback but the step may end only once: two parts
                // with three renderers each start six dissolves, and only renderer 0 of part 0
                // reports the end.
                const bool first = i == 0 && j == 0;
                endsStep = endsStep || first;
                Engine::Handle<Engine::MeshRenderer> handle(renderer);
                const float texIntensity = color.texIntensity;
                ChangeItemMaterialDisso(
                    *renderer, 0, false, "", nullptr,
                    [this, handle, c, texIntensity, first] {
                        if (Engine::MeshRenderer* r = handle.Get())
                            if (Engine::Material* slot0 = r->GetMaterial()) {
                                slot0->SetColor(Color1, c);
                                // The colour's texture intensity lands with the colour, so the
                                // vehicle looks the same now as after its next replay.
                                if (texIntensity != 0.0f) {
                                    slot0->SetFloat(_MainTex1_Int, texIntensity);
                                    slot0->SetFloat(_MainTex2_Int, texIntensity);
                                }
                            }
                        // Stands outside the checks above, so the step still ends when the
                        // renderer has gone meanwhile.
                        if (first) RefitCompleteAndBackCamera();
                    },
                    false, false, start, end);
            } else {
                // With the dissolve at its end and the same colour on both layers, the next
                // dissolve can start without the old colour coming back.
                m->SetFloat(_Dissolve_Int, end);
                m->SetFloat(_No_Dissolve_Int, 0.0f);
                m->SetColor(Color1, c);
                if (color.texIntensity != 0.0f) {
                    m->SetFloat(_MainTex1_Int, color.texIntensity);
                    m->SetFloat(_MainTex2_Int, color.texIntensity);
                }
            }
        }
    }
    // A paid step whose first part shows no renderer still ends.
    if (needAni && !endsStep) RefitCompleteAndBackCamera();
}

// Puts the theme's texture on the new layer of each matching part's last slot and lets the
// dissolve bring it up. Only the first renderer of a part takes the decal.
void Truck::ModelAddDecalTexture(const std::vector<std::string>& partIds, const std::string& themeId, float start,
                                 float end, bool needAni, bool forGlass) {
    TruckFunc& func = Func();
    int n = 0;
    for (size_t i = 0; i < partIds.size(); ++i) {
        const std::string& id = partIds[i];
        if (!func.IsModelHaveMatchThemeTexture(mCurTruckId, themeId, id)) {
            if (i == 0 && needAni) RefitCompleteAndBackCamera();
            continue;
        }
        const TruckPartViewData* view = modelIdToObjMap.Find(id);
        Engine::GameObject* obj = view ? view->partObj.Get() : nullptr;
        if (!obj || !obj->ActiveSelf()) continue;
        std::vector<Engine::MeshRenderer*> renderers = GetPartModelAllMeshRender(id, forGlass, false);
        if (renderers.empty()) {
            LogUtils::LogError("Truck: decal part " + id + " of vehicle " + std::to_string(mCurTruckId) +
                               " has no renderer to take it");
            // No dissolve will start for this part, so if it is the first one counted it has to
            // end the step here.
            if (n == 0 && needAni) RefitCompleteAndBackCamera();
            ++n;
            continue;
        }
        std::shared_ptr<Tavol::Framework::TextureAsset> asset = func.GetTruckThemeTexture(mCurTruckId, themeId, id);
        std::shared_ptr<Engine::Texture> texture = asset ? asset->Texture() : nullptr;
        Engine::MeshRenderer* r = renderers.front();
        func.TruckMeshAddCommonMaterial(mCurTruckId, *r);
        // The slot is worked out after TruckMeshAddCommonMaterial, which may change the count:
        // with two materials afterwards the decal is slot 1 and the paint in slot 0 is left alone.
        Engine::Material* d = r->MaterialAt(r->MaterialCount() - 1);
        if (d) d->SetTexture(MainTex2, texture);
        if (needAni) {
            // When the dissolve is over the decal is on both layers, as a replay puts it.
            const size_t slot = r->MaterialCount() - 1;
            Engine::Handle<Engine::MeshRenderer> handle(r);
            const bool endsStep = n == 0;
            ChangeItemMaterialDisso(
                *r, slot, false, "", nullptr,
                [this, handle, slot, texture, endsStep] {
                    if (Engine::MeshRenderer* renderer = handle.Get())
                        if (Engine::Material* decal = renderer->MaterialAt(slot)) {
                            decal->SetTexture(MainTex1, texture);
                            decal->SetFloat(AlphaSwitchAIlOrCuthalf, 0.0f);
                        }
                    if (endsStep) RefitCompleteAndBackCamera();
                },
                false, false, start, end);
        } else if (d) {
            d->SetFloat(_Dissolve_Int, end);
            d->SetFloat(_No_Dissolve_Int, 0.0f);
            d->SetTexture(MainTex1, texture);
            d->SetFloat(AlphaSwitchAIlOrCuthalf, 0.0f);
        }
        ++n;
    }
    LogUtils::Log("ModelAddDecalTexture themeId " + themeId + " 1  modelArrLength " + std::to_string(partIds.size()));
}

// Follows the two layers of the colour change: MainTex2 and side B are the new layer, MainTex1 and
// side A the base. Both values go to the new layer first and reach the base when the dissolve
// ends.
void Truck::ChangeModelMetallic(const std::vector<std::string>& partIds, float met, float smooth, float start,
                                float end, bool needAni, bool isPreView) {
    bool endsStep = false;
    for (size_t i = 0; i < partIds.size(); ++i) {
        const std::vector<Engine::MeshRenderer*> renderers = GetPartModelAllMeshRender(partIds[i], false, false);
        for (size_t j = 0; j < renderers.size(); ++j) {
            Engine::MeshRenderer* renderer = renderers[j];
            Engine::Material* m = renderer->GetMaterial();
            if (!m) continue;
            m->SetFloat(MainTex2MetInt, met);
            m->SetFloat(SmoothSideBInt, smooth);
            if (!isPreView && needAni) {
                const bool first = i == 0 && j == 0;
                endsStep = endsStep || first;
                Engine::Handle<Engine::MeshRenderer> handle(renderer);
                ChangeItemMaterialDisso(
                    *renderer, 0, false, "", nullptr,
                    [this, handle, met, smooth, first] {
                        if (Engine::MeshRenderer* r = handle.Get())
                            if (Engine::Material* slot0 = r->GetMaterial()) {
                                slot0->SetFloat(MainTex1MetInt, met);
                                slot0->SetFloat(SmoothSideAInt, smooth);
                            }
                        if (first) RefitCompleteAndBackCamera();
                    },
                    false, false, start, end);
            } else {
                m->SetFloat(_Dissolve_Int, end);
                m->SetFloat(_No_Dissolve_Int, 0.0f);
                // A replay makes the base layer equal too. A preview must not, or the old gloss
                // would be overwritten and CancelStepPreView would have nothing to go back to.
                if (isPreView) {
                    m->SetFloat(MainTex2MetInt, met);
                    m->SetFloat(SmoothSideBInt, smooth);
                } else {
                    m->SetFloat(MainTex1MetInt, met);
                    m->SetFloat(SmoothSideAInt, smooth);
                }
            }
        }
    }
    if (!isPreView && needAni && !endsStep) RefitCompleteAndBackCamera();
}

// Carries textures, metallic and texture strength over to the base, so the new layer is free for
// the next change. A missing texture leaves the base one in place. Colour and smoothness are not
// copied; SetModelColor and ChangeModelMetallic write those to the base themselves.
void Truck::CopyNewLayerToBase(const std::vector<std::string>& partIds) {
    for (const std::string& id : partIds) {
        for (Engine::MeshRenderer* renderer : GetPartModelAllMeshRender(id, false, true)) {
            Engine::Material* m = renderer->GetMaterial();
            if (!m) continue;
            if (auto metal = m->GetTexture(MainTex2MetTex)) m->SetTexture(MainTex1MetTex, metal);
            if (auto albedo = m->GetTexture(MainTex2)) m->SetTexture(MainTex1, albedo);
            m->SetFloat(MainTex1MetInt, m->GetFloat(MainTex2MetInt));
            m->SetFloat(_MainTex1_Int, m->GetFloat(_MainTex2_Int));
        }
    }
}

// Repeats the match test of ModelAddDecalTexture, so a part with no texture for this theme, which
// got no decal, keeps its materials.
void Truck::RemovePreViewDecalMat(const std::vector<std::string>& partIds, const std::string& themeId, bool forGlass) {
    TruckFunc& func = Func();
    for (const std::string& id : partIds) {
        if (!func.IsModelHaveMatchThemeTexture(mCurTruckId, themeId, id) || !modelIdToObjMap.Find(id)) continue;
        // Takes a material off only where there are at least two: a renderer with two keeps slot
        // 0, and one with a single material keeps it.
        for (Engine::MeshRenderer* renderer : GetPartModelAllMeshRender(id, forGlass, false))
            if (renderer->MaterialCount() > 1) renderer->RemoveLastMaterial();
    }
}

void Truck::CancelStepPreView() {
    const auto [step, k] = mCurPreViewStepData;
    if (step == -1) return;
    // Cleared before the work, from a copied pair: a second call finds -1 and does nothing, even
    // if this one throws because the tables are not loaded.
    mCurPreViewStepData = {-1, -1};
    TruckFunc& func = Func();
    const TruckStepConfigData row = func.GetTruckStepConfigData(mCurTruckId, step);
    const TruckDissolveParam dissolve = func.GetStepDissolveParam(mCurTruckId, step);
    switch (static_cast<TruckStepType>(row.type)) {
        case TruckStepType::ModelInstallationMultiple:
            // k picks matching entries of two lists: with k = 1, relateModel[1] is hidden and
            // operate[1] shown. Each list has its own bounds check as their lengths may differ,
            // and k = -1 touches neither.
            if (k >= 0 && static_cast<size_t>(k) < row.relateModel.size())
                ChangeModelShowStateById(row.relateModel[static_cast<size_t>(k)], false);
            if (k >= 0 && static_cast<size_t>(k) < row.operate.size())
                ChangeModelShowStateById(row.operate[static_cast<size_t>(k)], true);
            break;
        case TruckStepType::ChangeColor:
        case TruckStepType::GlassChangeColor:
            // White goes on both layers, while the two zeros leave coat and texture strength
            // alone. With needAni false no step is reported as ended.
            SetModelColor(row.relateModel, TruckColorData{1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, dissolve.start, dissolve.end,
                          false, row.type == static_cast<int>(TruckStepType::GlassChangeColor));
            break;
        case TruckStepType::ApplyDecals:
        case TruckStepType::GlassApplyDecals:
            if (k >= 0 && static_cast<size_t>(k) < row.choice.size())
                RemovePreViewDecalMat(row.relateModel, row.choice[static_cast<size_t>(k)],
                                      row.type == static_cast<int>(TruckStepType::GlassApplyDecals));
            break;
        // Back at the start value the base layer shows, which the preview left untouched. Start is
        // passed twice because begin is ignored when the change is set at once.
        case TruckStepType::ChangeMetalMaterialProperties:
            // The gloss preview wrote slot 0; that is the slot taken back, so a
            // decal slot above it keeps its own dissolve value.
            for (const std::string& id : row.relateModel)
                for (Engine::MeshRenderer* renderer : GetPartModelAllMeshRender(id, false, false))
                    if (renderer->GetGameObject().ActiveInHierarchy() && renderer->MaterialCount() > 0)
                        ChangeItemMaterialDisso(*renderer, 0, true, "", nullptr, nullptr, false, false, dissolve.start,
                                                dissolve.start);
            break;
        default:
            break;
    }
}

}  // namespace Tavol::Common
