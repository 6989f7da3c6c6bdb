/*
 * Carries LoadingScene through pauses and returns, and decides when daily and weekly data start
 * afresh. A pause notes the time. A normal return first runs the rollover check, then reports the
 * entry, may lead to an interstitial, and picks up an unfinished vehicle download. The rollover
 * compares two login times on the user model with the current time, stores the new one and then
 * resets the models. Those times are floats, so they are rounded with care to stay on the right
 * date.
 */
#include "app/loading_scene.h"

// The part of LoadingScene that stays for the run once start-up is over: the
// app leaving and re-entering the foreground (the interstitial after a long
// absence, the quit panel, a vehicle download start-up began), and the day
// and week rollover that re-entering or logging in checks.
#include <cmath>
#include <limits>
#include <string>

#include "app/user_model.h"
#include "engine/platform/clock.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/platform.h"
#include "services/report_model.h"
#include "services/thinking_analytics_sdk.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::TimeUtility;

// --- Pause, return and the rollover ----------------------------------------------------

void LoadingScene::OnLevelAppEvent(const LeaveAppEvent& e) { leaveType = e.leaveType; }

void LoadingScene::OnApplicationPause(bool paused) {
    if (paused) {
        LogUtils::Log("the game leaves the foreground");
        // Noted for every kind of leave, in seconds. A later pause overwrites it, so the absence
        // is measured from the latest one.
        LevelTime = static_cast<double>(Engine::GetClock().UtcMillis()) / 1000.0;
        if (leaveType == LEAVE_APP_TYPE::normal)
            if (ThinkingAnalyticsSdk* analytics = ThinkingAnalyticsSdk::Instance()) analytics->LogOutUserSet();
        return;
    }
    // A leave announced by LeaveAppEvent is not an absence: its return skips the rollover, the
    // report and the interstitial. The type goes back to normal here, so one announcement covers
    // one return.
    if (leaveType != LEAVE_APP_TYPE::normal) {
        leaveType = LEAVE_APP_TYPE::normal;
        return;
    }
    EnterAppFrontOrLogin();
    if (Platform* platform = Platform::Instance())
        platform->OnReportEvent(ReportEvent::AppOpen, ReportKey::type, enterNum == 0 ? "0" : "1", "", "", "", true);
    ++enterNum;
    LogUtils::Log("the game is entered");
    // Empty when no pause came before this call, as on a first entry, and then no interstitial is
    // asked for. Left at 1000.0 and back at 1090.5 gives 90.5 seconds away. The reset keeps one
    // absence from counting twice.
    if (LevelTime) {
        const double away = static_cast<double>(Engine::GetClock().UtcMillis()) / 1000.0 - *LevelTime;
        LogUtils::Log("seconds away: " + Fixed(away, 3));
        LevelTime.reset();
        SendCommand(TryShowInterWhenBackGameCommand(away));
    }
    if (Tavol::Framework::UIKit::GetPanel(TemplateRes::QUIT_PANEl))
        Tavol::Framework::UIKit::ClosePanel(TemplateRes::QUIT_PANEl, false, true, true);
    // Only a download that began and has not ended is tried again.
    if (mTruckAssetUpdateBegin && !mTruckAssetUpdateEnd) CheckAndBeginUpdateTruckAsset();
}

