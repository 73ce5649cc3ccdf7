#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it in a window on the farm (the
# "Farming" scene: the main menu does not exist yet).
# Extra arguments go to the game (for example --data-dir DIR or --lang tr).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target farm
exec ./build/release/app/farm "$@"
