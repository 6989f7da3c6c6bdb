#include "framework/file_utillity.h"

#include "engine/platform/files.h"

namespace Tavol::Common {

std::string FilePersistence::PersistentPath(std::string_view assetPath) {
    if (assetPath.empty()) return Engine::Files::PersistentDataPath().string();
    auto joined = Engine::Files::PersistentFile(assetPath);  // logs a refusal
    return joined ? joined->string() : std::string();
}

FileFunc& FileFunc::instance() {
    static FileFunc func;  // created on first use, kept for the run
    return func;
}

}  // namespace Tavol::Common
