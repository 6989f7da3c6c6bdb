/*
 * Runs one prop button from three inputs: the stored prop count, the level number and the board
 * events. Awake finds the models, picks the prop's row and subscribes to all three; the callbacks
 * then keep the count text, the lock flag and the can-use flag current. A tap reads both flags to
 * choose between using the prop, offering more and showing a tip. mSetUp gates it all: Awake sets
 * it only after both models are found, and without it taps and OnDestroy do nothing.
 */
#include "puzzle/panels/prop_widget.h"

#include <memory>

#include "framework/log_utils.h"
#include "framework/stored_property.h"
#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_model.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::Localization;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

struct PropRow {
    PropType type;
    cfg::UnlockType unlock;
    int propId;
};

constexpr PropRow kRows[] = {
    {PropType::Hole, cfg::UnlockType::HOLE, PropID::HoleId},
    {PropType::Hammer, cfg::UnlockType::HAMMER, PropID::HammerId},
    {PropType::Toolbox, cfg::UnlockType::TOOLBOX, PropID::ToolboxId},
};

// A type without a row in kRows gets the hole's row, so a new prop needs its own row or it would
// show the hole's count and unlock level.
const PropRow& RowOf(PropType type) {
    for (const PropRow& row : kRows)
        if (row.type == type) return row;
    return kRows[0];
}

template <class T, class F>
Tavol::Framework::UnRegisterHandle On(Tavol::Framework::IArchitecture* architecture, F handler) {
    return architecture->RegisterEvent<T>([handler](const T& e) { handler(e); });
}

}  // namespace

void PropWidget::Awake() {
    if (!GetArchitecture()) {
        LogUtils::LogError("PropWidget: no architecture installed; the prop button does nothing");
        return;
    }
    mGameDataModel = GetModel<GameDataModel>();
    mLevelModel = GetModel<LevelModel>();
    if (!mGameDataModel || !mLevelModel) {
        LogUtils::LogError("PropWidget: the game data or level model is missing; the prop button does nothing");
        return;
    }
    const PropRow& row = RowOf(propType);
    mPropId = row.propId;
    mUnlockLevel = PlayerState::Get().TableUnlockLevel(row.unlock);
    // Subscribed only after the models are known to exist; the early returns above leave the
    // button without a handler.
    if (mBtn) mClick = mBtn->onClick.Add([this] { OnClick(); });
    mSetUp = true;

    // Shows the present count at once instead of relying on the listener added next, which is
    // there for later changes. The level is handled the same way below.
    OnPropCountChange(mGameDataModel->GetPropCount(mPropId));
    if (auto* stored = mGameDataModel->GetPropIntProperty(mPropId))
        stored->OnValueChanged.AddListener(this, &PropWidget::OnStoredCountChanged);
    SetPropState(mLevelModel->GetLevelNum());
    mLevelModel->OnLevelNumChanged().AddListener(this, &PropWidget::OnLevelNumChanged);

    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    mEventHandles.push_back(On<GameNoneBoardEvent>(architecture, [this](const GameNoneBoardEvent&) {
        if (propType == PropType::Hammer) SetCanUse(false);
    }));
    mEventHandles.push_back(On<GameFreeHoleArriveLimitEvent>(architecture, [this](const GameFreeHoleArriveLimitEvent&) {
        if (propType == PropType::Hole) SetCanUse(false);
    }));
    mEventHandles.push_back(On<GameHasOneActiveBoxEvent>(architecture, [this](const GameHasOneActiveBoxEvent& e) {
        if (propType != PropType::Toolbox) return;
        // The toolbox needs more than one box left: LastBoxCount 2 keeps it usable, 1 greys it.
        // The flag must be set before the call below, which redraws the grey picture from it.
        mIsCanUse = e.LastBoxCount > 1;
        OnPropCountChange(PropTotal());
    }));
    mEventHandles.push_back(On<GameHasTwoActiveBoxEvent>(architecture, [this](const GameHasTwoActiveBoxEvent&) {
        if (propType == PropType::Toolbox) SetCanUse(false);
    }));
    // Has no check of the prop type, unlike the handlers above: clearing the game makes each kind
    // of prop usable again.
    mEventHandles.push_back(On<GameClearEvent>(architecture, [this](const GameClearEvent&) { SetCanUse(true); }));
}

