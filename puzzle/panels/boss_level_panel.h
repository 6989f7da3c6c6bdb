#pragma once
// BossLevelPanel: the flashing hard-level banner. Its intro opens it half a
// second into a hard level and closes it three seconds later; meanwhile two
// lights flash three times and the content fades in.
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/anim/tween.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class BossLevelPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr int kFlashes = 3;
    static constexpr float kFlashHalf = 0.5f;
    static constexpr float kContentFadeAt = 0.4f;
    static constexpr float kContentFadeSeconds = 0.4f;

    // Set by the template; the first two lights flash.
    std::vector<Engine::Image*> LightsList;
    Engine::GameObject* ctn_container = nullptr;  // carries a canvas group

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    Engine::Sequence mFlash;
};

}  // namespace Tavol::Common
