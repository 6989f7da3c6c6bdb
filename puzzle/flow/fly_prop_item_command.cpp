/*
 * Starts the flight of reward icons to a widget by packing the request into a PropFlyParam and
 * sending it as an event. The work at the end of the flight travels along as callbacks: flushing
 * the pending prop counts, telling the caller, and releasing the click block taken at the start.
 * When no PropFly is listening, the command runs the flush and the final callback itself. The coin
 * handler installed on GainRewardPanel at the end is one user of this command.
 */
#include "puzzle/flow/fly_prop_item_command.h"

#include <utility>

#include "engine/ui/graphic.h"
#include "framework/log_utils.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "ui/gain_reward_panel.h"
#include "ui/prop_fly.h"
#include "ui/ui_root.h"
#include "ui/widgets/load_sprite.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// Calls have to come in pairs, +1 when a flight starts and -1 when it ends, or the block count
// does not return to its earlier value. Without a UI root the call does nothing.
void ChangeBlockClickCount(int delta) {
    if (auto* root = Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

void FlushAll(Framework::IArchitecture* architecture) {
    auto* model = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    if (!model) {
        LogUtils::LogError("FlyPropItemCommand: GameDataModel is not registered; pending counts stay pending");
        return;
    }
    model->FlushAllPropCatchData();
}

}  // namespace

FlyPropItemCommand::FlyPropItemCommand(int propID, int flyNum, const glm::vec3& starObjPos,
                                       Engine::GameObject* endObjTrans, Engine::GameObject* parent, int propCount,
                                       bool isDisplayCountText, bool isRandomPos, int randomRange,
                                       const glm::vec3& pos1, const glm::vec3& pos2, std::string startAudioName,
                                       std::string endAudioName, bool isVibrate, bool isUseBezier, bool isTextChange,
                                       float startScale, float endScale, std::function<void()> callBack)
    : mPropId(propID),
      mFlyNum(flyNum),
      mStarObjPos(starObjPos),
      mEndObjTrans(endObjTrans),
      mParent(parent),
      mPropCount(propCount),
      mIsDisplayCountText(isDisplayCountText),
      mIsRandomPos(isRandomPos),
      mRandomRange(randomRange),
      mPos1(pos1),
      mPos2(pos2),
      mStartAudioName(std::move(startAudioName)),
      mEndAudioName(std::move(endAudioName)),
      mIsVibrate(isVibrate),
      mIsUseBezier(isUseBezier),
      mIsTextChange(isTextChange),
      mStartScale(startScale),
      mEndScale(endScale),
      mCallBack(std::move(callBack)) {}

// An empty name means the prop has no dedicated icon spot, and LandingPoint then uses the widget's
// own position.
std::string FlyPropItemCommand::TargetChildName(int propId) {
    switch (propId) {
        case 1001: return "img_coin";
        case 1002: return "heart_img";
        case 1007: return "img_wrench";
        default: return "";
    }
}

glm::vec3 FlyPropItemCommand::LandingPoint(int propId, Engine::GameObject* endObjTrans, const glm::vec3& start) {
    // Without a live target the icons end where they start, so the flight still has a valid end
    // point.
    if (!endObjTrans || endObjTrans->IsDestroyed()) return start;
    const std::string child = TargetChildName(propId);
    if (!child.empty()) {
        if (Engine::GameObject* spot = endObjTrans->Find(child)) return spot->GetTransform().Position();
        // A widget without its icon spot still receives the icons.
        LogUtils::PlatformLogWarning("FlyPropItemCommand: target " + endObjTrans->Name() + " has no child \"" + child +
                                     "\"; flying to the widget itself");
    }
    return endObjTrans->GetTransform().Position();
}

void FlyPropItemCommand::HandleModelData() {
    Framework::IArchitecture* architecture = GetArchitecture();
    Engine::GameObject* obj = PropFly::GetFlyPropItem(mParent.Get());
    if (obj) {
        Engine::GameObject* icon = obj->Find("icon");
        auto* image = icon ? icon->GetComponent<Engine::Image>() : nullptr;
        // An object without an "icon" child, or whose child has no Image, keeps the look it came
        // with.
        if (image) image->SetSprite(LoadSprite::LoadPropSprite(mPropId));
    }
    Engine::GameObject* target = mEndObjTrans.Get();
    // A destroyed target is treated like a missing one, so the event does not carry a pointer to
    // it.
    if (target && target->IsDestroyed()) target = nullptr;

    // Taken before either path below, because both the flight and the direct grant give it back
    // through p.Callback.
    ChangeBlockClickCount(+1);

    PropFlyParam p;
    p.Start = mStarObjPos;
    p.End = LandingPoint(mPropId, target, mStarObjPos);
    p.Pos1 = mPos1;
    p.Pos2 = mPos2;
    p.Obj = obj;
    p.endObjTrans = target;
    p.IsOn = true;
    p.FlyNum = mFlyNum;
    p.propId = mPropId;
    p.IsHaveRandomPos = mIsRandomPos;
    p.RandomRange = mRandomRange;
    p.StartAudioName = mStartAudioName;
    p.EndAudioName = mEndAudioName;
    p.IsVibrate = mIsVibrate;
    p.IsUseBezier = mIsUseBezier;
    p.StartScale = mStartScale;
    p.EndScale = mEndScale;
    // The caller's function is copied into the lambda instead of reached through this, because the
    // command can be a temporary that is gone when the icons land. It runs before the block is
    // released and may be empty.
    p.Callback = [callBack = mCallBack] {
        if (callBack) callBack();
        ChangeBlockClickCount(-1);
    };
    if (mIsTextChange) {
        const int propId = mPropId;
        p.FirstPropToTargetCallback = [architecture, propId] {
            if (architecture) architecture->SendCommand(SendPropCountTextChangeEventCommand(propId));
        };
    }
    // The architecture is captured as a plain pointer, so it has to outlive the flight.
    p.FlushAllPropCatchData = [architecture] { FlushAll(architecture); };

    if (!PropFly::IsListening(architecture)) {
        // Nothing will show the icons; grant the reward and end the request now.
        LogUtils::PlatformLogWarning("FlyPropItemCommand: no PropFly is listening; the reward is granted without a fly-in");
        if (obj) Engine::Destroy(obj);
        // The flush goes first, so the caller's function runs after the pending counts have been
        // handled. The icon object is destroyed above because no flight will take it over.
        p.FlushAllPropCatchData();
        p.Callback();
        return;
    }
    if (architecture) architecture->SendEvent(PropFlyEvent{std::move(p)});
}

// The handler keeps the raw architecture pointer, so call this with null, which removes the
// handler, before that architecture goes away.
void InstallGainRewardFly(Framework::IArchitecture* architecture) {
    if (!architecture) {
        GainRewardPanel::SetCoinFlyHandler({});
        return;
    }
    GainRewardPanel::SetCoinFlyHandler([architecture](GainRewardPanel& from, int icons) {
        // The coin widget is looked up when the handler fires, not when it is installed, so it is
        // the one present at that moment. The icons start at the zero vector with a random range
        // of 10, shrink from 1.0 to 0.4 and request the count text change; no caller function is
        // passed.
        architecture->SendCommand(FlyPropItemCommand(
            GainRewardPanel::kCoinId, icons, glm::vec3(0.0f), GameFunc::Instance().FindWidgetCoin(),
            &from.GetGameObject(), 0, false, true, 10, glm::vec3(0.0f), glm::vec3(0.0f),
            FlyPropItemCommand::kDefaultStartAudio, FlyPropItemCommand::kDefaultEndAudio, false, true, true, 1.0f,
            0.4f, {}));
    });
}

}  // namespace Tavol::Common
