#pragma once
// Small helpers the hall's feature panels share: the click sound, buttons and
// texts found by their template paths, the architecture, and granting a
// reward the way the game does (coins pending and flown, the rest at once).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "puzzle/flow/game_data_model.h"

namespace Tavol::Common {

namespace HallPanelKit {

Tavol::Framework::IArchitecture* Arch();
void PlayClick();
// The click of the ScaleAniBtn at `path` under root runs `action` after the
// click sound; an empty subscription (logged) when the template lacks it.
Engine::Subscription BindButton(Engine::GameObject& root, std::string_view path, std::function<void()> action);
void SetText(Engine::GameObject& root, std::string_view path, const std::string& text);
void SetActive(Engine::GameObject& root, std::string_view path, bool active);
std::string Text(std::string_view key);

using Reward = std::vector<std::pair<int, int>>;
bool HasCoins(const Reward& reward);
// Coins present: the whole reward goes to the pending counts (a fly-in moves
// it); otherwise it is stored at once.
void Grant(const Reward& reward, PropProduceType type);
// Five coins fly from the panel to the coin counter, in the panel's layer so
// that they outlive the panel closing behind them; onArrive runs when they
// land. No counter (or no coins): the pending counts are moved at once and
// onArrive runs now.
void FlyCoins(Engine::GameObject& from, std::function<void()> onArrive);

// The playing screen's count of panels over it: raised once by a panel's
// set-up, lowered once by its close, whatever the order of calls.
void RaiseOpenCount(bool& counted);
void LowerOpenCount(bool& counted);

// Shows a rewarded ad at the placement (an ENUM_AD_LOCATION value) through
// ShowRewardAdCommand; onReward runs when the ad has paid. Tests may put a
// recorder in its place.
using RewardAdShower = std::function<void(int placement, std::function<void()> onReward)>;
RewardAdShower& RewardAd();
void ShowRewardAd(int placement, std::function<void()> onReward);

}  // namespace HallPanelKit

}  // namespace Tavol::Common
