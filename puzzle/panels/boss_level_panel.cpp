/*
 * Plays the banner's sound and runs the light flashes and the content's fade on one timeline,
 * which OnInit builds anew and OnClose kills before the base class closes the panel.
 */
#include "puzzle/panels/boss_level_panel.h"

#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"

namespace Tavol::Common {

void BossLevelPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::BOSS_LEVEL, "common.ab");
    Engine::Image* first = LightsList.size() > 0 ? LightsList[0] : nullptr;
    Engine::Image* second = LightsList.size() > 1 ? LightsList[1] : nullptr;

    mFlash.Kill();
    mFlash = Engine::Sequence::Create();
    // A Join runs beside the Append before it, so both lights rise and fall together; three rounds
    // of 0.5 + 0.5 seconds make 3.0 seconds.
    for (int i = 0; i < kFlashes; ++i) {
        mFlash.Append(Engine::Tweens::Fade(Engine::FadableOf(first), 1.0f, kFlashHalf))
            .Join(Engine::Tweens::Fade(Engine::FadableOf(second), 1.0f, kFlashHalf))
            .Append(Engine::Tweens::Fade(Engine::FadableOf(first), 0.0f, kFlashHalf))
            .Join(Engine::Tweens::Fade(Engine::FadableOf(second), 0.0f, kFlashHalf));
    }
    Engine::CanvasGroup* group = ctn_container ? ctn_container->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (group) {
        group->alpha = 0.0f;
        // Insert places the fade at an absolute time, 0.4 to 0.8 seconds, without lengthening the
        // flashes.
        mFlash.Insert(kContentFadeAt, Engine::Tweens::Fade(Engine::FadableOf(group), 1.0f, kContentFadeSeconds));
    }
    // The handle is resolved when the timeline ends, so a group destroyed by then is skipped.
    Engine::Handle<Engine::CanvasGroup> held(group);
    mFlash.OnComplete([held] {
        if (Engine::CanvasGroup* g = held.Get()) g->ignoreParentGroups = false;
    });
    mFlash.SetLink(this);
}

void BossLevelPanel::OnClose() {
    mFlash.Kill();
    UIPanel::OnClose();
}

}  // namespace Tavol::Common
