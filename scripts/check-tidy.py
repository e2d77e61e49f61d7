#!/usr/bin/env python3
"""Runs clang-tidy, with the root's .clang-tidy, on the game's and the tools' sources.

  scripts/check-tidy.py --build DIR [--stamp STAMP] [FILE ...]

DIR is a configured build (its compile_commands.json gives each source its flags; the sanitised
test build is the one ./test.sh uses). Every finding is an error. With STAMP, a source is checked
again only when it, a header of ours that it includes (as the build's own dependency list has it),
.clang-tidy, clang-tidy or this script has changed since the last run in which it was clean; the
stamp keeps one line per clean source, so a run that stops half way keeps what it finished. FILEs
narrow the run to those sources.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys

import build_sources

TIDY = "clang-tidy"


def object_of(entry):
    words = build_sources.command_words(entry)
    for i, word in enumerate(words[:-1]):
        if word == "-o":
            return os.path.normpath(os.path.join(entry["directory"], words[i + 1]))
    return None


def our_includes(build, top):
    """The headers of ours that each object file of the build read, from ninja's deps log."""
    done = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    includes = {}
    current = None
    for line in done.stdout.splitlines():
        if line and not line.startswith(" "):
            target = line.split(":", 1)[0]
            current = includes.setdefault(os.path.normpath(os.path.join(build, target)), [])
        elif current is not None:
            path = os.path.realpath(os.path.join(build, line.strip()))
            if path.startswith(top + os.sep) and not path.endswith(".cpp"):
                current.append(path)
    return includes


def without_pch(words):
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-Xclang":
            skip = True
        elif word != "-Winvalid-pch":
            out.append(word)
    return out


def file_digest(path, cache):
    if path not in cache:
        digest = hashlib.sha256(path.encode())
        try:
            with open(path, "rb") as f:
                digest.update(f.read())
        except OSError:
            digest.update(b"missing")
        cache[path] = digest.hexdigest()
    return cache[path]


def source_keys(picked, build, top):
    """One key per source: what its findings depend on."""
    common = hashlib.sha256()
    common.update(subprocess.run([TIDY, "--version"], capture_output=True, text=True).stdout.encode())
    for path in (__file__, os.path.join(top, ".clang-tidy")):
        with open(path, "rb") as f:
            common.update(f.read())
    includes = our_includes(build, top)
    cache = {}
    keys = {}
    for path, entry in picked.items():
        digest = common.copy()
        digest.update(build_sources.command_words(entry).__repr__().encode())
        digest.update(file_digest(path, cache).encode())
        # Without a dependency list (a source the build has not compiled yet) every header of
        # ours counts.
        headers = includes.get(object_of(entry) or "")
        if headers is None:
            headers = [os.path.join(folder, name)
                       for root in ("src", "tools")
                       for folder, _, files in os.walk(os.path.join(top, root))
                       for name in files if not name.endswith(".cpp")]
        for header in sorted(set(headers)):
            digest.update(file_digest(header, cache).encode())
        keys[path] = digest.hexdigest()
    return keys


def read_stamp(stamp):
    clean = {}
    if stamp and os.path.exists(stamp):
        with open(stamp) as f:
            for line in f:
                key, _, path = line.rstrip("\n").partition(" ")
                if path:
                    clean[path] = key
    return clean


def write_stamp(stamp, clean):
    temporary = stamp + ".new"
    with open(temporary, "w") as f:
        for path in sorted(clean):
            f.write(f"{clean[path]} {path}\n")
    os.replace(temporary, stamp)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    top = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.realpath(args.build)

    picked = build_sources.our_sources(build, top, ("src", "tools"))
    if args.files:
        wanted = {os.path.realpath(f) for f in args.files}
        unknown = wanted - picked.keys()
        if unknown:
            print(f"clang-tidy: the build does not compile {', '.join(sorted(unknown))}",
                  file=sys.stderr)
            return 2
        picked = {path: picked[path] for path in wanted}
    if not picked:
        print("clang-tidy: the build lists no sources of ours: configure it first", file=sys.stderr)
        return 2

    keys = source_keys(picked, build, top)
    clean = read_stamp(args.stamp)
    # A stamp line of a source that is gone or no longer compiled is dropped.
    clean = {path: key for path, key in clean.items() if os.path.exists(path)}
    todo = sorted(path for path in picked if clean.get(path) != keys[path])
    if not todo:
        print(f"clang-tidy: none of {len(picked)} sources changed since it was last clean")
        return 0

    # clang-tidy checks a file once for each command the database has for it, and the game's
    # sources are compiled twice (sanitised and plain): it reads a database of one command each,
    # without the precompiled headers, which make it slower and would hide a missing include.
    database = os.path.join(build, "tidy")
    os.makedirs(database, exist_ok=True)
    with open(os.path.join(database, "compile_commands.json"), "w") as f:
        json.dump([{"directory": picked[path]["directory"], "file": path,
                    "arguments": without_pch(build_sources.command_words(picked[path]))}
                   for path in todo], f, indent=1)

    def run(path):
        entry = picked[path]
        done = subprocess.run([TIDY, "--quiet", "-p", database, path], cwd=entry["directory"],
                              capture_output=True, text=True)
        # clang-tidy counts the warnings it hid in system headers on stderr: not findings.
        noise = re.compile(r"^(\d+ warnings? (and \d+ errors? )?generated\.|Suppressed \d+ warnings"
                           r".*|Use -header-filter=.*|\d+ warnings? treated as errors?)$")
        errors = "\n".join(line for line in done.stderr.splitlines() if not noise.match(line))
        return path, done.returncode, done.stdout + (errors + "\n" if errors.strip() else "")

    failed = []
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for path, code, output in pool.map(run, todo):
            if code == 0:
                clean[path] = keys[path]
            else:
                failed.append(path)
                clean.pop(path, None)
                sys.stderr.write(output)
            if args.stamp:
                write_stamp(args.stamp, clean)
    if failed:
        print(f"clang-tidy: {len(failed)} of {len(todo)} sources checked have findings: "
              f"{', '.join(os.path.relpath(p, top) for p in failed)}", file=sys.stderr)
        return 1
    print(f"clang-tidy: {len(todo)} sources checked, no findings"
          f" ({len(picked) - len(todo)} unchanged)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
