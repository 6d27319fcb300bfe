#!/usr/bin/env bash
# Builds the sample game's package folder from game/: scripts/pack-game.sh <build dir> [package dir]
# The package is what a phone installs: the first scene, the bundles, the Lua sources for the desktop
# debug layout, the desktop host's settings and the manifest files.txt (with empty.txt), all written by
# the build's quillabent-pack. The packer is brought up to date first, unless QB_PACK_PREBUILT=1 says
# the caller (a test run by ctest) already has it built. The package goes to <build dir>/package.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
out=${2:-$build/package}
pack="$build/bin/quillabent-pack"
if [ "${QB_PACK_PREBUILT:-0}" != 1 ]; then
  cmake --build "$build" --target quillabent-pack >/dev/null
fi
rm -rf "$out"
"$pack" --out "$out" \
  --bundle loading.abpack=game/ui/loading \
  --bundle sound.abpack=game/sound --prefix Assets/Res/Sound \
  --bundle combat.abpack=game/combat \
  --bundle lua.abpack=game/lua --prefix Assets/Res/LuaBytes --ext .lua=.bytes \
  --copy game/lua=lua \
  --copy game/package/first_scene.json \
  --copy game/package/host_settings.json
