#include "puzzle/init_level_command.h"

#include <optional>
#include <string>

#include "config/config_utillity.h"
#include "framework/log_utils.h"
#include "puzzle/level_data.h"
#include "puzzle/level_model.h"

namespace Tavol::Common {

namespace {

// The level file as the config loader reads it: the level parser's own
// lenient reading of the document. A document without levels counts as
// broken, so the loader falls back from a bad download to the built-in copy.
struct LevelFileDocument {
    std::optional<GameLevelConfig> config;
};

void from_json(const Tavol::Framework::Json& json, LevelFileDocument& document) {
    document.config = ParseLevelConfig(json.dump());
    if (!document.config || document.config->Empty()) {
        throw Tavol::Framework::Json::other_error::create(501, "the level file holds no level", &json);
    }
}

}  // namespace

void InitLevelCommand::HandleModelData() {
    LevelModel* level = GetModel<LevelModel>();
    if (!level) return;
    try {
        LevelFileDocument document = ConfigUtillity::LoadConfig<LevelFileDocument>(std::string(kFileName));
        level->SetBoardPuzzleGameLevelConfig(std::move(*document.config));
    } catch (const std::exception& e) {
        Tavol::Framework::LogUtils::LogError(std::string("InitLevelCommand: no level file: ") + e.what());
    }
}

}  // namespace Tavol::Common
