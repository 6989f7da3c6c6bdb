#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The board (screws, planks, boxes, routing, chains, moves) is built on the
// platform and the framework alone: the level flow, the panels and the layers
// above reach it, never the other way round.
TEST(BoardFolder, IncludesOnlyThePlatformTheFrameworkAndItself) {
    const std::filesystem::path board = std::filesystem::path(TAVOL_SOURCE_DIR) / "puzzle" / "board";
    ASSERT_TRUE(std::filesystem::is_directory(board));
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    const std::vector<std::string> allowed = {"engine/", "framework/", "puzzle/board/"};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(board)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string path = m[1];
            bool ok = false;
            for (const std::string& prefix : allowed) ok = ok || path.rfind(prefix, 0) == 0;
            EXPECT_TRUE(ok) << entry.path().filename().string() << ":" << number << " includes \"" << path << "\"";
        }
    }
    EXPECT_GT(files, 0);
}
