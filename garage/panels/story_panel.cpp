/*
 * Plays a story as a list of lines in mStoryViewData, with mWordsIndex as the cursor. OnOpen
 * copies the request, checks the roles of the whole story and starts RefreshShow; a tap moves the
 * cursor and starts RefreshShow again, which changes the speaker and then hands the text to
 * ShowWords. mCurRoleId and mCurDirection remember who is on stage and so decide which clips play.
 * The last tap, skip and a failed check all end in CloseSelf, and OnClose then tells the rest of
 * the program, once per open, that the story is over.
 */
#include "garage/panels/story_panel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/panels/garage_ui.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "resources/resource_paths.h"
#include "services/ta_events.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/sprite_switch.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
namespace UI = GarageUI;

namespace {

constexpr const char* kExitLeft = "ani_story_exit_left";
constexpr const char* kExitRight = "ani_story_exit_right";
constexpr const char* kShowLeft = "ani_story_show_left";
constexpr const char* kShowRight = "ani_story_show_right";

// The whole text has to be a number that fits an int: "12" gives 12, while "", "12a", " 12" and an
// overflowing number give nothing. The callers then leave out just their report, so a story with a
// textual id still plays.
std::optional<int> ParseStoryId(const std::string& id) {
    int value = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (id.empty() || ec != std::errc() || end != id.data() + id.size()) return std::nullopt;
    return value;
}

}  // namespace

void StoryPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<StoryPanel>("StoryPanel", [](StoryPanel&, Engine::PropertyReader&) {});
    });
}

Tavol::Framework::IArchitecture* StoryPanel::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

std::string StoryPanel::GetAvatarAbByAbPath(const std::string& avatarPath) {
    // The path comes with downloadable config: it names an asset inside a
    // bundle, never a place on disk.
    const bool rooted = avatarPath.empty() || avatarPath.front() == '/' || avatarPath.front() == '\\' ||
                        avatarPath.find(':') != std::string::npos;
    // Whole segments are compared, with both slashes as separators, so "a/../b" is refused while
    // "a..b/c" passes. The <= in the loop admits the empty segment after a trailing slash; compare
    // accepts a start equal to the size.
    bool climbs = false;
    size_t start = 0;
    while (start <= avatarPath.size()) {
        size_t end = avatarPath.find_first_of("/\\", start);
        if (end == std::string::npos) end = avatarPath.size();
        if (avatarPath.compare(start, end - start, "..") == 0) climbs = true;
        start = end + 1;
    }
    if (rooted || climbs) {
        LogUtils::LogError("StoryPanel: the avatar path \"" + avatarPath + "\" leaves the bundle folders; refused");
        return {};
    }
    std::string bundle;
    if (avatarPath.rfind("common", 0) == 0) {
        bundle = "common.ab";
    } else {
        // For "Truck/Role/a.png" the slashes stand at 5 and 10, so the first ten characters are
        // kept and give "Truck/Role.ab", which the lower-casing below turns into "truck/role.ab".
        const size_t first = avatarPath.find('/');
        const size_t second = first == std::string::npos ? std::string::npos : avatarPath.find('/', first + 1);
        bundle = avatarPath.substr(0, second) + ".ab";
    }
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a non-ASCII byte in a plain char can be.
    std::transform(bundle.begin(), bundle.end(), bundle.begin(), [](unsigned char c) { return std::tolower(c); });
    return bundle;
}

void StoryPanel::Bind() {
    // OnInit and OnOpen both call this; the guard keeps the second call from looking up the
    // children and binding the buttons again.
    if (mBound) return;
    mBound = true;
    Engine::GameObject& self = GetGameObject();
    img_mask = UI::Find<Engine::Image>(self, "img_mask");
    img_roleLeft = UI::Find<Engine::Image>(self, "img_roleLeft");
    img_roleRight = UI::Find<Engine::Image>(self, "img_roleRight");
    img_arrowLeft = self.Find("img_arrowLeft");
    img_arrowRight = self.Find("img_arrowRight");
    text_words = UI::Find<Engine::Text>(self, "ctn_words/text_words");
    img_roleNameBg = UI::Find<SpriteAndColorSwitch>(self, "img_roleNameBg");
    btn_skip = UI::Find<ScaleAniBtn>(self, "btn_skip");
    ani_all = self.GetComponent<Engine::Animator>();
    if (!ani_all) LogUtils::LogError("StoryPanel: the template has no animator; speakers change without their clips");
    mNextClick = UI::BindButton(self, "img_mask", [this] { OnClickNext(); }, "StoryPanel");
    UI::SetText(self, "btn_skip/Label", UI::LocalisedOr("truck_story_skip", "Skip"));
    mSkipClick = UI::BindButton(self, "btn_skip", [this] { OnBtnCloseClick(); }, "StoryPanel");
}

void StoryPanel::OnInit(const Tavol::Framework::UIDataPtr&) { Bind(); }

