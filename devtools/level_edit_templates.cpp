/*
 * Keeps the saved board templates in memory and mirrors them to one JSON file. Loading wraps the
 * file's list as a level so that the level reader can parse it, and saving takes the same list
 * back out of the level writer's output. Each add or delete changes the vector first and then
 * rewrites the whole file. A failed load sets a flag that is handed to every write, so
 * LoadConfigData should run before the first change.
 */
#include "devtools/level_edit_templates.h"

#include <algorithm>
#include <cmath>

#include "devtools/level_edit_file_write.h"
#include "engine/platform/files.h"
#include "engine/platform/json_parse.h"
#include "framework/log_utils.h"

namespace Tavol::DevTools {

using Common::GameBoardData;
using Tavol::Framework::LogUtils;
using Json = nlohmann::ordered_json;

LevelEditTemplateLibrary::LevelEditTemplateLibrary(const std::filesystem::path& folder)
    : mResourcesFolder(EditorResourcesFolder(folder)) {}

// Starts from an empty library and clears an earlier refusal, so loading again after the file is
// repaired turns writing back on.
bool LevelEditTemplateLibrary::LoadConfigData() {
    mConfig.gameBoardData.clear();
    mWriteRefused = false;
    std::string error;
    auto text = Engine::Files::ReadFile(FilePath(), error);
    auto refuse = [&](const std::string& why) {
        LogUtils::LogError("board templates: " + FilePath().string() + " " + why +
                           "; writing is off so the file stays as it is");
        mWriteRefused = true;
        return false;
    };
    // No text and no error counts as no file yet: the library is empty and writing stays on. A
    // blank file or an object without the list is taken the same way.
    if (!text) return error.empty() ? true : refuse("cannot be read: " + error);
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) return true;
    std::string why;
    auto root = Engine::ParseJson<Json>(*text, &why);
    if (!root) return refuse("is not JSON (" + why + ")");
    if (!root->is_object()) return refuse("is not an object");
    auto list = root->find("gameBoardData");
    if (list == root->end()) return true;
    if (!list->is_array()) return refuse("has no list under gameBoardData");
    // The records are the level format's boards: read them with the level reader.
    Json wrapped = {{"data", {{"templates", {{"allGameBoard", *list}}}}}};
    auto config = Common::ParseLevelConfig(wrapped.dump(), &why);
    if (!config || !config->Find("templates")) return refuse("does not hold board records (" + why + ")");
    mConfig.gameBoardData = config->Find("templates")->allGameBoard;
    return true;
}

std::string LevelEditTemplateLibrary::ToJsonText() const {
    Common::GameChildLevelData holder;
    holder.allGameBoard = mConfig.gameBoardData;
    Json root = Json::object();
    root["gameBoardData"] = Common::LevelDataToJson(holder)["allGameBoard"];
    return root.dump();
}

bool LevelEditTemplateLibrary::RefreshTemplateConfig() {
    return WriteEditorFile(FilePath(), ToJsonText(), mWriteRefused, "board templates");
}

// The result tells whether the file was written; on false the record is still in memory.
bool LevelEditTemplateLibrary::AddTemplate(GameBoardData record) {
    mConfig.gameBoardData.push_back(std::move(record));
    return RefreshTemplateConfig();
}

// False means either an index past the end, with nothing changed, or a failed write after the
// record has already left the memory.
bool LevelEditTemplateLibrary::DeleteTemplate(std::size_t index) {
    if (index >= mConfig.gameBoardData.size()) return false;
    mConfig.gameBoardData.erase(mConfig.gameBoardData.begin() + static_cast<std::ptrdiff_t>(index));
    return RefreshTemplateConfig();
}

bool LevelEditTemplateLibrary::SaveAsTemplate(const LevelEditModel& model, int layer, int element) {
    const auto& e = model.Layer(layer).at(element);
    if (!e.isBoard) return false;
    GameBoardData record = e.board;
    record.belongLayer = 0;
    // Brings the angle into 0 up to 360. The inner fmod keeps the sign, so -90 stays -90 and
    // becomes 270 after the addition; 450 becomes 90, then 450, then 90.
    record.rotation = std::fmod(std::fmod(record.rotation, 360.0f) + 360.0f, 360.0f);
    return AddTemplate(std::move(record));
}

// An index past the end throws from at(), so callers check it first.
int LevelEditTemplateLibrary::OnClickSelectTemplateBoard(LevelEditModel& model, std::size_t index) const {
    return model.CreateBoardByBoardData(mConfig.gameBoardData.at(index));
}

// Shrinks but never enlarges: 100 by 80 gives 1. A zero size also gives 1, with no division.
float LevelEditTemplateLibrary::ThumbnailFit(float width, float height) {
    float side = std::max(width, height);
    return side > kThumbnailSide ? kThumbnailSide / side : 1.0f;
}

}  // namespace Tavol::DevTools
