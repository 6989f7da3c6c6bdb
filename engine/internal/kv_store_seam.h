#pragma once
// For the engine's own tests: runs raw SQL on a key-value store file, so a test
// can plant what the game never writes (a table of another shape, rows of an
// unknown type) and check the store survives it. Game code has no use for it.
#include <filesystem>
#include <string_view>

namespace Engine::Internal {

// Opens the file (creating it when missing), runs the statements and closes
// it. False, with an error logged, when the file cannot be opened or the SQL fails.
bool RunSqlOnStoreFile(const std::filesystem::path& file, std::string_view sql);

}  // namespace Engine::Internal
