// The shell's random numbers: one generator for the process, seeded once from the system.
#pragma once

#include <random>

namespace Scripts {

std::mt19937& ShellRandom();

}  // namespace Scripts
