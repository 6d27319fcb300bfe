#!/usr/bin/env bash
# The main job: installs what is missing, builds the runtime and the development backend, packs the
# sample game and plays all of it by itself as the phone would (Android identity, headless): start-up
# and extraction, a WeChat login through the desktop host against the development backend on
# 127.0.0.1, one lap of the road's stations with a museum visit and a combat match, and back on the
# road (scripts/play-game.sh). It ends with a summary; pictures of the key moments land in
# build/default/run/data/screenshots. Extra arguments go to the executable: ./run.sh --window shows
# the same run in a window.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
./scripts/build.sh default quillabent quillabent-dev-backend
./scripts/pack-game.sh build/default
exec ./scripts/play-game.sh build/default "$@"
