#include "hall/setting_queries.h"

#include "hall/setting_model.h"
#include "puzzle/panels/game_playing_panel.h"

namespace Tavol::Common {

bool IsAdjustedMusicInGamingQuery::OnDo() {
    const auto* settings = GetModel<SettingModel>();
    return settings && settings->isAdjustedMusicInGaming.Value();
}

bool IsGamingMusicOpenQuery::OnDo() {
    const auto* settings = GetModel<SettingModel>();
    return settings && settings->isGamingMusicOpen.Value();
}

void SetIsGamingMusicOpenCommand::HandleModelData() {
    if (auto* settings = GetModel<SettingModel>())
        settings->isGamingMusicOpen.Value(mIsOpen);
}

void InstallPlayingScreenSettings() {
    PlayingScreenServices& services = PlayingScreenServices::Current();
    services.isAdjustedMusicInGaming = [](Tavol::Framework::IArchitecture& a) {
        return a.SendQuery(IsAdjustedMusicInGamingQuery());
    };
    services.isGamingMusicOpen = [](Tavol::Framework::IArchitecture& a) { return a.SendQuery(IsGamingMusicOpenQuery()); };
    services.setIsGamingMusicOpen = [](Tavol::Framework::IArchitecture& a, bool open) {
        a.SendCommand(SetIsGamingMusicOpenCommand(open));
    };
}

}  // namespace Tavol::Common
