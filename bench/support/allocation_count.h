// Counts the program's heap allocations, for benchmarks that report allocations per operation: linking
// this library replaces the global allocation functions with ones that count (any thread) and then call
// malloc and free.
#pragma once

namespace benchsupport {

// Allocations through operator new since the program started.
long long Allocations();

}  // namespace benchsupport
