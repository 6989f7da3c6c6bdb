#pragma once
// HallPanel: a level-road screen: the current level's title, eight level
// circles around it (passed levels plain, coming ones with their normal or
// boss marker, "---" past the last level), the player's marker and Play.
// Nothing in the game opens it (the garage's main panel is the hall); when it
// is created it does what a hall entry does: the hall pop-up check, the
// newbie pack's refresh and the win-streak check.
//
// Template: TemplateRes::HALL_PANEL in "common.ab": "LevelCircle0" ...
// "LevelCircle7" (each with "text", "normal", "boss", "lock"), "FaceImg"
// ("normal_face", "boss_face"), the road's scroll view and "LevelBar"
// ("img_color").
#include <array>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GameDataModel;
class LevelModel;

class HallPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr int kCircles = 8;

    Engine::Text* mLevelText = nullptr;
    std::array<Engine::GameObject*, kCircles> LevelCircles{};
    Engine::GameObject* FaceImg = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::GameObject* LevelBar = nullptr;
    GameDataModel* mGameDataModel = nullptr;
    LevelModel* mLevelModel = nullptr;

    // The levels the circles show around level `level` (passed ones below 0
    // read 0).
    static std::array<int, kCircles> CircleLevels(int level);
    // A circle's text: "---" past the last level, else the number.
    static std::string CircleText(int level, int totalLevels);

    static void RegisterTypes();

    void RefreshLevelNum(int level);
    void RefreshFaceShow(int level);
    void IsLevelExistAndShowText(int level, Engine::GameObject* circle);
    void OpenPanelAnim();
    void OnClickPlay();

    Engine::Sequence mSequence;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    bool IsBossLevel(int level) const;
    void OnLevelNumChanged(const int& level) { RefreshLevelNum(level); }
    bool mListening = false;
    bool mBannerBlocked = false;
    Engine::Subscription mPlayClick;
};

}  // namespace Tavol::Common
