/*
 * Builds the reward pop-up and handles its close. OnInit takes the data and hands it to
 * BuildDisplay, which makes one object per reward under the first row; ArrangeRows then moves the
 * surplus to the second row. On close, a flight of coins is asked of a handler shared by all
 * panels, if the data wants one and the list holds coins.
 */
#include "ui/gain_reward_panel.h"

#include <charconv>
#include <exception>

#include "config/global_config_func.h"
#include "engine/ui/graphic.h"
#include "framework/log_utils.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "ui/widgets/load_sprite.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

const std::string kCommonBundle = "common.ab";

// The function-local static is built on first use, so a handler can be set at any time, even
// before a panel exists.
GainRewardPanel::CoinFlyHandler& FlyHandler() {
    static GainRewardPanel::CoinFlyHandler handler;
    return handler;
}

std::string Decimal(long long value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and ec needs no test.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Read only when hearts are shown; a config that cannot be read costs the
// label its exact time, never the pop-up.
int HeartSecondsPerUnit(const std::vector<std::pair<int, int>>& items) {
    constexpr int kDefault = 300;
    bool hasHearts = false;
    for (const auto& entry : items) hasHearts = hasHearts || entry.first == GainRewardPanel::kNoLimitHeartId;
    if (!hasHearts) return kDefault;
    try {
        return GlobalConfigFunc::instance().GetNoLimitHeartDurationCd();
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("GainRewardPanel: no global config for the heart time (") + e.what() +
                           "); using 300 s per unit");
        return kDefault;
    }
}

}  // namespace

void GainRewardPanel::SetCoinFlyHandler(CoinFlyHandler handler) { FlyHandler() = std::move(handler); }

// Splits five as 2 + 3, six as 3 + 3, seven as 3 + 4 and eight as 4 + 4; up to four stay in one
// row.
int GainRewardPanel::FirstRowCount(int n) {
    if (n == 5) return 2;
    if (n == 6 || n == 7) return 3;
    return 4;
}

std::string GainRewardPanel::FormatHeartDuration(long long seconds) {
    if (seconds < 0) seconds = 0;
    std::string text;
    if (seconds >= 3600) text = Decimal(seconds / 3600) + "h";
    // Seconds below a minute are dropped: 3900 gives "1h5m", 3630 gives "1h0m", 7200 gives "2h"
    // and 45 gives "0m".
    const long long rest = seconds % 3600;
    // Whole hours alone stay "2h"; below an hour there is always a minute part.
    if (rest > 0 || seconds < 3600) text += Decimal(rest / 60) + "m";
    return text;
}

std::string GainRewardPanel::ItemText(int id, int count, int heartSecondsPerUnit) {
    if (id == kCoinId) return Decimal(count);
    // Both factors are widened before the product, so a large count cannot overflow int; 13 units
    // of 300 s make 3900 s, shown as "1h5m".
    if (id == kNoLimitHeartId)
        return FormatHeartDuration(static_cast<long long>(count) * static_cast<long long>(heartSecondsPerUnit));
    return "x" + Decimal(count);
}

void GainRewardPanel::OnInit(const Framework::UIDataPtr& uiData) {
    Framework::Audio::AudioKit::PlaySound(AudioRes::REWARD_COLLECT, kCommonBundle);
    // Data of another type casts to null; the panel then stays empty and its close starts no coin
    // flight.
    mData = std::dynamic_pointer_cast<GainRewardPanelData>(uiData);
    if (mData) BuildDisplay();
}

void GainRewardPanel::BuildDisplay() {
    // ArrangeRows uses the first row without a test of its own and relies on this return.
    if (!RewardRow1) {
        LogUtils::LogError("GainRewardPanel: the template has no first row; nothing is shown");
        return;
    }
    if (mData->isHaveNoAdsReward) {
        if (NoAdsRewardTemplate) {
            Engine::GameObject* item = Engine::Instantiate(*NoAdsRewardTemplate, RewardRow1, kCommonBundle);
            if (item) item->SetActive(true);
        } else {
            LogUtils::LogError("GainRewardPanel: no \"no ads\" item template");
        }
    }
    if (!mData->rewardList.empty() && !RewardItemTemplate)
        LogUtils::LogError("GainRewardPanel: no item template; the items are not shown");
    const int heartSeconds = HeartSecondsPerUnit(mData->rewardList);
    for (const auto& [id, count] : mData->rewardList) {
        if (!RewardItemTemplate) break;
        Engine::GameObject* item = Engine::Instantiate(*RewardItemTemplate, RewardRow1, kCommonBundle);
        if (!item) continue;
        item->SetActive(true);
        if (Engine::GameObject* img = item->Find("img"))
            if (auto* image = img->GetComponent<Engine::Image>()) image->SetSprite(LoadSprite::LoadPropSprite(id));
        if (Engine::GameObject* label = item->Find("Text"))
            if (auto* text = label->GetComponent<Engine::Text>()) text->SetText(ItemText(id, count, heartSeconds));
    }
    ArrangeRows();
}

void GainRewardPanel::ArrangeRows() {
    // Counts the objects really built, the "no ads" item included, not the entries of the list: an
    // item that failed to build takes no place in the split.
    const int n = static_cast<int>(RewardRow1->ChildCount());
    if (RewardRow2) RewardRow2->SetActive(n >= 5);
    const size_t keep = static_cast<size_t>(FirstRowCount(n));
    // Moving the last child each time leaves the second row in reverse order.
    while (RewardRow2 && RewardRow2->ActiveSelf() && RewardRow1->ChildCount() > keep) {
        // With six items A to F, three stay; F, E and D move in that order, so the second row
        // reads F, E, D.
        Engine::GameObject* last = RewardRow1->Child(RewardRow1->ChildCount() - 1);
        last->SetParent(RewardRow2, false);
        last->SetAsLastSibling();
    }
}

void GainRewardPanel::OnCloseClick() {
    Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, kCommonBundle);
    // The data and the panel itself are still used below, so the object has to outlive this call.
    CloseSelf(true);
    if (!mData || !mData->isNeedFlyCoin) return;
    bool hasCoins = false;
    // Only the id matters here; the number of icons is fixed and does not follow the coin count.
    for (const auto& entry : mData->rewardList) hasCoins = hasCoins || entry.first == kCoinId;
    if (!hasCoins) return;
    if (FlyHandler())
        FlyHandler()(*this, kFlyCoinIcons);
    else
        LogUtils::PlatformLogWarning("GainRewardPanel: no coin fly is installed; the coins do not fly");
}

void GainRewardPanel::BindCloseButton(Engine::CallbackList<>& onClick) {
    mCloseClick = onClick.Add([this] { OnCloseClick(); });
}

}  // namespace Tavol::Common