// Turns the time into a float that still falls on today's date. Say it is 10 s past midnight and
// rounding goes 50 s back, into yesterday: one step up adds 128 s and lands 78 s past midnight.
// Just before midnight the step goes down instead. If four steps find nothing, the plain rounding
// is returned.
float LoadingScene::FirstLoginTimeOfToday(int64_t now, const TimeUtility& time) {
    const float nearest = static_cast<float>(now);
    float f = nearest;
    // The float grid is 128 s wide at today's time numbers: at most a step
    // or two toward now lands on today's date.
    for (int step = 0; step < 4 && !time.IsSameDay(static_cast<int64_t>(f), now); ++step) {
        const bool below = static_cast<double>(f) < static_cast<double>(now);
        f = std::nextafter(f, below ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    }
    return time.IsSameDay(static_cast<int64_t>(f), now) ? f : nearest;
}

void LoadingScene::EnterAppFrontOrLogin() {
    const TimeUtility* time = GetUtility<TimeUtility>();
    UserModel* user = GetModel<UserModel>();
    // Neither stored time has changed yet, so the next entry makes the check again.
    if (!time || !user) {
        LogUtils::LogError("rollover skipped: the time utility or the user model is missing");
        return;
    }
    const int64_t now = time->GetCurTimeNum();
    const float f = FirstLoginTimeOfToday(now, *time);

    const float day = user->everyDayFirstLoginTime.Value();
    // Zero means no login was recorded. The first one counts as adjacent, so a new player is not
    // marked as returning.
    if (day == 0.0f) {
        user->everyDayFirstLoginTime.Value(f);
        ResetDataWhenNewDay();
        ResetDateWhenAdjacentNaturalDay(true);
    } else {
        const int64_t last = static_cast<int64_t>(day);
        // The stored time can lie slightly ahead of the clock after rounding up, or far ahead if
        // the clock was set back. Neither counts as a new day.
        if (last < now && !time->IsSameDay(last, now)) {
            user->everyDayFirstLoginTime.Value(f);
            ResetDataWhenNewDay();
            ResetDateWhenAdjacentNaturalDay(time->IsAdjacentNaturalDay(last, now));
        }
    }

    const float week = user->everyWeekFirstLoginTime.Value();
    const int64_t weekTime = static_cast<int64_t>(week);
    // The same guards as for the day, except that zero falls through and starts the first week.
    if (week != 0.0f && (weekTime >= now || time->IsSameWeek(weekTime, now))) return;
    user->everyWeekFirstLoginTime.Value(f);
    ResetDataWhenNewWeek();
}

void LoadingScene::ResetDataWhenNewDay() {
    if (UserModel* m = GetModel<UserModel>()) m->ResetDataWhenNewDay();
    if (ReportModel* m = GetModel<ReportModel>()) m->ResetDataWhenNewDay();
    if (LevelModel* m = GetModel<LevelModel>()) m->ResetDataWhenNewDay();
    if (NewbieModel* m = GetModel<NewbieModel>()) m->ResetDataWhenNewDay();
    if (NutsTreasureModel* m = GetModel<NutsTreasureModel>()) m->ResetDataWhenNewDay();
    if (NutsPassModel* m = GetModel<NutsPassModel>()) m->ResetDataWhenNewDay();
    if (FreePackModel* m = GetModel<FreePackModel>()) m->ResetDataWhenNewDay();
    // Last, because the free-claim counts live on UserModel, which has to go through its daily
    // reset before the timers resume.
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture())
        ResumeFreeClaimTimersWhenNewDay(*architecture);
}

// Keeps the run of consecutive login days. Logins on Monday, Tuesday and Thursday give 1, 2 and
// then 1 again, the last with IsReturnUser set.
void LoadingScene::ResetDateWhenAdjacentNaturalDay(bool isAdjacent) {
    UserModel* user = GetModel<UserModel>();
    if (!user) return;
    if (isAdjacent) {
        user->LoginNaturalDay.Value(user->LoginNaturalDay.Value() + 1);
        user->IsReturnUser.Value(false);
        return;
    }
    user->LoginNaturalDay.Value(1);
    user->IsReturnUser.Value(true);
    SendCommand(DDChangeReturnUserCapabilityCommand{});
}

// When an entry crosses both a day and a week, the daily reset has already run on these models.
void LoadingScene::ResetDataWhenNewWeek() {
    // The week's wins go back to 0 before the treasure starts its new phase.
    if (LevelModel* m = GetModel<LevelModel>()) m->ResetDataWhenNewWeek();
    if (NutsTreasureModel* m = GetModel<NutsTreasureModel>()) m->ResetDataWhenNewWeek();
}

}  // namespace Tavol::Common
