#!/usr/bin/env bash
# A coverage-guided session for fuzz targets with clang's libFuzzer (see fuzz/README.md), not part of
# ./test.sh: scripts/fuzz.sh [seconds per target (600)] [targets in parallel (nproc/2)] [target names...]
# Builds build/fuzz-clang, runs each target on a copy of its corpus in build/fuzz-clang/sessions/<name>,
# and prints one verdict line per target; crash files stay in that folder. Exit 1 when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
parallel=${2:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
shift 2 || shift $# || true
build=build/fuzz-clang

UB=alignment,bool,builtin,bounds,enum,float-cast-overflow,integer-divide-by-zero,nonnull-attribute,null
UB=$UB,object-size,pointer-overflow,return,returns-nonnull-attribute,shift,signed-integer-overflow
UB=$UB,unreachable,vla-bound,vptr
if [ ! -f "$build/build.ninja" ]; then
  CCACHE_BASEDIR="$PWD" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DQB_BUILD_FUZZ=ON -DQB_BUILD_BENCH=OFF \
    -DQB_BUILD_TESTS=ON -DQB_SANITIZE=address,fuzzer-no-link,$UB > /dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^qb_fuzz_target(\([a-z_0-9]*\) .*/\1/p' fuzz/CMakeLists.txt)
fi
if ! CCACHE_BASEDIR="$PWD" cmake --build "$build" -j "${QB_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" \
    > "$build/build.log" 2>&1; then
  grep -m 20 -E 'error|Error' "$build/build.log" >&2 || true
  echo "fuzz.sh: the fuzz build failed, see $build/build.log" >&2
  exit 1
fi

run_one() {
  local name=$1 seconds=$2 build=$3 root=$PWD
  local work="$build/sessions/$name"
  mkdir -p "$work/corpus"
  cp -n fuzz/corpus/"$name"/* "$work/corpus/" 2>/dev/null || true
  if (cd "$work" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$root/fuzz/ubsan_suppressions.txt \
      LSAN_OPTIONS=suppressions=$root/fuzz/lsan_suppressions.txt \
      nice -n 10 "../../fuzz/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=8192 -print_final_stats=1 corpus > session.log 2>&1); then
    echo "fuzz $name: clean after $seconds s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/session.log" | grep -o '[0-9]*$') runs"
  else
    echo "fuzz $name: FAILED, see $work/session.log and the crash-* files there"
    return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
