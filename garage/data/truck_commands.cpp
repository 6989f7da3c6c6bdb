/*
 * Applies garage progress to the shared TruckModel and passes the result on through events,
 * further commands or the current TruckGarageHost. The commands keep only their arguments: model
 * and host are looked up on each run, and a missing one is skipped or ends the command quietly.
 * Delayed callbacks look the host up again when they fire, since it may be gone by then.
 */
#include "garage/data/truck_commands.h"

#include <string>

#include "framework/log_utils.h"
#include "framework/timer.h"
#include "garage/data/truck_analytics.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_garage_host.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_queries.h"
#include "services/thinking_analytics_sdk.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

void CompleteCurTruckStepCommand::HandleModelData() {
    TruckModel* model = GetModel<TruckModel>();
    TruckFunc* func = TruckFunc::Instance();
    if (!model || !func) return;
    const int truckId = SendQuery(GetCurTruckIndexQuery{});
    // Indexing makes the record when this vehicle has none yet, so the lines below can write
    // through the reference.
    TruckPerVehicleData& record = model->TruckPerVehicleDatasDic[truckId];
    if (record.truckId == 0) record.truckId = truckId;  // a record just made carries the defaults

    const TruckStepConfigData* row = func->FindTruckStepConfigData(truckId, stepIndex);
    // A repeated request for a bought step ends here, before anything is charged a second time;
    // the row must also exist before it is dereferenced.
    if (record.truckPerStepDatasDic.ContainsKey(stepIndex) || !row) return;
    const TruckStepConfigData& step = *row;
    const int tokens = SendQuery(GetWrenchTokenCountQuery{});
    // Holding exactly the price is enough: a cost of 5 passes with 5 tokens held and is refused
    // with 4.
    if (step.tokenCount > tokens) {
        LogUtils::LogError("CompleteCurTruckStepCommand: vehicle " + std::to_string(truckId) + " step " +
                           std::to_string(stepIndex) + " costs " + std::to_string(step.tokenCount) +
                           " wrench tokens but " + std::to_string(tokens) + " are held; the step is not bought");
        return;
    }

    TruckPerStepData bought;
    bought.truckId = record.truckId;
    bought.buildId = stepIndex;
    bought.stepType = step.type;
    bought.selectIndex = selectIndex;
    bought.customValue = customValue;
    bought.isFinished = true;
    bought.isUiAnimFinished = false;
    record.truckPerStepDatasDic[stepIndex] = bought;
    // Copied before the event goes out. From the save on, neither step nor record is read, so
    // event handlers may change the tables or the vehicle records without leaving a stale
    // reference in use here.
    const int price = step.tokenCount;
    model->Save();

    SendEvent(TruckStepCompleteEvent{truckId, stepIndex, selectIndex, customValue});
    LogUtils::PlatformLog("完成了第几 " + std::to_string(stepIndex) + " 步，选择是：" + std::to_string(selectIndex));
    SendCommand(DecreasePropCountCommand(PropID::WrenchToken, price, PropConsumeType::RefitTruck));

    const int value = TruckRefitStepValue(truckId, stepIndex, selectIndex);
    TrackTruckModifyEnter(value, SendQuery(TruckDataQueryIsStepHasMultipleChoice(stepIndex)));
    // The stored value only rises: with 12 stored, another 12 or a lower value changes nothing,
    // while 13 updates both it and the user property.
    if (model->maxRefitStepValue && model->maxRefitStepValue->Value() < value) {
        model->maxRefitStepValue->Value(value);
        if (ThinkingAnalyticsSdk* analytics = ThinkingAnalyticsSdk::Instance()) {
            Sdk::Properties properties = Sdk::Properties::object();
            properties["truckStepMax"] = value;
            analytics->UserSet(properties);
        }
    }
    // Asked after the spending command, because before it the answer would count tokens that this
    // step has just used up.
    if (!SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{})) SendCommand(SetIsHelpPlayerReturnHallCommand(true));
}

