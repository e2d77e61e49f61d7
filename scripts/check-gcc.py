#!/usr/bin/env python3
"""Compiles the C++ sources of the test build once more with g++, warnings only.

The test build compiles with clang and holds the game, its tools and its tests to the strict
warnings (-Wshadow -Wconversion -Wsign-conversion -Wold-style-cast) as errors. g++ finds other
faults under the same flags (an `if` whose `else` a macro makes ambiguous, a parameter a macro
shadows, a conversion clang lets pass), and g++ is the compiler a player's release build uses, so
the game and its tools are compiled again by g++ with -fsyntax-only: the compiler's warnings
without its code, at a fraction of the build's time. The tests, which only the clang build
compiles, come too with --with-tests (about twice the time).

  scripts/check-gcc.py --build DIR [--with-tests] [--stamp STAMP]

DIR is the test build (its compile_commands.json lists the sources and their flags). With STAMP,
nothing is compiled again when none of the sources, the generated files, this script or the
compiler has changed since the last clean pass wrote STAMP.
"""

import argparse
import concurrent.futures
import hashlib
import os
import subprocess
import sys

import build_sources

# Flags of clang's own (or of the build's outputs) that g++ does not take or does not need.
DROPPED = {"-MD", "-c", "-gline-tables-only", "-Winvalid-pch"}
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-Xclang"}


def gcc_command(entry):
    words = build_sources.command_words(entry)
    out = ["g++"]
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in DROPPED_WITH_VALUE:
            skip = True
            continue
        if word in DROPPED or word.startswith("-fsanitize=fuzzer"):
            continue
        out.append(word)
    out.append("-fsyntax-only")
    return out


# The standard headers nearly every source reads, as the build's precompiled headers have them:
# they are most of g++'s time on a source, so they are read once for each set of flags.
COMMON_HEADERS = ["algorithm", "functional", "map", "memory", "optional", "span", "string",
                  "string_view", "vector"]


def flag_set(command, source):
    """The words of a g++ command that a precompiled header must share: all but the source and
    the include folders."""
    out = []
    skip = False
    for word in command[1:]:
        if skip:
            skip = False
        elif word in ("-isystem", "-I"):
            skip = True
        elif not word.startswith("-I") and word != source and word != "-fsyntax-only":
            out.append(word)
    return out


# The tests read GoogleTest's and GoogleMock's headers too, as their precompiled header does.
TEST_HEADERS = COMMON_HEADERS + ["gtest/gtest.h", "gmock/gmock.h"]


def precompile(folder, flags, names):
    """Makes FOLDER/common.h and, beside it, the g++ header that an -include of it reads instead;
    returns the header's path, or None when g++ cannot make it (each source then reads the
    standard headers itself)."""
    os.makedirs(folder, exist_ok=True)
    header = os.path.join(folder, "common.h")
    with open(header, "w") as f:
        f.write("".join(f"#include <{name}>\n" for name in names))
    done = subprocess.run(["g++", *flags, "-x", "c++-header", header, "-o", header + ".gch"],
                          capture_output=True, text=True)
    return header if done.returncode == 0 else None


def tree_key(top, build):
    digest = hashlib.sha256()
    version = subprocess.run(["g++", "--version"], capture_output=True, text=True).stdout
    digest.update(version.encode())
    with open(__file__, "rb") as f:
        digest.update(f.read())
    roots = [os.path.join(top, d) for d in ("src", "tests", "tools")]
    roots.append(os.path.join(build, "generated"))
    for root in roots:
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".inc", ".cpp", ".in")):
                    continue
                path = os.path.join(folder, name)
                digest.update(path.encode())
                with open(path, "rb") as f:
                    digest.update(f.read())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("--with-tests", action="store_true")
    args = parser.parse_args()
    top = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.realpath(args.build)

    key = tree_key(top, build) + ("+tests" if args.with_tests else "") if args.stamp else None
    if args.stamp and os.path.exists(args.stamp):
        with open(args.stamp) as f:
            if f.read().strip() == key:
                print("g++: nothing changed since the last clean pass")
                return 0

    folders = ("src", "tools", "tests") if args.with_tests else ("src", "tools")
    picked = build_sources.our_sources(build, top, folders)
    if not picked:
        print("g++: the build lists no sources of ours: configure it first", file=sys.stderr)
        return 2

    commands = {path: gcc_command(entry) for path, entry in picked.items()}
    groups = {}
    tests = os.path.join(top, "tests") + os.sep
    for path, entry in picked.items():
        flags = flag_set(commands[path], entry["file"])
        groups.setdefault((path.startswith(tests), tuple(flags)), []).append(path)
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        folders = [os.path.join(build, "gcc-pch", str(n)) for n in range(len(groups))]
        headers = list(pool.map(precompile, folders, [list(flags) for _, flags in groups],
                                [TEST_HEADERS if test else COMMON_HEADERS for test, _ in groups]))
    for header, paths in zip(headers, groups.values()):
        if header:
            for path in paths:
                commands[path][1:1] = ["-include", header]

    def run(item):
        path, entry = item
        done = subprocess.run(commands[path], cwd=entry["directory"], capture_output=True,
                              text=True)
        return path, done.returncode, done.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for path, code, errors in pool.map(run, sorted(picked.items())):
            if code != 0:
                failed += 1
                sys.stderr.write(errors)
    if failed:
        print(f"g++: {failed} of {len(picked)} sources do not compile cleanly", file=sys.stderr)
        if args.stamp and os.path.exists(args.stamp):
            os.remove(args.stamp)
        return 1
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write(key + "\n")
    print(f"g++: every one of {len(picked)} sources compiles cleanly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
