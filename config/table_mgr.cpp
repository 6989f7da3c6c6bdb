/*
 * Keeps one root of tables and its text source in a function-local static. Tables() builds the
 * root on demand through two loaders: the first tries the downloaded text before the built-in one,
 * the second reads only the built-in one, and a shared set of file names tells the second which
 * downloads were used. Reload goes through Tables(), so it builds the root first when there is
 * none.
 */
#include "config/table_mgr.h"

#include "config/config_utillity.h"

#include "engine/platform/files.h"
#include "engine/platform/json_parse.h"

#include <memory>
#include <set>

namespace Tavol::Common {
namespace {

struct State {
    TableTextSource source = TableMgr::DefaultTextSource();
    std::unique_ptr<cfg::Tables> root;
};
State& GetState() {
    static State state;
    return state;
}

}  // namespace

std::string ReadBuiltinTableText(const std::string& file) {
    std::string relative = "luban_export/" + file + ".json";
    auto path = Engine::Files::BuiltinFile(relative);
    std::optional<std::string> text;
    if (path) text = Engine::Files::ReadFile(*path);
    if (!text)
        throw cfg::TableError(cfg::TableError::Kind::Serialization, "cannot read the built-in table " + relative);
    return std::move(*text);
}

nlohmann::json ParseTableText(const std::string& text, std::string_view source) {
    std::string why;
    std::optional<nlohmann::json> root = Engine::ParseJson<nlohmann::json>(text, &why, source);
    // The reason gives the line and column where the text went wrong.
    if (!root) throw cfg::TableError(cfg::TableError::Kind::Serialization, "the table text is refused: " + why);
    return std::move(*root);
}

TableTextSource TableMgr::DefaultTextSource() {
    // A downloaded copy is preferred only when the version rule lets it.
    return TableTextSource{&ConfigUtillity::LoadDownloadedLubanText, &ReadBuiltinTableText};
}

void TableMgr::SetTextSource(TableTextSource source) {
    State& state = GetState();
    state.source = std::move(source);
    // Tables replaced by Reload are dropped with the root; the next Tables() call builds
    // everything from the new source.
    state.root.reset();
}

cfg::Tables& TableMgr::Tables() {
    State& state = GetState();
    if (!state.root) {
        const TableTextSource& source = state.source;
        // A table whose downloaded text the build refuses falls back to its
        // built-in copy; the version in use must then say so.
        std::set<std::string> fromDownload;
        cfg::TableLoader preferred = [&source, &fromDownload](const std::string& file) {
            if (source.downloaded) {
                if (std::optional<std::string> text = source.downloaded(file); text && !text->empty()) {
                    // Noted before parsing, since a parse failure throws and the fallback must
                    // still know that a download was used.
                    fromDownload.insert(file);
                    return ParseTableText(*text, "the downloaded table " + file);
                }
            }
            return ParseTableText(source.builtin(file), "the built-in table " + file);
        };
        cfg::TableLoader builtin = [&source, &fromDownload](const std::string& file) {
            // The fallback also runs when the built-in text was the one that failed; then no
            // download is reported as refused.
            if (fromDownload.contains(file)) ConfigUtillity::NoteDownloadRefused(file);
            return ParseTableText(source.builtin(file), "the built-in table " + file);
        };
        // The loaders run only inside this constructor, so their references to locals stay valid.
        // If it throws, root stays null and the next call builds again.
        state.root = std::make_unique<cfg::Tables>(preferred, builtin);
    }
    return *state.root;
}

void TableMgr::Reload(const std::string& tableName, const std::string& jsonStr) {
    Tables().Reload(
        [&tableName](const std::string& text) { return ParseTableText(text, "the downloaded table " + tableName); },
        tableName, jsonStr);
}

}  // namespace Tavol::Common
