#!/usr/bin/env bash
# The main job: installs what is missing, builds the runtime, packs the sample game and runs it as the
# phone would (Android identity, headless). Extra arguments go to the executable, e.g. ./run.sh --seconds 60
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
./scripts/build.sh default quillabent
./scripts/pack-game.sh build/default

args=("$@")
if [ ${#args[@]} -eq 0 ]; then
  args=(--seconds 75)  # the road: stations, picks, a paper sheet and a museum visit
fi
exec ./build/default/bin/quillabent --platform android --data build/default/run-data \
  --package build/default/package "${args[@]}"
