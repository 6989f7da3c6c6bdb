#pragma once
// Small commands many panels share: the toast and the hall panel's
// opening-animation flag. (The reward pop-up and the count of panels lying
// over the playing screen are the puzzle layer's: puzzle/prop_panel_commands.h.)
//
// Sent through the architecture; they run at once on the frame loop.
#include <string>
#include <utility>

#include "framework/architecture.h"

namespace Tavol::Common {

// Opens the toast (CommonTipPanel, layer AlwayTop, bundle "common.ab") with
// TipText; an empty text closes the toast at once.
class PopCommonTipPanelCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit PopCommonTipPanelCommand(std::string tipText) : TipText(std::move(tipText)) {}
    std::string TipText;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Sets LevelModel.IsHallNeedShowOpenAnim: raised by a victory that moves the
// level on, lowered by the hall panel as it plays its opening.
class SetIsHallOpenPanelAnimCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsHallOpenPanelAnimCommand(bool isHallNeedShowOpenAnim)
        : mIsHallNeedShowOpenAnim(isHallNeedShowOpenAnim) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsHallNeedShowOpenAnim;
};

}  // namespace Tavol::Common
