#include "puzzle/flow/init_level_command.h"

#include <optional>
#include <string>

#include "config/config_utillity.h"
#include "framework/log_utils.h"
#include "puzzle/board/level_check.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/level_model.h"

namespace Tavol::Common {

std::optional<GameLevelConfig> ReadLevelFile(std::string_view text, std::string& why) {
    std::optional<GameLevelConfig> config = ParseLevelConfig(text, &why);
    if (config && config->Empty()) {
        why = "it holds no level";
        return std::nullopt;
    }
    return config;
}

void InitLevelCommand::HandleModelData() {
    LevelModel* level = GetModel<LevelModel>();
    if (!level) return;
    try {
        // The level reader reads the file's own text: its offsets and reasons
        // are the file's, and a download it refuses gives way to the built-in copy.
        GameLevelConfig config = ConfigUtillity::LoadConfigWith<GameLevelConfig>(std::string(kFileName), &ReadLevelFile);
        LogLevelProblems(config);
        level->SetBoardPuzzleGameLevelConfig(std::move(config));
    } catch (const std::exception& e) {
        Tavol::Framework::LogUtils::LogError(std::string("InitLevelCommand: no level file: ") + e.what());
    }
}

}  // namespace Tavol::Common
