#pragma once
// UIClipPlayer: named animation clips of a panel, played on the object it
// sits on. A clip is a length in seconds and a function of the clip's time
// (0 to 1) that poses the object's children; the panel that owns the player
// adds its clips when it is built. Play starts a clip from its beginning,
// cutting short the one that ran (left at its end pose); the clip dies with
// the object. An unknown clip name is logged and plays nothing.
//
// Frame loop only.
#include <functional>
#include <map>
#include <string>

#include "engine/game_object.h"
#include "engine/tween.h"

namespace Tavol::Common {

class UIClipPlayer : public Engine::Component {
public:
    using Pose = std::function<void(Engine::GameObject& owner, float t)>;

    // Adds or replaces a clip.
    void AddClip(const std::string& name, float seconds, Pose pose);
    bool HasClip(const std::string& name) const { return mClips.count(name) != 0; }
    // False (logged) for a clip the player does not have.
    bool Play(const std::string& name);
    // The last clip started ("" before any) and how often each has started.
    const std::string& LastPlayed() const { return mLastPlayed; }
    int PlayCount(const std::string& name) const;
    bool IsPlaying() const { return mTween.IsActive(); }
    // Ends the running clip at its end pose.
    void Finish();

    // The player on the object, added when it has none.
    static UIClipPlayer& On(Engine::GameObject& object);

private:
    struct Clip {
        float seconds = 0.0f;
        Pose pose;
    };
    std::map<std::string, Clip> mClips;
    std::map<std::string, int> mPlayCounts;
    std::string mLastPlayed;
    Engine::Tween mTween;
};

}  // namespace Tavol::Common
