/*
 * Carries the win streak from a won level to the granted boxes. WinStreakLevelLink turns the level
 * flow's win and interruption events into changes of WinStreakModel, and lends the queries to the
 * level end through LevelEndServices. On hall entry one command caches the box flags, grants the
 * reached boxes and opens the tower panel. The cached flags decide what is granted, while the
 * queries look at the stored flags, so the cache has to be filled before the grant.
 */
#include "liveops/win_streak_commands.h"

#include <memory>

#include "config/records.h"
#include "config/win_streak_config.h"
#include "liveops/feature_countdown.h"
#include "framework/log_utils.h"
#include "liveops/win_streak_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {
// The commands fetch the model through this helper, so a missing one is logged under the command's
// name. The queries call GetModel directly and answer a default without logging.
WinStreakModel* Model(Tavol::Framework::ICanGetModel& from, const char* who) {
    WinStreakModel* model = from.GetModel<WinStreakModel>();
    if (model == nullptr) LogUtils::LogError(std::string(who) + ": no win-streak model");
    return model;
}
}  // namespace

void CheckBeginWinStreakActivityCommand::HandleModelData() {
    WinStreakModel* model = Model(*this, "CheckBeginWinStreakActivityCommand");
    const LevelModel* level = GetModel<LevelModel>();
    // A period already running is left alone, so further wins never push its end back.
    if (model == nullptr || level == nullptr || model->WinStreakActivityEnable.Value()) return;
    if (level->GetLevelNum() < PlayerState::Get().TableUnlockLevel(cfg::UnlockType::WIN_STREAK)) return;
    // The end first: switching the streak on resumes its countdown from the
    // stored end, and an old end would close the new period at once.
    const int64_t now = CountdownNow(GetArchitecture());
    model->StartTime.Value(now);
    model->EndTime.Value(now + WinStreakModel::DurationTimeWinStreakActivity);
    model->CurActivityRemainingTime.Value(WinStreakModel::DurationTimeWinStreakActivity);
    model->WinStreakActivityEnable.Value(true);
}

void WinStreakInterruptCommand::HandleModelData() {
    WinStreakModel* model = Model(*this, "WinStreakInterruptCommand");
    // A streak of 39 falls to 0, while one of 40 stays. Only the count is written here; the box
    // flags are not touched, so a box opened earlier is not closed by the loss.
    if (model == nullptr || SendQuery(IsArriveMaxWinStreakNumberQuery())) return;
    model->WinStreakLevelCount.Value(0);
}

void CheckIfOpenWinStreakCommand::HandleModelData() {
    // Both checks must pass before anything is sent, so a hall entry with no box to grant does not
    // open the panel from here.
    if (!SendQuery(IsCanShowWinStreakQuery()) || !SendQuery(IsHaveCanObtainWinStreakPackageQuery())) return;
    SendCommand(CacheTempWinStreakPackageStateCommand());
    SendCommand(WinStreakGiveRewardCommand());
    SendCommand(OpenWinStreakPanelCommand());
}

void CacheTempWinStreakPackageStateCommand::HandleModelData() {
    WinStreakModel* model = Model(*this, "CacheTempWinStreakPackageStateCommand");
    if (model == nullptr) return;
    WinStreakPackageState copy;
    // The total comes from the configured streak numbers, the flags from the stored state.
    copy.PackageTotalCount = static_cast<int>(WinStreakModel::ConfiguredStreakNumbers().size());
    copy.StreakNumberPackageState = model->CurWinStreakPackageStorageState.StreakNumberPackageState;
    model->TempWinStreakPackageState = std::move(copy);
}

void WinStreakGiveRewardCommand::HandleModelData() {
    WinStreakModel* model = Model(*this, "WinStreakGiveRewardCommand");
    if (model == nullptr) return;
    const int streak = model->WinStreakLevelCount.Value();
    const auto entries = model->TempWinStreakPackageState.StreakNumberPackageState;  // walked as cached
    for (const auto& [number, open] : entries) {
        // A box exactly at the streak counts as reached: with a streak of 7, closed boxes at 5 and
        // 7 are granted and one at 10 waits.
        if (open || streak < number) continue;
        const WinStreakCfg* box = nullptr;
        try {
            box = WinStreakConfig::GetWinStreakConfig().Find(number);
        } catch (const std::exception& e) {
            LogUtils::LogError(std::string("WinStreakGiveRewardCommand: the boxes cannot be read (") + e.what() + ")");
            // Gives up on the whole walk, since the remaining boxes need the same table. Boxes
            // granted earlier in the loop keep their open flag; this one and the later ones are
            // not marked, so they can still be granted on another run.
            return;
        }
        if (box == nullptr) {
            LogUtils::LogError("WinStreakGiveRewardCommand: no box at streak " + std::to_string(number));
            // The flag stays closed here too, but the walk goes on to the other boxes.
            continue;
        }
        // Adds up rows with the same prop, so each id appears once in the list. Rows of 2 and 3 of
        // one prop become a single entry of 5.
        PropAmountList amounts;
        for (const AwardPropInfo& prop : box->AwardProps) {
            bool merged = false;
            for (auto& entry : amounts) {
                if (entry.first == prop.Id) {
                    entry.second += prop.Num;
                    merged = true;
                }
            }
            if (!merged) amounts.emplace_back(prop.Id, prop.Num);
        }
        SendCommand(IncreasePropCountCommand(std::move(amounts), PropProduceType::WinStreak));
        // Marks the box once its props have been sent. Without this, the next hall entry would
        // cache it as closed and grant it again.
        SendCommand(SetWinStreakPackageStateCommand(number, true));
    }
}

