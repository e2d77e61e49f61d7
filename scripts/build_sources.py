"""The C++ sources of ours that a build compiles, read from its compile_commands.json.

Shared by the checks that compile the sources once more (scripts/check-gcc.py, check-tidy.py).
"""

import json
import os
import shlex


def command_words(entry):
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def our_sources(build, top, folders):
    """Maps each .cpp of ours under the given folders to one compile command for it.

    A source compiled by two targets (the game's sanitised and plain builds) is listed once; the
    build's generated sources are data, and C files are no C++.
    """
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    build = os.path.realpath(build)
    picked = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        inside = any(path.startswith(os.path.join(top, d) + os.sep) for d in folders)
        generated = path.startswith(build + os.sep)
        if inside and not generated and path.endswith(".cpp") and path not in picked:
            picked[path] = entry
    return picked
