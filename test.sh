#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then the threaded suites again under
# the thread sanitizer. CI calls this on a clean clone.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)

./scripts/install-deps.sh
./scripts/build.sh default
./scripts/pack-game.sh build/default
ctest --test-dir build/default --output-on-failure -j "$(nproc)" --timeout 600

# Threads: the suites whose code runs on more than one thread, under ThreadSanitizer.
tsan_targets=(test_engine)
for t in test_planner; do
  if grep -q "qb_test_suite(${t#test_}" "tests/${t#test_}/CMakeLists.txt" 2>/dev/null; then tsan_targets+=("$t"); fi
done
./scripts/build.sh tsan "${tsan_targets[@]}"
for t in "${tsan_targets[@]}"; do
  folder=${t#test_}
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "./build/tsan/tests/$folder/$t" --gtest_brief=1
done

echo "test.sh: all tests passed in $(( $(date +%s) - start )) s on $(nproc) cores"
