#!/usr/bin/env bash
# Builds the sample game's package folder from game/: scripts/pack-game.sh <build dir>
# The package is what a phone installs: the first scene, the bundles and the manifest files.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
out="$build/package"
rm -rf "$out"
mkdir -p "$out"
cp game/package/first_scene.json "$out/"
