#pragma once
// Files of the source tree as a test reads them (templates, tables, level
// files), by their path below the tree's root.
#include <fstream>
#include <sstream>
#include <string>

namespace Tavol::Testing {

// The whole file; empty when it cannot be read.
inline std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(TAVOL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace Tavol::Testing
