#!/usr/bin/env bash
# Plays the whole sample game by itself, as ./run.sh does once it has built and packed it:
#   scripts/play-game.sh <build dir> [arguments for quillabent...]
# Starts the development backend on 127.0.0.1 (a free port), points a copy of the package at it, runs
# the game with the Android identity through one lap of the road (script setting tour=1), and stops the
# backend at the end, whatever happened. The exit status is the game's.
#   QB_PACKAGE   the packed game (default <build dir>/package)
#   QB_RUN_DIR   the run's folder, made afresh: package copy, data (pictures in data/screenshots),
#                backend log (default <build dir>/run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/play-game.sh <build dir> [arguments]}
shift
package=${QB_PACKAGE:-$build/package}
run=${QB_RUN_DIR:-$build/run}
[ -f "$package/files.txt" ] || { echo "play-game.sh: no packed game in $package (scripts/pack-game.sh)" >&2; exit 1; }

rm -rf "$run"
mkdir -p "$run"
cp -r "$package" "$run/package"

"$build/bin/quillabent-dev-backend" --config tools/dev-backend/dev_backend.json \
  --deploy "$run/package" --ready-file "$run/backend.port" > "$run/backend.log" 2>&1 &
backend=$!
trap 'kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  [ -s "$run/backend.port" ] && break
  kill -0 "$backend" 2>/dev/null || { cat "$run/backend.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$run/backend.port" ] || { echo "play-game.sh: the development backend did not start" >&2; exit 1; }

# --seconds: a safety net far past the tour's own end, should a station never finish.
"$build/bin/quillabent" --platform android --data "$run/data" --package "$run/package" \
  --script-setting tour=1 --seconds 900 "$@"