void OpenWinStreakPanelCommand::HandleModelData() {
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::WIN_STREAK_PANEL, Tavol::Framework::UILevel::PopUI,
                                       Tavol::Framework::PanelOpenAction::Scale);
}

void SetWinStreakPackageStateCommand::HandleModelData() {
    if (WinStreakModel* model = Model(*this, "SetWinStreakPackageStateCommand")) {
        model->SetTreasureItemState(streakNumber, state);
    }
}

void SetWinStreakUnlockedCommand::HandleModelData() {
    if (WinStreakModel* model = Model(*this, "SetWinStreakUnlockedCommand")) model->IsFirstUnlocked.Value(value);
}

void SetWinStreakCurFirstAniShowedCommand::HandleModelData() {
    if (WinStreakModel* model = Model(*this, "SetWinStreakCurFirstAniShowedCommand")) {
        model->CurFirstAniShowed.Value(value);
    }
}

bool IsCanShowWinStreakQuery::OnDo() {
    const WinStreakModel* model = GetModel<WinStreakModel>();
    const LevelModel* level = GetModel<LevelModel>();
    if (model == nullptr || level == nullptr) return false;
    // The same level threshold as the one that lets a period begin; reaching the unlock level
    // exactly is enough.
    return level->GetLevelNum() >= PlayerState::Get().TableUnlockLevel(cfg::UnlockType::WIN_STREAK) &&
           model->WinStreakActivityEnable.Value();
}

bool IsArriveMaxWinStreakNumberQuery::OnDo() {
    const WinStreakModel* model = GetModel<WinStreakModel>();
    return model != nullptr && model->WinStreakLevelCount.Value() >= WinStreakModel::MaxStreakNumber;
}

bool IsHaveCanObtainWinStreakPackageQuery::OnDo() {
    const WinStreakModel* model = GetModel<WinStreakModel>();
    if (model == nullptr) return false;
    const int streak = model->WinStreakLevelCount.Value();
    for (const auto& [number, open] : model->CurWinStreakPackageStorageState.StreakNumberPackageState) {
        // The same test as in WinStreakGiveRewardCommand, but on the stored flags, so it turns
        // false for a box once that box is marked open.
        if (!open && number <= streak) return true;
    }
    return false;
}

int GetCurNearWinStreakLevelQuery::OnDo() {
    const WinStreakModel* model = GetModel<WinStreakModel>();
    // The top of the tower is the answer both without a model and when no box is closed.
    int nearest = WinStreakModel::MaxStreakNumber;
    if (model == nullptr) return nearest;
    bool found = false;
    for (const auto& [number, open] : model->CurWinStreakPackageStorageState.StreakNumberPackageState) {
        // The first closed box replaces the default whatever its number, and later ones only when
        // lower, so the result does not depend on the order of the flags. With 5 open and 10 and
        // 20 closed it is 10. The current streak plays no part: a box already reached but still
        // closed counts.
        if (!open && (!found || number < nearest)) {
            nearest = number;
            found = true;
        }
    }
    return nearest;
}

bool GetWinStreakBoxOpenStateQuery::OnDo() {
    const WinStreakModel* model = GetModel<WinStreakModel>();
    // Without a model every box reads as open, like a number that has no flag.
    if (model == nullptr) return true;
    const bool* open = model->CurWinStreakPackageStorageState.Find(streakNumber);
    return open == nullptr || *open;
}

bool IsNeedOpenWinStreakNeedReturnHallQuery::OnDo() {
    const WinStreakModel* model = GetModel<WinStreakModel>();
    if (model == nullptr || !SendQuery(IsCanShowWinStreakQuery())) return false;
    // The first presentation is enough by itself here, whereas CheckIfOpenWinStreakCommand also
    // demands a box that can be had.
    return model->IsFirstUnlocked.Value() || SendQuery(IsHaveCanObtainWinStreakPackageQuery());
}

