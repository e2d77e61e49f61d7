#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: unit and whole-game tests, short fuzz runs, and real-window tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
scripts/check-layers.sh
scripts/check-format.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTILVORA_SANITIZE=ON > /dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure -j2 "$@"
