/*
 * Plays named clips by driving a pose function from 0 to 1 with a single tween. Play finishes the
 * running clip, records the new start, poses the first frame at once and then hands the rest to
 * the tween.
 */
#include "ui/widgets/ui_clip_player.h"

#include "engine/tweens.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

void UIClipPlayer::AddClip(const std::string& name, float seconds, Pose pose) {
    mClips[name] = Clip{seconds, std::move(pose)};
}

int UIClipPlayer::PlayCount(const std::string& name) const {
    auto found = mPlayCounts.find(name);
    return found == mPlayCounts.end() ? 0 : found->second;
}

bool UIClipPlayer::Play(const std::string& name) {
    auto found = mClips.find(name);
    if (found == mClips.end()) {
        Tavol::Framework::LogUtils::LogError("UIClipPlayer: no clip \"" + name + "\" on " + GetGameObject().Name());
        return false;
    }
    // Must come before the new first pose, or the old clip's end pose would overwrite it.
    Finish();
    mLastPlayed = name;
    ++mPlayCounts[name];
    // Copied so that the running tween keeps its pose even if AddClip replaces the clip.
    Pose pose = found->second.pose;
    Engine::Handle<Engine::GameObject> owner(&GetGameObject());
    if (pose) pose(GetGameObject(), 0.0f);
    // A clip without length gets both end poses immediately and starts no tween.
    if (found->second.seconds <= 0.0f) {
        if (pose) pose(GetGameObject(), 1.0f);
        return true;
    }
    mTween = Engine::Tweens::Float(0.0f, 1.0f, found->second.seconds, [owner, pose](float t) {
                 if (Engine::GameObject* object = owner.Get(); object && pose) pose(*object, t);
             }).SetLink(&GetGameObject());
    return true;
}

void UIClipPlayer::Finish() {
    if (mTween.IsActive()) mTween.Complete();
}

UIClipPlayer& UIClipPlayer::On(Engine::GameObject& object) {
    if (UIClipPlayer* player = object.GetComponent<UIClipPlayer>()) return *player;
    return *object.AddComponent<UIClipPlayer>();
}

}  // namespace Tavol::Common
