#pragma once
// TableMgr holds the single root of the design tables, built on first use from
// the text of each table file, and replaces one table at a time while the game
// runs (the unlock and level-difficulty tables after a download).
//
// Where the text comes from is one small seam, TableTextSource: a downloaded
// copy when one is preferred, else the built-in file under luban_export/. A
// downloaded copy that is not a valid table never stops the game: that table is
// logged and built from its built-in copy. Only a broken built-in table fails
// the first build.
#include "config/tables.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tavol::Common {

struct TableTextSource {
    // The downloaded text to prefer for a table, or nullopt (or empty) for none.
    std::function<std::optional<std::string>(const std::string& file)> downloaded;
    // The built-in text; throws cfg::TableError when it cannot be read.
    std::function<std::string(const std::string& file)> builtin;
};

// The built-in text of a table: "luban_export/<file>.json" in the built-in folder.
std::string ReadBuiltinTableText(const std::string& file);
// Parses a table text; throws cfg::TableError (Serialization) when it is not JSON.
// `source` names the text in the reader's warnings (a key given twice).
nlohmann::json ParseTableText(const std::string& text, std::string_view source = {});

class TableMgr {
public:
    // The root; the first call builds all 30 tables (TableError on a broken built-in table).
    static cfg::Tables& Tables();
    // Replaces the table with file name tableName from jsonStr; see cfg::Tables::Reload.
    static void Reload(const std::string& tableName, const std::string& jsonStr);

    // Sets where table texts come from. Meant for start-up wiring (before the
    // first use) and for tests; it drops a root already built, so nobody may
    // keep a reference to the old root across this call.
    static void SetTextSource(TableTextSource source);
    static TableTextSource DefaultTextSource();  // downloaded copy by the version rule, else built in
};

}  // namespace Tavol::Common
