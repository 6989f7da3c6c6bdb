#pragma once
// Notifications the level start and the win send to the layers above the
// puzzle: the level reports (the online services post them and track the
// analytics events), the season pass, the win streak and the daily count of
// levels advanced. The puzzle cannot reach those models itself, so each one
// listens for its record; every record is sent at the moment the listener's
// work belongs in the level flow and is read synchronously.
namespace Tavol::Common {

// Send the level-entry report now; it reads the level model as it stands.
struct ReportLevelEnterEvent {};
// Send the level-end report now, from the statistics of the level just left.
struct ReportLevelEndEvent {};
// A level was won: add its season-pass progress.
struct AddNutsPassScrewNutCountEvent {};
// A level was won: the win streak grows by one when it is shown and below its maximum.
struct WinStreakLevelWinEvent {};
// A win moved the player to the next level: the day's count of levels advanced grows by one.
struct DailyPushLevelCountEvent {};
// A lost level is offered a revive: track the revive-offer analytics record now.
struct ReportLevelReviveEvent {};
// A replay or a give-up breaks the win streak (unless it is at its maximum).
struct WinStreakInterruptEvent {};
// The playing screen was created: start the newbie pack's offer when it may show.
struct RefreshNewbiePackStateEvent {};
// The playing screen was created: run the in-level pop-up check (at most one pop-up).
struct CheckPopPanelInGamingEvent {};

}  // namespace Tavol::Common
