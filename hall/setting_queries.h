#pragma once
// The settings commands and queries the playing screen asks through its
// seam (PlayingScreenServices): the flags "the player has used the music
// switch during a level" and "music plays in levels" of SettingModel. A
// missing model answers its defaults (never adjusted, music off in levels).
#include "framework/architecture.h"

namespace Tavol::Common {

class IsAdjustedMusicInGamingQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class IsGamingMusicOpenQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class SetIsGamingMusicOpenCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsGamingMusicOpenCommand(bool isOpen) : mIsOpen(isOpen) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsOpen;
};

// Points the playing screen's settings questions at these.
void InstallPlayingScreenSettings();

}  // namespace Tavol::Common
