/*
 * Builds the shared generator on the first call and returns the same object afterwards.
 */
#include "shell/shell_random.h"

namespace Scripts {

std::mt19937& ShellRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace Scripts
