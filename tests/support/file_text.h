// A whole file as bytes, for tests that read fixtures and outputs; empty when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace qbtest {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qbtest
