#pragma once
// Notifications the level flow sends to the layers above the puzzle: the
// season pass, the win streak, the daily count of levels advanced, the
// newbie pack and the in-level pop-ups. The puzzle cannot reach those models
// itself, so each one listens for its record; every record is sent at the
// moment the listener's work belongs in the level flow and is read
// synchronously.
namespace Tavol::Common {

// A level was won: add its season-pass progress.
struct AddNutsPassScrewNutCountEvent {};
// A level was won: the win streak grows by one when it is shown and below its maximum.
struct WinStreakLevelWinEvent {};
// A win moved the player to the next level: the day's count of levels advanced grows by one.
struct DailyPushLevelCountEvent {};
// A replay or a give-up breaks the win streak (unless it is at its maximum).
struct WinStreakInterruptEvent {};
// The playing screen was created: start the newbie pack's offer when it may show.
struct RefreshNewbiePackStateEvent {};
// The playing screen was created: run the in-level pop-up check (at most one pop-up).
struct CheckPopPanelInGamingEvent {};

}  // namespace Tavol::Common
