// The level file as start-up reads a downloaded copy: the pull parser into the
// level records, the check every loaded level set passes through (and which
// refuses a downloaded set with an unplayable level), and what the level editor
// writes back (plain and pruned), which must read again as the same number of
// levels.
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/board/level_check.h"
#include "puzzle/board/level_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tavol::Common;
    std::string why;
    std::optional<GameLevelConfig> config = ReadLevelFile(FuzzSupport::Text(data, size), why, "fuzz input");
    if (!config) return 0;
    LogLevelProblems(*config);
    UnplayableLevelsReason(*config);

    const std::string written = WriteLevelConfig(*config);
    std::optional<GameLevelConfig> again = ParseLevelConfig(written, &why);
    if (!again || again->Size() != config->Size()) std::abort();  // the writer's text must read back

    nlohmann::ordered_json pruned = LevelConfigToJson(*config);
    PruneLevelJson(pruned);
    std::optional<GameLevelConfig> prunedAgain = ParseLevelConfig(pruned.dump(), &why);
    if (!prunedAgain || prunedAgain->Size() != config->Size()) std::abort();
    return 0;
}
