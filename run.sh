#!/usr/bin/env bash
# The main job: installs what is missing, builds the runtime and the development backend, packs the
# sample game and plays all of it by itself as the phone would (Android identity, headless): start-up
# and extraction, a WeChat login through the desktop host against the development backend on
# 127.0.0.1, one lap of the road's stations with a museum visit and a combat match, and back on the
# road. It ends with a summary; pictures of the key moments land in build/default/run/data/screenshots.
# Extra arguments go to the executable, e.g. ./run.sh --window to watch the same run.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
QB_JOBS=${QB_JOBS:-4} ./scripts/build.sh default quillabent quillabent-dev-backend
./scripts/pack-game.sh build/default

run=build/default/run
rm -rf "$run"
mkdir -p "$run"
# The run's own copy of the package, pointed at the backend below.
cp -r build/default/package "$run/package"

./build/default/bin/quillabent-dev-backend --config tools/dev-backend/dev_backend.json \
  --deploy "$run/package" --ready-file "$run/backend.port" > "$run/backend.log" 2>&1 &
backend=$!
trap 'kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$run/backend.port" ] && break
  kill -0 "$backend" 2>/dev/null || { cat "$run/backend.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$run/backend.port" ] || { echo "run.sh: the development backend did not start" >&2; exit 1; }

./build/default/bin/quillabent --platform android --data "$run/data" --package "$run/package" \
  --script-setting tour=1 --seconds 900 "$@"