Engine::CanvasGroup& StoryPanel::Group() {
    Engine::CanvasGroup* group = GetGameObject().GetComponent<Engine::CanvasGroup>();
    return group ? *group : *GetGameObject().AddComponent<Engine::CanvasGroup>();
}

void StoryPanel::FadeMaskIn() {
    if (!img_mask) return;
    img_mask->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    // The tween holds a handle and asks it on each step, so a step that comes after the image is
    // gone writes nothing.
    Engine::Handle<Engine::Image> mask(img_mask);
    Engine::Tweens::Float(0.0f, kMaskAlpha, kMaskFade, [mask](float a) {
        if (Engine::Image* m = mask.Get()) m->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, a});
    }).SetLink(&GetGameObject());
}

// mStoryPanelData must be filled in before this, as the log names its story. It doesn't end the
// caller, which has to return by itself.
void StoryPanel::Abort(const std::string& why) {
    LogUtils::LogError("StoryPanel: story \"" + mStoryPanelData.storyId + "\" cannot play: " + why + "; the panel closes");
    CloseSelf(true);
}

void StoryPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    Bind();
    mEnded = false;
    for (Engine::Image* avatar : {img_roleLeft, img_roleRight}) {
        if (avatar) avatar->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    }
    // The request arrives const and OnClose moves the callback out, so the panel works on its own
    // copy.
    if (auto* data = dynamic_cast<const StoryPanelData*>(uiData.get())) mStoryPanelData = *data;
    mCurTruckId = mStoryPanelData.truckId;
    mWordsIndex = 0;
    mCurRoleId.clear();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    std::string problem;
    const bool readable = TruckGuard("StoryPanel.OnOpen", [&] {
        StoryFunc& stories = StoryFunc::instance();
        mStoryViewData = stories.GetStoryViewData(mStoryPanelData.storyId);
        // The roles are checked before anything is shown, so a missing role in the fifth line
        // closes the panel now and not halfway through. With several missing, the log names the
        // last one found.
        for (const StoryViewData& line : mStoryViewData) {
            if (!stories.IsHaveRoleId(line.roleId)) problem = "role \"" + line.roleId + "\" is not in the role table";
        }
        if (mStoryViewData.empty()) problem = "it has no lines";
    });
    // This return comes before the start report and StoryStartEvent, so neither goes out for a
    // story that cannot play.
    if (!readable || !problem.empty()) {
        Abort(problem.empty() ? "the story table cannot give its lines" : problem);
        return;
    }
    if (architecture) {
        if (std::optional<int> id = ParseStoryId(mStoryPanelData.storyId)) {
            architecture->SendCommand(TruckDialogueStartTAReportCommand(*id));
        }
    }
    CurTruckStoryFontAsset = UI::UsesVehicleFont() ? TruckFunc::Instance()->GetTruckStoryFont(mCurTruckId) : nullptr;
    UI::UseVehicleFont(text_words, CurTruckStoryFontAsset);
    // The mask fade starts in one of two places: here when there is no delay, or inside
    // RefreshShow, where isFirst is true for the delayed opening alone.
    if (mStoryPanelData.delay > 0.0f) {
        StartRoutine(RefreshShow(mStoryPanelData.delay, true));
    } else {
        FadeMaskIn();
        StartRoutine(RefreshShow(0.0f, false));
    }
    if (architecture) architecture->SendEvent(StoryStartEvent{mStoryPanelData.storyId});
}

void StoryPanel::SetAvatar(const RoleData& role) {
    const std::string bundle = GetAvatarAbByAbPath(role.avatarPath);
    // Both sides get the same picture; the side is chosen by the show clip in RefreshShow. The
    // native size is taken only after a sprite has loaded.
    for (Engine::Image* avatar : {img_roleLeft, img_roleRight}) {
        if (!avatar) continue;
        avatar->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        if (!bundle.empty() && UI::LoadSpriteInto(avatar, role.avatarPath, bundle)) avatar->SetNativeSize();
    }
}

void StoryPanel::SetNamePlate(const RoleData& role) {
    if (!img_roleNameBg) return;
    // nameColor counts from 1 and the looks from 0: a nameColor of 2 picks look 1 here and leaves
    // child 1 as the one active name text below.
    const int look = role.nameColor - 1;
    if (img_roleNameBg->sprites.empty()) {
        img_roleNameBg->SwitchColor(look);
    } else {
        img_roleNameBg->SwitchSpriteByIndex(look);
    }
    const std::string name = TruckFunc::Instance()->GetTruckRelatedText(mCurTruckId, role.nameKey);
    Engine::GameObject& plate = img_roleNameBg->GetGameObject();
    for (size_t i = 0; i < plate.ChildCount(); ++i) {
        Engine::GameObject* child = plate.Child(i);
        if (Engine::Text* text = child ? child->GetComponent<Engine::Text>() : nullptr) {
            UI::UseVehicleFont(text, CurTruckStoryFontAsset);
            text->SetText(name);
        }
        if (child) child->SetActive(static_cast<int>(i) + 1 == role.nameColor);
    }
}

