#!/usr/bin/env bash
# Installs what is missing, builds a release build with its data files and starts the game.
# Extra arguments (such as /LOG) pass through to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILVORA_TESTS=OFF > /dev/null
cmake --build build --target Tilvora
exec build/Tilvora "$@"
