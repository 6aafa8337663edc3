#!/usr/bin/env bash
# Shared by ./play, ./check and bench/run: installs what is missing, then configures and builds.
# setup.sh WHAT TARGET... builds the given targets (all when none), saying "building WHAT";
# the build's own output goes to build/build.log, which a failure names. BINGO_EXTRA_PACKAGES
# names packages wanted on top of the list below (./check asks for its checkers that way).
set -euo pipefail

what=${1:-everything}
shift || true
targets=("$@")

packages=(cmake g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libsodium-dev
  librsvg2-dev libcairo2-dev libpqxx-dev postgresql libcli11-dev libspdlog-dev espeak-ng sox
  fonts-quicksand fonts-lato xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev haproxy
  ${BINGO_EXTRA_PACKAGES:-})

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
  echo "installing ${#missing[@]} system packages …"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build
log=$build/build.log
mkdir -p "$build"
: >"$log"

failed() {
  echo >&2
  tail -n 20 "$log" >&2
  echo "bingo: $1 failed; the whole build log is in $log" >&2
  exit 1
}

# Make's own "[ 42%]" lines become one line of progress on a terminal; all of it goes to the log.
progress() {
  local line shown=-1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ -t 1 && $line =~ ^\[\ *([0-9]+)%\] ]] && ((BASH_REMATCH[1] != shown)); then
      shown=${BASH_REMATCH[1]}
      printf '\rbuilding %s … %3d%%' "$what" "$shown"
    fi
  done
  [[ -t 1 ]] && printf '\r'
  return 0
}

echo "building $what …"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >>"$log" 2>&1 || failed "configuring"
target_args=()
for t in "${targets[@]}"; do target_args+=(--target "$t"); done
if ! cmake --build "$build" -j "$(nproc)" "${target_args[@]}" 2>&1 | progress; then
  failed "building $what"
fi
