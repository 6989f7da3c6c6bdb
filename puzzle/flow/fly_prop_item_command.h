#pragma once
// Sends a reward's fly-in: prepares the icon template under the caller's
// parent, blocks clicks until the fly-in's end, and hands the request to the
// listening PropFly. The pending prop counts the caller granted just before
// (IncreaseCachePropCountCommand) reach the stored counts along the way: the
// flown prop's at its first landing (with the counter's count-up), all of them
// after the last landing.
//
// When no PropFly listens, nothing is shown, but the pending counts are still
// flushed and the callback still runs (releasing the click block), so a
// reward is never left half granted.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "framework/architecture.h"

namespace Tavol::Common {

class FlyPropItemCommand : public Tavol::Framework::AbstractCommand {
public:
    static constexpr const char* kDefaultStartAudio = "common/sound/reward_collect.mp3";
    static constexpr const char* kDefaultEndAudio = "common/sound/coin_arrive_target_pos.mp3";

    FlyPropItemCommand(int propID, int flyNum, const glm::vec3& starObjPos, Engine::GameObject* endObjTrans,
                       Engine::GameObject* parent, int propCount = 0, bool isDisplayCountText = false,
                       bool isRandomPos = true, int randomRange = 10, const glm::vec3& pos1 = glm::vec3(0.0f),
                       const glm::vec3& pos2 = glm::vec3(0.0f), std::string startAudioName = kDefaultStartAudio,
                       std::string endAudioName = kDefaultEndAudio, bool isVibrate = false, bool isUseBezier = true,
                       bool isTextChange = true, float startScale = 1.0f, float endScale = 0.4f,
                       std::function<void()> callBack = {});

    // The child of a counter widget a prop lands on ("" when it lands on the
    // widget itself).
    static std::string TargetChildName(int propId);
    // Where the icons land: the prop's spot in the widget, else the widget,
    // else the start.
    static glm::vec3 LandingPoint(int propId, Engine::GameObject* endObjTrans, const glm::vec3& start);

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mPropId;
    int mFlyNum;
    glm::vec3 mStarObjPos;
    Engine::Handle<Engine::GameObject> mEndObjTrans;
    Engine::Handle<Engine::GameObject> mParent;
    int mPropCount;            // kept for callers; the fly-in does not use it
    bool mIsDisplayCountText;  // kept for callers; the fly-in does not use it
    bool mIsRandomPos;
    int mRandomRange;
    glm::vec3 mPos1;
    glm::vec3 mPos2;
    std::string mStartAudioName;
    std::string mEndAudioName;
    bool mIsVibrate;
    bool mIsUseBezier;
    bool mIsTextChange;
    float mStartScale;
    float mEndScale;
    std::function<void()> mCallBack;
};

// Lets the reward pop-up's close send its coins flying: 1001 from (0, 0, 0)
// under the pop-up to the coin counter (GameFunc::FindWidgetCoin), through
// `architecture`. Start-up calls it once the architecture exists; calling it
// again replaces the handler, and null removes it.
void InstallGainRewardFly(Tavol::Framework::IArchitecture* architecture);

}  // namespace Tavol::Common
