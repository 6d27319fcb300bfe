#!/usr/bin/env bash
# The soak run (not part of ./test.sh, which runs a short form): the self-playing sample game headless for
# 1 000 000 frames by default (about 4.6 game hours), its resource counts sampled every 10 000 frames into
# build/soak/stats.csv, judged flat or not (the rule is in scripts/soak.py) and plotted to
# build/soak/stats.png. scripts/soak.sh [frames] [every]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
every=${2:-10000}
./scripts/install-deps.sh
./scripts/build.sh default quillabent quillabent-pack
./scripts/pack-game.sh build/default > /dev/null
start=$(date +%s)
status=0
python3 scripts/soak.py --quillabent build/default/bin/quillabent --package build/default/package \
  --out build/soak --frames "$frames" --every "$every" --plot || status=$?
echo "soak.sh: $frames frames in $(( $(date +%s) - start )) s"
exit $status
