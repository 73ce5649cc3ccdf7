#!/usr/bin/env bash
# Installs what is missing, builds the player's game (release, no tests, no asserts) and starts it in
# a window on the main menu. Extra arguments go to the game (for example --data-dir DIR, --lang tr, or
# --scene Farming to start on the farm).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset player
cmake --build --preset player --target farm
exec ./build/player/app/farm "$@"
