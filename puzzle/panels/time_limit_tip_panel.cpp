/*
 * Fills the time text from the data the panel is opened with, and closes the panel on a tap on its
 * object or on the bound button. Only the button plays the click sound.
 */
#include "puzzle/panels/time_limit_tip_panel.h"

#include "framework/time_utility.h"
#include "puzzle/flow/level_intro_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "ui/widgets/on_pointer_click_event_trigger.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

void GameLimitTimeTipPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    // Null data or data of another type fails the cast; the text then keeps what the template gave
    // it.
    if (auto* data = dynamic_cast<const GameLimitTimeTipPanelData*>(uiData.get())) {
        mSeconds = data->Seconds;
        // A negative time is displayed as zero, while Seconds() still returns the value as
        // received.
        if (text_time) text_time->SetText(Tavol::Framework::TimeUtility::FormatTwoTime(mSeconds < 0 ? 0 : mSeconds));
    }
    mPanelClick = OnPointerClickEventTriggerExtension::OnPointerClickEvent(
        GetGameObject(), [this](Engine::PointerEventData&) { CloseSelf(true); });
}

void GameLimitTimeTipPanel::OnClickClose() {
    Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, "common.ab");
    CloseSelf(true);
}

void GameLimitTimeTipPanel::BindCloseButton(ScaleAniBtn* close) {
    if (close) mCloseClick = close->onClick.Add([this] { OnClickClose(); });
}

void GameLimitTimeTipPanel::OnBeforeDestroy() {
    mPanelClick.UnRegister();
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
