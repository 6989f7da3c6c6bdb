/*
 * Gives the hall's panels shared ways to reach template nodes, pay out rewards, count open panels
 * and show ads. The architecture is looked up on each call and may be missing, in which case
 * commands are not sent. A reward takes two steps when it holds coins: Grant puts it in the
 * pending counts, then FlyCoins brings the coins to the counter or, with no counter, flushes them
 * at once. A caller that skips the second step leaves the coins pending.
 */
#include "hall/hall_panel_kit.h"

#include "engine/ui/graphic.h"
#include "framework/architecture_locator.h"
#include "resources/audio/audio_kit.h"
#include "framework/log_utils.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common::HallPanelKit {

Tavol::Framework::IArchitecture* Arch() { return Tavol::Framework::ArchitectureLocator::Get(); }

void PlayClick() { Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, "common.ab"); }

// Looks up the button once, at the time of the call. The action is moved into the click handler,
// so whatever it captures has to stay valid as long as the subscription does.
Engine::Subscription BindButton(Engine::GameObject& root, std::string_view path, std::function<void()> action) {
    Engine::GameObject* node = root.Find(path);
    ScaleAniBtn* button = node ? node->GetComponent<ScaleAniBtn>() : nullptr;
    if (!button) {
        Tavol::Framework::LogUtils::LogError(root.Name() + ": the template has no button at " + std::string(path));
        return {};
    }
    return button->onClick.Add([action = std::move(action)] {
        PlayClick();
        action();
    });
}

void SetText(Engine::GameObject& root, std::string_view path, const std::string& text) {
    Engine::GameObject* node = root.Find(path);
    if (Engine::Text* t = node ? node->GetComponent<Engine::Text>() : nullptr) t->SetText(text);
}

void SetActive(Engine::GameObject& root, std::string_view path, bool active) {
    if (Engine::GameObject* node = root.Find(path)) node->SetActive(active);
}

// A key without a translation is shown as the key itself, so a missing text is visible on screen
// instead of blank.
std::string Text(std::string_view key) {
    std::string text = Tavol::Framework::Localization::GetString(std::string(key));
    return text.empty() ? std::string(key) : text;
}

bool HasCoins(const Reward& reward) {
    for (const auto& [id, count] : reward) {
        if (id == 1001) return true;
    }
    return false;
}

// One coin entry decides for the whole reward. {1001, 50} with {1003, 1} goes to the pending
// counts entirely, while {1003, 1} alone is stored at once. An empty reward sends nothing.
void Grant(const Reward& reward, PropProduceType type) {
    Tavol::Framework::IArchitecture* architecture = Arch();
    if (!architecture || reward.empty()) return;
    if (HasCoins(reward)) {
        architecture->SendCommand(IncreaseCachePropCountCommand(reward, type));
    } else {
        architecture->SendCommand(IncreasePropCountCommand(reward, type));
    }
}

void FlyCoins(Engine::GameObject& from, std::function<void()> onArrive) {
    Tavol::Framework::IArchitecture* architecture = Arch();
    Engine::GameObject* counter = GameFunc::Instance().FindWidgetCoin();
    if (!architecture || !counter) {
        // No counter to fly to (no hall on screen): the coins count now.
        if (architecture) {
            // Flushed before onArrive runs, so that a callback which reads the coin count finds
            // the new one.
            if (auto* data = architecture->GetModel<GameDataModel>()) data->FlushPropCatchData(1001);
        }
        if (onArrive) onArrive();
        return;
    }
    architecture->SendCommand(FlyPropItemCommand(1001, 5, glm::vec3(0.0f), counter, from.Parent() ? from.Parent() : &from, 0, false, true, 10,
                                                 glm::vec3(0.0f), glm::vec3(0.0f), FlyPropItemCommand::kDefaultStartAudio,
                                                 FlyPropItemCommand::kDefaultEndAudio, false, true, true, 1.0f, 0.4f,
                                                 std::move(onArrive)));
}

// The caller owns the flag and must pass the same one to LowerOpenCount. It is set before the
// command is sent, so a repeated call adds nothing. Without an architecture it stays false, and
// the later lowering then does nothing either.
void RaiseOpenCount(bool& counted) {
    Tavol::Framework::IArchitecture* architecture = Arch();
    if (counted || !architecture) return;
    counted = true;
    architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(1));
}

void LowerOpenCount(bool& counted) {
    if (!counted) return;
    // Cleared before sending, so a close that comes back here during the command cannot lower the
    // count twice.
    counted = false;
    if (Tavol::Framework::IArchitecture* architecture = Arch()) {
        architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    }
}

// Empty until something is assigned to the returned reference; while it is filled, ShowRewardAd
// uses it in place of the command.
RewardAdShower& RewardAd() {
    static RewardAdShower shower;
    return shower;
}

// Exactly one route is taken, since onReward is moved into it. With neither a replacement nor an
// architecture no ad is shown and onReward is dropped without being run, so a caller must not
// count on hearing back.
void ShowRewardAd(int placement, std::function<void()> onReward) {
    if (RewardAd()) {
        RewardAd()(placement, std::move(onReward));
        return;
    }
    if (Tavol::Framework::IArchitecture* architecture = Arch()) {
        architecture->SendCommand(ShowRewardAdCommand(static_cast<ENUM_AD_LOCATION>(placement), std::move(onReward)));
    }
}

}  // namespace Tavol::Common::HallPanelKit
