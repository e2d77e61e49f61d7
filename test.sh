#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: unit and whole-game tests, SDL tests on its dummy video, short fuzz runs, real-window
# tests under Xvfb and the install checks. ./test.sh -L LABEL runs one group, -R NAME one test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
# The benchmarks are no tests and stay out of this build (bench/ and a build of its own run them).
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTILVORA_SANITIZE=ON \
  -DTILVORA_BENCH=OFF > /dev/null
# The layer check finds headers in the include folders of this build and of the release build
# (./run.sh's), when there is one; it is skipped when nothing it reads has changed since it last
# passed here.
builds=(--build build-test)
if [ -f build/compile_commands.json ]; then builds+=(--build build); fi
scripts/check-layers.sh "${builds[@]}" --stamp build-test/layers.stamp
scripts/check-format.sh
cmake --build build-test
# g++, the compiler of a player's release build, holds the game and its tools to the same strict
# warnings as the clang build, warnings only (scripts/check-gcc.py --with-tests takes the tests
# too); skipped when nothing it reads has changed since it last passed here.
scripts/check-gcc.py --build build-test --stamp build-test/gcc.stamp
# clang-tidy with the root's .clang-tidy on the game and its tools, every finding an error: only the
# sources that changed (or whose headers did) since they were last clean in this build folder.
scripts/check-tidy.py --build build-test --stamp build-test/tidy.stamp
cd build-test
# Most tests wait for a game or an X server more than they compute: three times as many at a time
# as there are cores, so that one test's wait is another's turn on a core. Extra arguments go to ctest: -L unit runs one group (unit, game, sdl, xvfb,
# fuzz, install), -R NAME the tests whose names match (a GoogleTest suite is one test).
ctest --output-on-failure -j"$(($(nproc) * 3))" "$@"
