#!/usr/bin/env bash
# Shared by ./play and ./check: installs what is missing, then configures and builds.
# Arguments name packages wanted on top of the list below (./check asks for its checkers).
set -euo pipefail

packages=(cmake g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libsodium-dev
  librsvg2-dev libcairo2-dev libpqxx-dev postgresql libcli11-dev libspdlog-dev espeak-ng sox
  fonts-quicksand fonts-lato xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  line="apt-get update && apt-get install -y ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Some system packages are missing. Install them as root with:" >&2
    echo "  sudo sh -c '$line'" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$top/build" -j "$jobs"