namespace {
// Never destroyed: the game's link lives as long as its architecture, which
// is never torn down, and its destructor reaches the level end's services.
std::unique_ptr<WinStreakLevelLink>& InstalledLink() {
    static auto* link = new std::unique_ptr<WinStreakLevelLink>();
    return *link;
}
}  // namespace

void WinStreakLevelLink::Install(Tavol::Framework::IArchitecture* architecture) {
    // Assigning the new link directly would build it first and destroy the old one afterwards, and
    // the old destructor would then empty the services just filled. A null architecture only
    // removes the current link.
    InstalledLink().reset();  // the old link clears the services before the new one fills them
    if (architecture) InstalledLink() = std::make_unique<WinStreakLevelLink>(*architecture);
}

void WinStreakLevelLink::UninstallFor(const Tavol::Framework::IArchitecture* architecture) {
    if (InstalledLink() && InstalledLink()->GetArchitecture() == architecture) InstalledLink().reset();
}

// The services hold callbacks that capture this link, so they must be emptied before it goes. The
// entries are cleared without checking who filled them, which is why only one link may be
// installed at a time. A service added in the constructor needs its line here as well.
WinStreakLevelLink::~WinStreakLevelLink() {
    LevelEndServices& services = LevelEndServices::Current();
    services.isCanShowWinStreak = nullptr;
    services.winStreakCount = nullptr;
    services.isArriveMaxWinStreakNumber = nullptr;
    services.winStreakBoxOpenState = nullptr;
    services.curNearWinStreakLevel = nullptr;
    services.isHaveCanObtainWinStreakPackage = nullptr;
    services.isNeedOpenWinStreakNeedReturnHall = nullptr;
    services.isWinStreakFirstUnlocked = nullptr;
    services.setWinStreakUnlocked = nullptr;
    services.openWinStreakPanel = nullptr;
}

WinStreakLevelLink::WinStreakLevelLink(Tavol::Framework::IArchitecture& architecture)
    : mArchitecture(&architecture) {
    mLevelWin = RegisterEvent<WinStreakLevelWinEvent>([this](const WinStreakLevelWinEvent&) {
        // Comes before the count, so the win that begins a period also adds to the streak. If the
        // check leaves the streak off, the query below fails and nothing is added.
        SendCommand(CheckBeginWinStreakActivityCommand());
        WinStreakModel* model = GetModel<WinStreakModel>();
        // Stops the count at the top: a win at 39 gives 40, and the next win leaves it there.
        if (model != nullptr && SendQuery(IsCanShowWinStreakQuery()) && !SendQuery(IsArriveMaxWinStreakNumberQuery())) {
            model->WinStreakLevelCount.Value(model->WinStreakLevelCount.Value() + 1);
        }
    });
    mInterrupt = RegisterEvent<WinStreakInterruptEvent>([this](const WinStreakInterruptEvent&) {
        SendCommand(WinStreakInterruptCommand());
    });

    LevelEndServices& services = LevelEndServices::Current();
    // The callbacks ask the queries and the model at the time of each call, so the level end sees
    // the current state and not that of the installation.
    services.isCanShowWinStreak = [this] { return SendQuery(IsCanShowWinStreakQuery()); };
    services.winStreakCount = [this] {
        const WinStreakModel* model = GetModel<WinStreakModel>();
        return model ? model->WinStreakLevelCount.Value() : 0;
    };
    services.isArriveMaxWinStreakNumber = [this] { return SendQuery(IsArriveMaxWinStreakNumberQuery()); };
    services.winStreakBoxOpenState = [this](int streak) { return SendQuery(GetWinStreakBoxOpenStateQuery(streak)); };
    services.curNearWinStreakLevel = [this] { return SendQuery(GetCurNearWinStreakLevelQuery()); };
    services.isHaveCanObtainWinStreakPackage = [this] { return SendQuery(IsHaveCanObtainWinStreakPackageQuery()); };
    services.isNeedOpenWinStreakNeedReturnHall = [this] { return SendQuery(IsNeedOpenWinStreakNeedReturnHallQuery()); };
    services.isWinStreakFirstUnlocked = [this] {
        const WinStreakModel* model = GetModel<WinStreakModel>();
        return model != nullptr && model->IsFirstUnlocked.Value();
    };
    services.setWinStreakUnlocked = [this](bool value) { SendCommand(SetWinStreakUnlockedCommand(value)); };
    services.openWinStreakPanel = [this] { SendCommand(OpenWinStreakPanelCommand()); };
}

}  // namespace Tavol::Common
