/*
 * Runs the start-up panel, from the privacy consent to the closing fade. CheckPrivacy shows the
 * controls and keeps an action; OnClickStart lets it run once the toggle is on, after sending the
 * command that stores the consent. CloseLoading fades the panel out, runs its own action and
 * destroys the panel. RegisterLoadingTypes ties the prefab's named references to the fields, and
 * Awake connects only the controls that are bound by then.
 */
#include "app/loading.h"

#include <string>
#include <utility>

#include "app/hall_storage_model.h"
#include "engine/ui/button.h"
#include "engine/platform/device_info.h"
#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "framework/log_utils.h"
#include "services/server_def.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

void AgreePrivacyCommand::HandleModelData() {
    if (HallStorageModel* hall = GetModel<HallStorageModel>()) hall->SavePrivacyCheck(true);
}

void Loading::Awake() {
    // Start is a game object, so its button has to be looked up, and it may have none.
    if (Engine::Button* start = Start ? Start->GetComponent<Engine::Button>() : nullptr)
        mStartClick = start->onClick.Add([this] { OnClickStart(); });
    if (Toggle) mToggleChange = Toggle->onValueChanged.Add([this](bool) { OnClickTog(); });
    if (BtnPrivacy) mPrivacyClick = BtnPrivacy->onClick.Add([this] { OnClickPrivacy(); });
    if (BtnTerms) mTermsClick = BtnTerms->onClick.Add([this] { OnClickTermsOfService(); });
}

// Replaces any action kept earlier. Nothing runs until Start is pressed.
void Loading::CheckPrivacy(std::function<void()> action) {
    if (Start) Start->SetActive(true);
    if (Toggle) Toggle->GetGameObject().SetActive(true);
    callBack = std::move(action);
}

void Loading::OnClickStart() {
    // With the toggle off, the action stays kept, so the player can tick the box and press again.
    // A panel without a toggle passes this check.
    if (Toggle && !Toggle->IsOn()) {
        if (Tip) Tip->SetActive(true);
        return;
    }
    if (Start) Start->SetActive(false);
    if (Toggle) Toggle->GetGameObject().SetActive(false);
    if (architecture) architecture->SendCommand(AgreePrivacyCommand{});
    // The kept action may rebuild the panel; take it out first.
    if (std::function<void()> action = std::exchange(callBack, {})) action();
}

void Loading::OnClickTog() {
    if (Tip) Tip->SetActive(false);
}

void Loading::OnClickPrivacy() { Engine::DeviceInfo::OpenURL(Tavol::Net::ServerDef::PrivacyUrl); }

void Loading::OnClickTermsOfService() { Engine::DeviceInfo::OpenURL(Tavol::Net::ServerDef::TermsUrl); }

void Loading::CloseLoading(std::function<void()> action) {
    // A handle and not this: the action may destroy the panel itself, and Get() then gives null,
    // so it is not destroyed a second time.
    Engine::Handle<Loading> self(this);
    auto finish = [self, action = std::move(action)] {
        if (action) action();
        if (Loading* panel = self.Get()) Engine::Destroy(&panel->GetGameObject());
    };
    Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>();
    // Without a group there is nothing to fade, but the action still has to run, so the closing
    // steps are carried out at once.
    if (!group) {
        LogUtils::LogWarning("the loading panel has no canvas group: closed without its fade");
        finish();
        return;
    }
    // Stops a fade left from an earlier call, so that two tweens do not drive the same group.
    mFade.Kill();
    mFade = Engine::Tweens::Fade(Engine::FadableOf(group), 0.0f, 0.3f).SetTarget(this).OnComplete(std::move(finish));
}

void RegisterLoadingTypes() {
    Engine::RegisterComponentType<Loading>("Loading", [](Loading& panel, Engine::PropertyReader& p) {
        // The reference callbacks hold a handle, so one that runs after the panel is gone writes
        // nothing.
        Engine::Handle<Loading> self(&panel);
        // The pointer to member lets one reader serve three fields: passing &Loading::Tip makes
        // the callback store its target in the panel's Tip.
        auto object = [&p, self](std::string_view key, Engine::Handle<Engine::GameObject> Loading::*field) {
            p.ReadReference(key, [self, field](Engine::GameObject& target) {
                if (Loading* l = self.Get()) l->*field = &target;
            });
        };
        object("Start", &Loading::Start);
        object("Tip", &Loading::Tip);
        object("ProgressObj", &Loading::ProgressObj);
        p.ReadReference<Engine::Toggle>("Toggle", [self](Engine::Toggle& t) {
            if (Loading* l = self.Get()) l->Toggle = &t;
        });
        p.ReadReference<Engine::Button>("BtnPrivacy", [self](Engine::Button& b) {
            if (Loading* l = self.Get()) l->BtnPrivacy = &b;
        });
        p.ReadReference<Engine::Button>("BtnTerms", [self](Engine::Button& b) {
            if (Loading* l = self.Get()) l->BtnTerms = &b;
        });
        p.ReadReference<Engine::RectTransform>("ProgressFgRect", [self](Engine::RectTransform& r) {
            if (Loading* l = self.Get()) l->ProgressFgRect = &r;
        });
        p.ReadReference<Engine::Text>("ProgressText", [self](Engine::Text& t) {
            if (Loading* l = self.Get()) l->ProgressText = &t;
        });
        p.ReadReference<Engine::Text>("text_download", [self](Engine::Text& t) {
            if (Loading* l = self.Get()) l->text_download = &t;
        });
    });
}

}  // namespace Tavol::Common
