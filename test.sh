#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan and runs every test there
# (undefined behaviour and memory faults stop the test that meets them); then every suite whose code
# starts threads (THREADED in its CMakeLists.txt) again under ThreadSanitizer. CI calls this on a clean
# clone. The optimised build that ./run.sh uses is not needed here.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)

./scripts/install-deps.sh

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
./scripts/build.sh asan
./scripts/pack-game.sh build/asan > /dev/null
ctest --test-dir build/asan --output-on-failure -j "$(nproc)" --timeout 900
echo "test.sh: every test passed under ASan+UBSan after $(( $(date +%s) - start )) s"

cmake --preset tsan > /dev/null
mapfile -t threaded < <(grep -v '^$' build/tsan/threaded_suites.txt)  # binaries, relative to build/tsan
./scripts/build.sh tsan "${threaded[@]##*/}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for binary in "${threaded[@]}"; do
  "./build/tsan/$binary" --gtest_brief=1
done

echo "test.sh: all tests passed in $(( $(date +%s) - start )) s on $(nproc) cores"
