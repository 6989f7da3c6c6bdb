#pragma once
// The settings commands and queries: the three music flags of SettingModel
// ("the player has used the music switch during a level", "music plays in the
// hall", "music plays in levels") and the music rule that acts on them. The
// playing screen asks through its seam (PlayingScreenServices). A missing
// model answers its defaults (never adjusted, hall music on, level music off).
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

class IsHallMusicOpenQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class SetIsAdjustedMusicInGamingCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsAdjustedMusicInGamingCommand(bool isAdjusted) : mIsAdjusted(isAdjusted) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsAdjusted;
};

class SetIsHallMusicOpenCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsHallMusicOpenCommand(bool isOpen) : mIsOpen(isOpen) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsOpen;
};

// Entering the hall: the sound kit's music switch follows isHallMusicOpen.
void ApplyHallMusic(Tavol::Framework::IArchitecture& architecture);

// The settings panel's music switch turned to `on`: hall and level music
// follow it and so does the sound kit's switch; when the playing screen is
// open the player has now adjusted level music, which plays at a quarter of
// the music volume.
void MusicSwitchBtnCallBack(Tavol::Framework::IArchitecture& architecture, bool on);

// Points the playing screen's settings questions at these.
void InstallPlayingScreenSettings();

}  // namespace Tavol::Common
