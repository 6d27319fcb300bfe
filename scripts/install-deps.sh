#!/usr/bin/env bash
# Installs the Debian packages the runtime builds against. Safe to run again: it only
# touches apt when something is missing, and refreshes the package lists once at most.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  liblua5.4-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libzip-dev zipcmp zipmerge ziptool libstb-dev libsndfile1-dev libbullet-dev librecast-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev libcli11-dev
  libosmesa6-dev libgl-dev libsdl2-dev libfreetype-dev fonts-wqy-microhei xvfb xdotool x11-apps lua5.4
  ca-certificates python3 gnuplot-nox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
