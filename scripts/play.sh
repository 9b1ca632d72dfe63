#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target quorvel
exec ./build/quorvel "$@"