void SetStepIsUiAnimFinishedCommand::HandleModelData() {
    TruckModel* model = GetModel<TruckModel>();
    if (!model) return;
    TruckPerVehicleData* record = model->GetVehicle(SendQuery(GetCurTruckIndexQuery{}));
    // Find is used instead of indexing, which would add an empty step record that ContainsKey then
    // reports as already bought.
    TruckPerStepData* step = record ? record->truckPerStepDatasDic.Find(stepIndex) : nullptr;
    if (!step) return;
    step->isUiAnimFinished = isFinished;
    model->Save();
}

void StartConvertTruckOldToNewCommand::HandleModelData() {
    if (SendQuery(TruckDataQueryIsLastTruck{})) {
        TruckGarageHost* garage = TruckGarageHost::Current();
        if (!garage) return;
        garage->SetDefaultView(2.0f, [] {
            if (TruckGarageHost* current = TruckGarageHost::Current()) {
                current->OpenRefitPanel(TruckRefitPanelOpenType::Unknown);
            }
        });
        return;
    }
    // The flag is set and saved before the event, so its handlers already see the hand-over as
    // under way.
    SendCommand(SetIsTruckTransitingCommand(true));
    SendEvent(TruckConvertOldToNewEvent{});
}

void SetIsTruckTransitingCommand::HandleModelData() {
    TruckModel* model = GetModel<TruckModel>();
    if (!model) return;
    model->IsTruckTransiting = isTransiting ? 1 : 0;
    model->SaveDataIsTruckTransiting();
}

void TruckNewVehicleDoItCommand::HandleEvent() { SendEvent(TruckNewVehicleDoItEvent{}); }

void AddTruckIndexCommand::HandleModelData() {
    TruckModel* model = GetModel<TruckModel>();
    if (!model) return;
    model->TruckIndex += 1;
    if (!model->GetVehicle(model->TruckIndex)) model->TruckPerVehicleDatasDic[model->TruckIndex].truckId = model->TruckIndex;
    // Runs once the new index and its record are both in place, so the garage never refreshes onto
    // a vehicle without one.
    if (TruckGarageHost* garage = TruckGarageHost::Current()) garage->RefreshCurTruck();
    model->Save();
}

void ClearTruckNeedEnterCommand::HandleModelData() {
    TruckModel* model = GetModel<TruckModel>();
    TruckPerVehicleData* record = model ? model->GetVehicle(truckId) : nullptr;
    if (!record) return;
    record->needEnterTruck = false;
    model->Save();
}

void OpenRefitPanelCommand::HandleModelData() {
    TruckGarageHost* garage = TruckGarageHost::Current();
    if (!garage || !garage->IsMainPanelOpen()) return;
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    // Raises a count that the timer callback lowers again with the same second argument. The early
    // return above comes first, so a refused call leaves the count untouched.
    if (root) root->ChangeBlockClickCount(1, 4);
    const TruckRefitPanelOpenType type = openType;
    // Dividing by a float keeps the fraction: 1500 ms becomes 1.5 s, where integer division would
    // give 1.
    auto timer = Tavol::Framework::Timer::AddTimer(static_cast<float>(delayTime) / 1000.0f);
    Tavol::Framework::TimerExtend::OnCompleted(timer, [type] {
        // The hall may have been left while the timer ran.
        TruckGarageHost* current = TruckGarageHost::Current();
        if (!current || !current->OpenRefitPanel(type)) {
            LogUtils::LogWarning("OpenRefitPanelCommand: the garage main panel closed before the refit panel was due");
        }
        // Outside the check above, so clicks are released even when the panel could not open.
        if (Tavol::Framework::UIRoot* blocker = Tavol::Framework::UIRoot::Instance()) blocker->ChangeBlockClickCount(-1, 4);
    });
}

void TruckDialogueStartTAReportCommand::HandleEvent() { TrackTruckDialogueStart(dialogueID); }

void TruckDialogueEndTAReportCommand::HandleEvent() { TrackTruckDialogueEnd(dialogueID); }

}  // namespace Tavol::Common
