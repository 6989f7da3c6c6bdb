#pragma once
// SettingModel: the player's ad and music settings, each a stored bindable
// flag written through on every change. The ads-on flag turns false for good
// once the ad removal is bought; panels and widgets listen to it.
//
// The key of isAdjustedMusicInGaming keeps its shipped spelling.
//
// Frame loop only.
#include <string_view>

#include "framework/architecture.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

class SettingModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view AD_STATE = "SettingModel.adState";
    static constexpr std::string_view IS_ADJUSTED_MUSIC_IN_GAMING = "SettingModel.isAdjustedMusicInGameing";
    static constexpr std::string_view IS_HALL_MUSIC_OPEN = "SettingModel.isHallMusicOpen";
    static constexpr std::string_view IS_GAMING_MUSIC_OPEN = "SettingModel.isGamingMusicOpen";

    Tavol::Framework::StoredBindableBooleanProperty adState{std::string(AD_STATE), true};
    Tavol::Framework::StoredBindableBooleanProperty isAdjustedMusicInGaming{std::string(IS_ADJUSTED_MUSIC_IN_GAMING),
                                                                            false};
    Tavol::Framework::StoredBindableBooleanProperty isHallMusicOpen{std::string(IS_HALL_MUSIC_OPEN), true};
    Tavol::Framework::StoredBindableBooleanProperty isGamingMusicOpen{std::string(IS_GAMING_MUSIC_OPEN), false};

protected:
    void OnInit() override {}
};

}  // namespace Tavol::Common
