#!/usr/bin/env bash
# Installs every Debian package the game needs to build, test and run.
# Safe to run again: packages already present are skipped, and apt is not touched at all
# when nothing is missing. Both README commands and CI go through this one script.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config git clang-format
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine libraries
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libspng-dev
  nlohmann-json3-dev libcli11-dev libstb-dev fonts-dejavu-core
  # headless GUI runs, shader validation, the independent PNG reader of the tests (python3)
  xvfb xauth libgl1-mesa-dri libegl-mesa0 glslang-tools python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: missing packages (${missing[*]}) and not root; run as root or install sudo" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
