#pragma once
// The template library's list on the editor screen
// (GameLevelEditTemplateController) and its cells (GameLevelEditTemplateBoard):
// each cell shows a saved board fitted to 130 with a black dot per screw,
// and places it on the current layer or deletes it. The records and the file
// are LevelEditTemplateLibrary's.
#include <cstddef>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"
#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

class GameLevelEditPanel;
class GameLevelEditTemplateController;

class GameLevelEditTemplateBoard : public Engine::Component {
public:
    static constexpr float kNailDotSide = 20;

    void Init(const Common::GameBoardData& gameBoardData, GameLevelEditTemplateController& controller, int index);
    // The thumbnail: the piece fitted to 130, the record's colour, one dot
    // per screw at its position times the fit over the template's scale.
    void RefreshShow();
    void OnClickSelect();
    void OnClickDelete();
    int Index() const { return mIndex; }

private:
    const Common::GameBoardData* mGameBoardData = nullptr;
    GameLevelEditTemplateController* mController = nullptr;
    int mIndex = 0;
    Engine::Handle<Engine::GameObject> ctn_board;
    std::vector<Engine::Subscription> mSubs;
};

class GameLevelEditTemplateController : public Engine::Component {
public:
    // The list fills `content`, the scroll area's content under this object.
    void Init(GameLevelEditPanel& panel, Engine::GameObject& content);
    // Rebuilds the cells from the library, one per template in order.
    void InitTemplateList();
    void AddTemplate(const Common::GameBoardData& record);
    void DeleteTemplate(int index);
    void OnClickSelectTemplateBoard(int index);

private:
    GameLevelEditPanel* gameLevelEditPanel = nullptr;
    Engine::Handle<Engine::GameObject> mContent;
};

}  // namespace Tavol::DevTools
