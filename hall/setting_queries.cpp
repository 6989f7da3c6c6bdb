/*
 * Keeps the music flags of SettingModel and the sound kit in step. The queries and commands are
 * the only way the functions below reach the flags, each looking up the model at the moment it
 * runs and coping with a null one. ApplyHallMusic carries the stored flag to the kit, while
 * MusicSwitchBtnCallBack stores a new value first and then hands it to the kit.
 * InstallPlayingScreenSettings lends the same queries and a command to the playing screen.
 */
#include "hall/setting_queries.h"

#include "hall/setting_model.h"
#include "puzzle/panels/game_playing_panel.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

bool IsAdjustedMusicInGamingQuery::OnDo() {
    const auto* settings = GetModel<SettingModel>();
    return settings && settings->isAdjustedMusicInGaming.Value();
}

bool IsGamingMusicOpenQuery::OnDo() {
    const auto* settings = GetModel<SettingModel>();
    return settings && settings->isGamingMusicOpen.Value();
}

// A null model drops the write, and the command reports nothing to its sender.
void SetIsGamingMusicOpenCommand::HandleModelData() {
    if (auto* settings = GetModel<SettingModel>())
        settings->isGamingMusicOpen.Value(mIsOpen);
}

bool IsHallMusicOpenQuery::OnDo() {
    const auto* settings = GetModel<SettingModel>();
    // Unlike the other two queries this one uses ||, so a null model gives true and ApplyHallMusic
    // then turns music on.
    return !settings || settings->isHallMusicOpen.Value();
}

void SetIsAdjustedMusicInGamingCommand::HandleModelData() {
    if (auto* settings = GetModel<SettingModel>()) settings->isAdjustedMusicInGaming.Value(mIsAdjusted);
}

void SetIsHallMusicOpenCommand::HandleModelData() {
    if (auto* settings = GetModel<SettingModel>()) settings->isHallMusicOpen.Value(mIsOpen);
}

void ApplyHallMusic(Tavol::Framework::IArchitecture& architecture) {
    Tavol::Framework::Audio::AudioKit::Settings().IsMusicOn.Value(architecture.SendQuery(IsHallMusicOpenQuery()));
}

void MusicSwitchBtnCallBack(Tavol::Framework::IArchitecture& architecture, bool on) {
    using Tavol::Framework::Audio::AudioKit;
    architecture.SendCommand(SetIsHallMusicOpenCommand(on));
    architecture.SendCommand(SetIsGamingMusicOpenCommand(on));
    AudioKit::Settings().IsMusicOn.Value(on);
    // Outside a level the work ends here, so the adjusted flag and the player's volume stay as
    // they were.
    if (!Tavol::Framework::UIKit::GetPanel(TemplateRes::GAMING_PANEL)) return;
    // Written only while still false, so repeated switching in a level sets the flag once.
    if (!architecture.SendQuery(IsAdjustedMusicInGamingQuery())) architecture.SendCommand(SetIsAdjustedMusicInGamingCommand(true));
    // The volume is set whether the switch went on or off; at a quarter share, a music volume of
    // 0.8 gives 0.2.
    if (auto* music = AudioKit::MusicPlayer()) music->SetSoundVolume(GamingPanel::kGamingMusicVolumeShare * AudioKit::Settings().MusicVolume.Value());
}

void InstallPlayingScreenSettings() {
    PlayingScreenServices& services = PlayingScreenServices::Current();
    // The lambdas capture nothing and use the architecture passed at each call, so this can run
    // before any architecture exists.
    services.isAdjustedMusicInGaming = [](Tavol::Framework::IArchitecture& a) {
        return a.SendQuery(IsAdjustedMusicInGamingQuery());
    };
    services.isGamingMusicOpen = [](Tavol::Framework::IArchitecture& a) { return a.SendQuery(IsGamingMusicOpenQuery()); };
    services.setIsGamingMusicOpen = [](Tavol::Framework::IArchitecture& a, bool open) {
        a.SendCommand(SetIsGamingMusicOpenCommand(open));
    };
}

}  // namespace Tavol::Common
