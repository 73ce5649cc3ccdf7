#!/usr/bin/env bash
# Installs what is missing, builds the player's game (release, no tests, no asserts) and starts it in
# a window on the farm (the "Farming" scene: the main menu does not exist yet).
# Extra arguments go to the game (for example --data-dir DIR or --lang tr).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset player
cmake --build --preset player --target farm
exec ./build/player/app/farm "$@"