Engine::Routine StoryPanel::RefreshShow(float delay, bool isFirst) {
    if (mWordsIndex < 0 || mWordsIndex >= static_cast<int>(mStoryViewData.size())) co_return;
    // Copied, because a tap can move mWordsIndex while this routine is suspended; the rest must
    // stay with the line it began.
    const StoryViewData line = mStoryViewData[static_cast<size_t>(mWordsIndex)];
    RoleData role;
    if (!TruckGuard("StoryPanel.RefreshShow", [&] { role = StoryFunc::instance().GetRoleData(line.roleId); })) {
        Abort("role \"" + line.roleId + "\" is not in the role table");
        co_return;
    }
    // Worked out before mCurRoleId is overwritten below. It is also true for the first line, which
    // therefore plays a show clip without an exit before it.
    const bool needAnimation = mCurRoleId.empty() || mCurRoleId != line.roleId;
    if (mCurRoleId.empty()) {
        co_await Engine::WaitForSeconds(kSameSpeakerWait);
    } else if (mCurRoleId != line.roleId) {
        // mCurDirection still holds the previous speaker's side here, which is the side that has
        // to leave.
        if (ani_all) ani_all->Play(mCurDirection == 1 ? kExitLeft : kExitRight);
        co_await Engine::WaitForSeconds(kSpeakerExit);
    } else {
        co_await Engine::WaitForSeconds(kSameSpeakerWait);
    }
    if (isFirst) FadeMaskIn();
    mCurRoleId = line.roleId;
    mCurDirection = line.direction;
    if (needAnimation && ani_all) ani_all->Play(line.direction == 1 ? kShowLeft : kShowRight);
    SetAvatar(role);
    SetNamePlate(role);
    if (delay > 0.0f) {
        Engine::CanvasGroup& group = Group();
        group.alpha = 0.0f;
        co_await Engine::WaitForSeconds(delay);
        while (group.alpha < 1.0f) {
            // Each frame closes a tenth of the remaining gap, which would never quite reach 1, so
            // the last 0.05 is jumped. The gap after n steps is 0.9^n: 0.052 after 28 and 0.047
            // after 29, so the 29th step ends the loop. The pace follows the frame rate, not the
            // clock.
            group.alpha += (1.0f - group.alpha) * 0.1f;
            if (1.0f - group.alpha <= 0.05f) group.alpha = 1.0f;
            if (group.alpha < 1.0f) co_await Engine::NextFrame{};
        }
    }
    // Comes after the waits and the fade, so the new words never appear beside the old speaker.
    if (mTextRoutine) StopRoutine(mTextRoutine);
    mTextRoutine = StartRoutine(ShowWords(TruckFunc::Instance()->GetTruckRelatedText(mCurTruckId, line.textKey)));
}

Engine::Routine StoryPanel::ShowWords(std::string words) {
    if (text_words) text_words->SetText(words);
    co_return;
}

void StoryPanel::OnClickNext() {
    UI::PlayCommonSound(AudioRes::TALK_CLICK);
    // With three lines, a tap at index 2 finds 3 >= 3 and closes. Otherwise the cursor must move
    // before RefreshShow starts, as the routine reads its line from it.
    if (mWordsIndex + 1 >= static_cast<int>(mStoryViewData.size())) {
        CloseSelf(true);
        return;
    }
    ++mWordsIndex;
    StartRoutine(RefreshShow(0.0f, false));
}

void StoryPanel::OnBtnCloseClick() {
    TruckDialogueSkipTAEvent skip;
    skip.dialogueID = mStoryPanelData.storyId;
    skip.Track();
    CloseSelf(true);
}

void StoryPanel::OnClose() {
    // First of all, so that a RefreshShow still waiting cannot go on to change a panel that has
    // closed.
    StopAllRoutines();
    mTextRoutine = {};
    if (!mEnded) {
        // Set before the event and the callback run, so a close that either of them triggers does
        // not announce the end twice.
        mEnded = true;
        Tavol::Framework::IArchitecture* architecture = GetArchitecture();
        if (architecture) architecture->SendEvent(StoryEndEvent{mStoryPanelData.storyId});
        // Moved to a local and cleared before the call, so the member no longer holds it while it
        // runs. The explicit nullptr is needed because a moved-from std::function has an
        // unspecified state.
        std::function<void()> callback = std::move(mStoryPanelData.closeCallback);
        mStoryPanelData.closeCallback = nullptr;
        if (callback) callback();
        if (architecture) {
            if (std::optional<int> id = ParseStoryId(mStoryPanelData.storyId)) {
                architecture->SendCommand(TruckDialogueEndTAReportCommand(*id));
            }
        }
    }
    UIPanel::OnClose();
}

void StoryPanel::OnBeforeDestroy() {
    mNextClick = {};
    mSkipClick = {};
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
