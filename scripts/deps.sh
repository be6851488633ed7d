#!/usr/bin/env bash
# Installs the Debian packages that are missing: `scripts/deps.sh play` what building and playing
# the game needs; `scripts/deps.sh` (or `test`) that and what its tests, benchmarks and fuzzing need.
set -euo pipefail
role=${1:-test}
packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libglm-dev librecast-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri libpng-dev
  libfribidi-dev libharfbuzz-dev libfontconfig-dev fontconfig fonts-dejavu-core fonts-lohit-deva
  libopenal-dev libasound2-dev libsndfile1-dev
)
case "$role" in
  play) ;;
  test)
    packages+=(mold clang libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
               desktop-file-utils appstream x11-utils man-db python3-jsonschema clang-format)
    ;;
  *)
    echo "usage: scripts/deps.sh [play|test]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "error: these Debian packages are missing and cannot be installed without root:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
