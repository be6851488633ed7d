#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build mold pkg-config clang libclang-rt-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev
  libfribidi-dev libharfbuzz-dev libfontconfig-dev fontconfig fonts-dejavu-core fonts-lohit-deva
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xauth libgl1-mesa-dri libpng-dev libopenal-dev libasound2-dev libsndfile1-dev
)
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