void PropWidget::OnDestroy() {
    // mSetUp implies that both model pointers were found, so they are used below without a test.
    // Clearing it first also makes a second call harmless.
    if (!mSetUp) return;
    mSetUp = false;
    if (auto* stored = mGameDataModel->GetPropIntProperty(mPropId))
        stored->OnValueChanged.RemoveListener(this, &PropWidget::OnStoredCountChanged);
    mLevelModel->OnLevelNumChanged().RemoveListener(this, &PropWidget::OnLevelNumChanged);
    mEventHandles.clear();
    mClick = {};
}

int PropWidget::PropTotal() const { return mGameDataModel ? mGameDataModel->GetPropCount(mPropId) : 0; }

void PropWidget::OnStoredCountChanged(const int& count) { OnPropCountChange(count); }
void PropWidget::OnLevelNumChanged(const int& level) { SetPropState(level); }

void PropWidget::OnPropCountChange(int count) {
    if (text_count) text_count->SetText(std::to_string(count));
    RefreshGrey();
}

void PropWidget::RefreshGrey() {
    if (!mUnlockState) return;
    // The child is looked up on each refresh and may be absent from a template; the can-use flag
    // still decides what a tap does.
    if (Engine::GameObject* grey = mUnlockState->Find("pic_grey")) grey->SetActive(!mIsCanUse);
}

void PropWidget::SetCanUse(bool canUse) {
    mIsCanUse = canUse;
    RefreshGrey();
}

void PropWidget::SetPropState(int level) {
    // The unlock level itself counts as unlocked: with mUnlockLevel 5, level 4 is locked and level
    // 5 is not.
    mIsLocked = level < mUnlockLevel;
    if (mUnlockState) mUnlockState->SetActive(!mIsLocked);
    if (mLockState) mLockState->SetActive(mIsLocked);
    if (mIsLocked && text_unlock_level)
        text_unlock_level->SetText(Localization::GetString("level") + " " + std::to_string(mUnlockLevel));
}

void PropWidget::OnClick() {
    switch (propType) {
        case PropType::Hole: OnClickHole(); break;
        case PropType::Hammer: OnClickHammer(); break;
        case PropType::Toolbox: OnClickToolbox(); break;
    }
}

void PropWidget::OnClickHole() {
    // A locked prop is only a picture of what is to come.
    if (!mSetUp || mIsLocked) return;
    // The count is not tested here, unlike for the hammer: the command is sent even when none is
    // left. The toolbox does the same.
    if (mIsCanUse) {
        SendCommand(UsePropCommand(PropID::HoleId));
    } else {
        DisplayTipText(Localization::GetString("use_hole_limit_tip"));
    }
}

void PropWidget::OnClickToolbox() {
    if (!mSetUp || mIsLocked) return;
    if (mIsCanUse) {
        SendCommand(UsePropCommand(PropID::ToolboxId));
    } else {
        DisplayTipText(Localization::GetString("use_toolbox_limit_tip"));
    }
}

void PropWidget::OnClickHammer() {
    if (!mSetUp || mIsLocked) return;
    // Tested before the count, so a player without hammers is offered more only when a hammer
    // could be used on the board; otherwise the tip appears.
    if (!mIsCanUse) {
        DisplayTipText(Localization::GetString("use_hammer_limit_tip"));
    } else if (PropTotal() > 0) {
        // Sends the event and leaves the stored count alone.
        SendEvent(UseHammerPropEvent{});
    } else {
        OpenAddPropPanel(PropID::HammerId);
    }
}

void PropWidget::DisplayTipText(const std::string& text) {
    auto data = std::make_shared<CommonTipData>();
    data->tip = text;
    UIKit::OpenPanel(TemplateRes::COMMON_TIP, UILevel::AlwayTop, PanelOpenAction::Normal, "common.ab", data, true,
                     true, true);
}

}  // namespace Tavol::Common
