#pragma once
// The dialogue panel: one line of a story at a time over a half-transparent
// black mask, the speaker's avatar on the left or the right, the name plate
// in the role's look, the text in the vehicle's own texts. A new speaker
// first plays the old side's exit (0.26 s), then the new side's show; the
// same speaker goes on without either. A tap shows the next line (the last
// closes the panel), skip closes it at once. StoryStartEvent is sent on open
// and StoryEndEvent on close, whatever closed it.
//
// A story or role the tables do not hold closes the panel at its open (the
// hall then shows again through StoryEndEvent). An avatar path that would
// leave the bundle's folders (".." or a rooted path) is refused, logged, and
// the avatar stays empty.
//
// Template: TemplateRes::STORY_PANEL in "common.ab" (layer Guide). Children:
// "img_mask" (the mask, also the tap that advances), "img_roleLeft",
// "img_roleRight", "img_arrowLeft", "img_arrowRight", "ctn_words/text_words",
// "img_roleNameBg" (a SpriteAndColorSwitch; one name text per look as its
// children), "btn_skip".
//
// Frame loop only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/anim/routine.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "garage/data/story_func.h"
#include "resources/asset.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class ScaleAniBtn;
class SpriteAndColorSwitch;

class StoryPanelData : public Tavol::Framework::UIPanelData {
public:
    int truckId = 0;
    std::string storyId;
    float delay = 0.0f;  // seconds before the panel shows
    std::function<void()> closeCallback;
};

class StoryPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kMaskAlpha = 0.5f;
    static constexpr float kMaskFade = 0.2f;
    static constexpr double kSpeakerExit = 0.26;
    static constexpr double kSameSpeakerWait = 0.01;

    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();
    // The bundle an avatar loads from: "common.ab" for a path under
    // "common", else the path's first two folders plus ".ab", lower-cased.
    // Empty (logged) for a path that would leave the bundle's folders.
    static std::string GetAvatarAbByAbPath(const std::string& avatarPath);

    Engine::Image* img_mask = nullptr;
    Engine::Image* img_roleLeft = nullptr;
    Engine::Image* img_roleRight = nullptr;
    Engine::GameObject* img_arrowLeft = nullptr;
    Engine::GameObject* img_arrowRight = nullptr;
    Engine::Text* text_words = nullptr;
    Engine::Animator* ani_all = nullptr;
    SpriteAndColorSwitch* img_roleNameBg = nullptr;
    ScaleAniBtn* btn_skip = nullptr;
    std::shared_ptr<Tavol::Framework::FontAsset> CurTruckStoryFontAsset;
    StoryPanelData mStoryPanelData;
    std::vector<StoryViewData> mStoryViewData;
    int mWordsIndex = 0;
    int mCurDirection = 0;
    std::string mCurRoleId;
    int mCurTruckId = 0;

    void OnClickNext();
    void OnBtnCloseClick();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void Bind();
    Engine::Routine RefreshShow(float delay, bool isFirst);
    Engine::Routine ShowWords(std::string words);
    void FadeMaskIn();
    void SetAvatar(const RoleData& role);
    void SetNamePlate(const RoleData& role);
    Engine::CanvasGroup& Group();
    // Closes the panel for a story the tables cannot play.
    void Abort(const std::string& why);

    Engine::Subscription mNextClick;
    Engine::Subscription mSkipClick;
    Engine::RoutineHandle mTextRoutine{};
    bool mBound = false;
    bool mEnded = false;
};

}  // namespace Tavol::Common
