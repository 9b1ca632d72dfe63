#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
export SDL_AUDIODRIVER=dummy
ctest --preset ci -j "$jobs" "$@"
