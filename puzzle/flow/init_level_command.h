#pragma once
// InitLevelCommand: loads the level file "boardLevelConfig" (the built-in copy,
// or its newer downloaded one by the version rule) into
// LevelModel.BoardPuzzleGameLevelConfig. Start-up sends it once, right after
// the version map is loaded.
//
// A downloaded copy that does not parse, holds no level or has a level that
// cannot be played falls back to the built-in one, logged with the reason. A
// built-in file that cannot be read leaves the model without a level file
// (one error line that says so): the hall still opens, and no level starts.
// The loaded levels are checked (LogLevelProblems), so a level that cannot be
// played as written is named at load, not when it starts.
#include <optional>
#include <string>
#include <string_view>

#include "framework/architecture.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

// A level file's text as a level set, or nothing with the reason (not JSON,
// over a limit, not an object, no level). `path` names the file in log lines.
std::optional<GameLevelConfig> ReadLevelFile(std::string_view text, std::string& why, std::string_view path);
// The same for a downloaded level file, which is refused whole when one of
// its levels cannot be played as written (UnplayableLevelsReason): the
// built-in copy is better than a level that can never be won. Shared by the
// start-up load and by a level file downloaded during the run.
std::optional<GameLevelConfig> ReadDownloadedLevelFile(std::string_view text, std::string& why, std::string_view path);

class InitLevelCommand : public Tavol::Framework::AbstractCommand {
public:
    static constexpr std::string_view kFileName = "boardLevelConfig";

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

}  // namespace Tavol::Common
