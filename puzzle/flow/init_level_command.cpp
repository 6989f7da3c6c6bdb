/*
 * Turns level text into a level set and stores it in LevelModel. The stricter reader runs the
 * plain one first and then tests that the levels can be played; both share one signature, so the
 * command can hand them to the config loader as its downloaded and built-in readers.
 */
#include "puzzle/flow/init_level_command.h"

#include <optional>
#include <string>

#include "config/config_utillity.h"
#include "framework/log_utils.h"
#include "puzzle/board/level_check.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/level_model.h"

namespace Tavol::Common {

std::optional<GameLevelConfig> ReadLevelFile(std::string_view text, std::string& why, std::string_view path) {
    std::optional<GameLevelConfig> config = ParseLevelConfig(text, &why, path);
    // A text that parses but has no levels becomes a failure too, so callers need to test only the
    // optional.
    if (config && config->Empty()) {
        why = "it holds no level";
        return std::nullopt;
    }
    return config;
}

std::optional<GameLevelConfig> ReadDownloadedLevelFile(std::string_view text, std::string& why, std::string_view path) {
    std::optional<GameLevelConfig> config = ReadLevelFile(text, why, path);
    if (!config) return std::nullopt;
    if (std::optional<std::string> unplayable = UnplayableLevelsReason(*config)) {
        why = std::move(*unplayable);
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
        GameLevelConfig config = ConfigUtillity::LoadConfigWith<GameLevelConfig>(
            std::string(kFileName), &ReadDownloadedLevelFile, &ReadLevelFile);
        // Must come before the next line, which moves the levels out of config. A loader exception
        // skips both lines and leaves the model untouched.
        LogLevelProblems(config);
        level->SetBoardPuzzleGameLevelConfig(std::move(config));
    } catch (const std::exception& e) {
        Tavol::Framework::LogUtils::LogError(std::string("InitLevelCommand: the game has no level to play: ") +
                                             e.what() + "; no level can start");
    }
}

}  // namespace Tavol::Common
