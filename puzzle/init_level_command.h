#pragma once
// InitLevelCommand: loads the level file "boardLevelConfig" (the built-in copy,
// or its newer downloaded one by the version rule) into
// LevelModel.BoardPuzzleGameLevelConfig. Start-up sends it once, right after
// the version map is loaded.
//
// A downloaded copy that does not parse or holds no level falls back to the
// built-in one. A built-in file that cannot be read leaves the model without
// a level file (logged): the hall still opens, and no level starts.
#include <string_view>

#include "framework/architecture.h"

namespace Tavol::Common {

class InitLevelCommand : public Tavol::Framework::AbstractCommand {
public:
    static constexpr std::string_view kFileName = "boardLevelConfig";

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

}  // namespace Tavol::Common
