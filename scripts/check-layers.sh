#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer above its own, when one leaf includes
# another, when a layer reaches a header of the platform other than the roles it takes (main.cpp
# alone sees the SDL platform), when a role of the platform has more than 25 operations, or when
# anything outside src/platform/ and main.cpp reaches a header from outside our tree that is not
# one of the C++ standard library's (an outside library's: SDL, libarchive, Vorbis, cairo, GL,
# X11, ICU...; or the system's own: <unistd.h>, <sys/mman.h>, <malloc.h>, <pthread.h>...).
# The order, from the bottom: platform, base, the leaves (store, i18n, assets, display), game,
# ui, core, and main.cpp on top.
#
# Every #include line counts, whatever #if, #ifdef or #ifndef it stands under, and so does every
# file it leads to inside our tree at any depth, whatever its name ends in (.inc, .hpp...): each
# is judged by its own folder, and what a file reaches through our own headers counts as its own
# (a game file that reaches platform/video.h through display/screen.h sees the video role). Names
# are found as the compiler finds them: beside the file for "...", then the build's include
# folders, then the compiler's own, so angle brackets and "../" hide nothing; a header named by a
# macro is refused. Headers reached only through the standard library or an outside library do
# not count.
#
#   scripts/check-layers.sh              every .h and .cpp under src/
#   scripts/check-layers.sh FILE...      only these (paths from the top of the tree) and what
#                                        they reach
#   --build DIR                          search the include folders DIR's compile_commands.json
#                                        compiles src/ with (any number of builds; without one,
#                                        src/, the generated header and the libraries' pkg-config
#                                        folders)
#   --stamp STAMP                        nothing is checked again when none of what the check
#                                        reads has changed since it last passed and wrote STAMP:
#                                        src/, the generated headers, this script, the compiler and
#                                        the include folders
#
# CXX picks the compiler whose own folders are searched (clang++ when unset, else c++).
set -euo pipefail
exec python3 "$(dirname "$0")/check-layers.py" "$@"
