#!/usr/bin/env python3
"""The layer check; scripts/check-layers.sh starts it and says what it checks."""

import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# The order, from the bottom; main.cpp stands on top of everything.
RANKS = {
    "platform": 0,
    "base": 1,
    "store": 2,
    "i18n": 2,
    "assets": 2,
    "display": 2,
    "game": 3,
    "ui": 4,
    "core": 5,
    "main.cpp": 6,
}
LEAF_RANK = 2

# The platform is seen above it only through its role headers (types.h holds the plain types they
# share; platform.h is every role at once; memory.h is the pages a large buffer is mapped to), and
# each layer sees only the roles it takes, whichever header it reaches them through.
ROLES = {
    "base": "types files",
    "store": "types files",
    "i18n": "types files host pictures text",
    "assets": "types files pictures sounds memory",
    # display and game see Files through the log, the settings and the sound loader they include.
    "display": "types files video",
    "game": "types files host pictures sounds",
    "ui": "types files host video pictures sounds input text desktop platform",
    "core": "types files host video pictures sounds input text desktop platform",
}
ROLE_CLASSES = ["files", "host", "video", "pictures", "sounds", "input", "text", "desktop"]
MAX_OPERATIONS = 25

# What game code may take from outside our own tree: the C++ standard library, named one header at
# a time. Left out on purpose: the system's own headers (<unistd.h>, <sys/...>, <malloc.h>, ...)
# and the C library's <name.h> spellings, which are the platform's business, and the standard
# headers that reach outside the process on their own (<filesystem>, <fstream>, <thread>,
# <csignal>): files, threads and signals go through the platform, so the fake can stand in.
STANDARD_HEADERS = set(
    """
    algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
    condition_variable coroutine deque exception execution format forward_list functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
    stop_token streambuf string string_view syncstream system_error tuple type_traits typeindex
    typeinfo unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath cstdarg cstddef cstdint
    cstdio cstdlib cstring ctime cuchar cwchar cwctype
    """.split()
)

OUTSIDE_LIBRARY = re.compile(
    r"/(SDL2?|vorbis|ogg|cairo|GL|GLES[0-9]*|EGL|KHR|X11|gtk-[0-9.]+|gdk|gdk-pixbuf-[0-9.]+"
    r"|pango-[0-9.]+|libpng[0-9]*|freetype2?|unicode|systemd)/"
    r"|/(archive|archive_entry|png|pngconf|zlib|cairo|ft2build)\.h$"
)
LIBRARIES = "sdl2 SDL2_image SDL2_mixer SDL2_ttf libarchive vorbisfile cairo gl x11 icu-uc libsystemd".split()


# ---- Reading the directives ------------------------------------------------------------------
#
# Every #include line counts, whatever #if it stands under: both builds define NDEBUG, the
# sanitised one alone defines __SANITIZE_ADDRESS__, and a check that follows one configuration's
# preprocessor cannot see the other branches. So the check reads the directives itself, as the
# compiler's first phases do: lines joined at a backslash, comments gone (between # and the
# directive's name too), strings and character literals skipped, %: read as #.

SPACE = re.compile(r"(?:[ \t\f\v]+|/\*.*?(?:\*/|\Z)|//[^\n]*)*", re.DOTALL)
COMMENT = re.compile(r"/\*.*?(?:\*/|\Z)|//[^\n]*", re.DOTALL)
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
TOKEN = re.compile(
    r"""
      (?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\()
    | (?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"?
    | (?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'?
    | \.?[0-9](?:'[0-9A-Za-z_]|[eEpP][+-]|[0-9A-Za-z_.])*
    | [A-Za-z_][A-Za-z0-9_]*
    | (?P<newline>\n)
    | .
    """,
    re.VERBOSE | re.DOTALL,
)
INCLUDES = ("include", "include_next", "import")


def splice(text):
    """Joins lines that end in a backslash; the newlines taken out follow the joined line, so that
    line numbers stay those of the file."""
    out = []
    pending = 0
    for line in text.split("\n"):
        if line.endswith("\\"):
            out.append(line[:-1])
            pending += 1
        else:
            out.append(line + "\n" * (pending + 1))
            pending = 0
    return "".join(out)


def end_of_line(text, pos):
    """Where the next line starts: comments and raw strings may run over several lines."""
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if m.group("raw") is not None:
            close = text.find(")" + m.group("delim") + '"', m.end())
            pos = len(text) if close < 0 else close + len(m.group("delim")) + 2
            continue
        pos = m.end()
        if m.group("newline") is not None:
            break
    return pos


def includes_of(text):
    """Every include of one file's text: (line, form, name), the form being '"', '<' or 'macro'
    (a name that only a macro's value gives)."""
    text = splice(text)
    found = []
    pos, line, counted = 0, 1, 0
    while pos < len(text):
        p = SPACE.match(text, pos).end()
        line += text.count("\n", counted, p)
        counted = p
        m = WORD.match(text, p)
        module = False
        if text.startswith("#", p) or text.startswith("%:", p):
            p = SPACE.match(text, p + (1 if text[p] == "#" else 2)).end()
            m = WORD.match(text, p)
        elif m and m.group() == "export":
            m = WORD.match(text, SPACE.match(text, m.end()).end())
            module = True
        elif m:
            module = True
        if m and m.group() in INCLUDES and not (module and m.group() != "import"):
            p = SPACE.match(text, m.end()).end()
            close = {'"': '"', "<": ">"}.get(text[p : p + 1])
            end = text.find(close, p + 1) if close else -1
            if end > p and "\n" not in text[p:end]:
                found.append((line, text[p], text[p + 1 : end]))
            elif not module:
                rest = COMMENT.sub(" ", text[p : (text.find("\n", p) + 1 or len(text))]).strip()
                found.append((line, "macro", rest or "(nothing)"))
        pos = end_of_line(text, p)
    return found


# ---- Where a name leads ------------------------------------------------------------------------


def run(command):
    return subprocess.run(command, capture_output=True, text=True, check=False)


def compiler_dirs(cxx):
    """The folders the compiler itself searches for <...>, in its order."""
    out = run([cxx, "-std=c++20", "-x", "c++", "-E", "-v", "-o", "/dev/null", "/dev/null"]).stderr
    dirs, inside = [], False
    for line in out.splitlines():
        if line.startswith("#include <...> search starts here"):
            inside = True
        elif line.startswith("End of search list"):
            inside = False
        elif inside:
            dirs.append(os.path.realpath(line.strip().split(" (")[0]))
    return dirs


def include_flags(arguments):
    """The quote and angle search folders of one compile command, in order."""
    quote, angle, system = [], [], []
    i = 0
    while i < len(arguments):
        arg = arguments[i]
        for flag, into in (
            ("-iquote", quote),
            ("-I", angle),
            ("-isystem", system),
            ("-idirafter", system),
        ):
            if arg == flag and i + 1 < len(arguments):
                into.append(arguments[i + 1])
                i += 1
                break
            if arg.startswith(flag) and len(arg) > len(flag):
                into.append(arg[len(flag) :])
                break
        i += 1
    return quote, angle + system


SEARCH_FLAG = re.compile(
    r"""(?:^|\s)(-iquote|-I|-isystem|-idirafter)\s*("(?:[^"\\]|\\.)*"|'[^']*'|\S+)"""
)


def command_words(command):
    """The search flags of a command line, each as its flag and its folder: the rest of a long
    command is never split."""
    words = []
    for flag, value in SEARCH_FLAG.findall(command):
        words += [flag, shlex.split(value)[0] if value[:1] in "\"'" else value]
    return words


def build_dirs(build, root):
    """The search folders a build compiles src/ with, from its compile_commands.json. Folders of
    the source tree it was configured from are taken from the tree checked here instead (a copy
    of the tree with a planted include is checked with its build's folders)."""
    source = None
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    source = os.path.realpath(line.split("=", 1)[1].strip())
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            commands = json.load(f)
    except OSError as error:
        sys.exit(f"layers: {build} is no configured build: {error}")
    if source is None:
        sys.exit(f"layers: {build}/CMakeCache.txt names no source folder")

    build = os.path.realpath(build)

    def rebased(path, directory):
        path = os.path.realpath(os.path.join(directory, path))
        if path == build or path.startswith(build + "/"):
            return path
        if path == source or path.startswith(source + "/"):
            return os.path.join(root, os.path.relpath(path, source))
        return path

    quote, angle = [], []
    for entry in commands:
        file = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not file.startswith(os.path.join(source, "src") + "/"):
            continue
        if "arguments" in entry:
            q, a = include_flags(entry["arguments"])
        else:
            q, a = include_flags(command_words(entry["command"]))
        quote += [d for d in (rebased(d, entry["directory"]) for d in q) if d not in quote]
        angle += [d for d in (rebased(d, entry["directory"]) for d in a) if d not in angle]
    if not angle:
        sys.exit(f"layers: {build}/compile_commands.json compiles nothing of src/")
    # Our own headers can also stand in the build's folders (the generated install_paths.h).
    own = [d for d in angle if d == build or d.startswith(build + "/")]
    return quote, angle, own


def fallback_dirs(root, work):
    """Without a build: src/, the one generated header as the build writes it, and the outside
    libraries' own folders (each on its own: one that is missing leaves the others in)."""
    gen = os.path.join(work, "gen")
    os.makedirs(os.path.join(gen, "core"))
    with open(os.path.join(root, "src/core/install_paths.h.in"), encoding="utf-8") as f:
        template = f.read()
    with open(os.path.join(gen, "core/install_paths.h"), "w", encoding="utf-8") as f:
        f.write(template)
    return [], [os.path.join(root, "src"), gen], [gen]


def library_dirs():
    """The outside libraries' own include folders, the ones the game does not use too, so that a
    planted header of theirs is seen for what it is. Asked for all at once, and when one is not
    installed, each on its own, so that it leaves the others' folders in."""
    every = run(["pkg-config", "--cflags"] + LIBRARIES)
    answers = [every]
    if every.returncode != 0:
        answers = [run(["pkg-config", "--cflags", lib]) for lib in LIBRARIES]
    dirs = []
    for answer in answers:
        if answer.returncode == 0:
            dirs += [d for d in include_flags(shlex.split(answer.stdout))[1] if d not in dirs]
    return dirs


class Tree:
    def __init__(self, root, quote, angle, system, generated):
        self.root = root
        self.src = os.path.join(root, "src")
        self.quote, self.angle, self.system = quote, angle, system
        self.own = [self.src] + generated
        self.texts = {}

    def resolve(self, includer, form, name):
        """The file an include leads to, as the compiler would find it, or None; and whether it was
        found in one of the compiler's own folders."""
        dirs = []
        if form == '"':
            dirs = [os.path.dirname(includer)] + self.quote
        for d in dirs + self.angle:
            path = os.path.join(d, name)
            if os.path.isfile(path):
                return os.path.realpath(path), False
        for d in self.system:
            path = os.path.join(d, name)
            if os.path.isfile(path):
                return os.path.realpath(path), True
        return None, False

    def own_name(self, path):
        """A path's name inside our own tree (ui/game.h, main.cpp), or None for an outside file."""
        for d in self.own:
            if path.startswith(d + "/"):
                return os.path.relpath(path, d)
        return None

    def includes(self, path):
        if path not in self.texts:
            with open(path, encoding="utf-8", errors="replace") as f:
                self.texts[path] = includes_of(f.read())
        return self.texts[path]


def layer_of(name):
    return name.split("/", 1)[0]


def takes_role(layer, header):
    role = header[len("platform/") :]
    role = role[: -len(".h")] if role.endswith(".h") else role
    return role in ROLES.get(layer, "").split()


def fault(layer, target, header, std):
    """Why a file of `layer` may not include what `target`/`header` names (None when it may):
    target is our own name of the file, or None for one outside our tree; header is as written."""
    outside_ok = layer in ("platform", "main.cpp")
    if target is None:
        if outside_ok:
            return None
        if std and header in STANDARD_HEADERS:
            return None
        return "system"
    to = layer_of(target)
    if to not in RANKS:
        return f"folder '{to}' has no place in the layer order"
    if RANKS[to] > RANKS[layer]:
        return f"{to} is a layer above {layer}"
    if RANKS[to] == LEAF_RANK and RANKS[layer] == LEAF_RANK and to != layer:
        return f"the leaves {layer} and {to} know nothing of each other"
    if to == "platform" and not outside_ok and not takes_role(layer, target):
        return f"{layer} takes only these roles of the platform: {ROLES.get(layer, '')}"
    return None


OUTSIDE_LIBRARY_HEADER = "only src/platform/ and main.cpp use outside libraries"
SYSTEM_HEADER = (
    "not one of the C++ standard library's headers that scripts/check-layers.py allows: only"
    " src/platform/ and main.cpp use the system's own headers"
)


def check_file(tree, path, problems, queue):
    """Judges one file of ours by its own folder, with everything it reaches through our own
    headers at any depth."""
    name = tree.own_name(path)
    shown = os.path.relpath(path, tree.root)
    layer = layer_of(name)
    if layer not in RANKS:
        problems.append(f"{shown}: folder '{layer}' has no place in the layer order")
        return
    seen = {path}
    told = set()
    # (file, route of our own headers from the judged file to it)
    waiting = [(path, [])]
    while waiting:
        current, route = waiting.pop(0)
        for line, form, header in tree.includes(current):
            where = f"{shown}:{line}" if not route else shown
            via = f" through {' and '.join(route)}" if route else ""
            verb = "includes" if not route else "reaches"
            if form == "macro":
                if not route:
                    problems.append(
                        f"{where} includes {header}: a header named by a macro cannot be followed;"
                        " write its name"
                    )
                continue
            target_path, std = tree.resolve(current, form, header)
            if target_path is None:
                if not route:
                    written = f'"{header}"' if form == '"' else f"<{header}>"
                    problems.append(f"{where} includes {written}: in none of the folders searched")
                continue
            target = tree.own_name(target_path)
            if target is None and target_path.startswith(tree.root + "/"):
                outside = os.path.relpath(target_path, tree.root)
                problems.append(f"{where} {verb} {outside}{via}: the game's sources are src/ alone")
                continue
            why = fault(layer, target, header, std)
            # What a header on the way may not reach itself is its fault, told once, there; and a
            # header reached by several ways is told of by the first.
            if why and route:
                on_the_way = any(fault(layer_of(r), target, header, std) for r in route)
                if target_path in told or on_the_way:
                    why = None
                told.add(target_path)
            if why == "system":
                library = OUTSIDE_LIBRARY.search(target_path)
                shown_header = target_path if library else f"<{header}>"
                problems.append(
                    f"{where} {verb} {shown_header}{via}: "
                    + (OUTSIDE_LIBRARY_HEADER if library else SYSTEM_HEADER)
                )
            elif why:
                problems.append(f"{where} {verb} {target}{via}: {why}")
            if target is not None:
                queue.append(target_path)
                if target_path not in seen:
                    seen.add(target_path)
                    waiting.append((target_path, route + [target]))


def count_operations(tree, problems):
    """A role stays small enough to fake and to read."""
    for role in ROLE_CLASSES:
        cls = role[0].upper() + role[1:]
        inside, n = False, 0
        with open(os.path.join(tree.src, "platform", role + ".h"), encoding="utf-8") as f:
            for line in f:
                if re.match(rf"^class {cls}( |$)", line):
                    inside = True
                elif inside and re.match(r"^\s*(\[\[nodiscard\]\]\s*)?virtual [^~]", line):
                    n += 1
                elif inside and line.startswith("};"):
                    inside = False
        if n > MAX_OPERATIONS:
            problems.append(
                f"src/platform/{role}.h: {cls} declares {n} operations;"
                f" a role has at most {MAX_OPERATIONS}"
            )


def main(argv):
    stamp, builds, files = None, [], []
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--stamp" and args:
            stamp = os.path.abspath(args.pop(0))
        elif arg == "--build" and args:
            builds.append(os.path.abspath(args.pop(0)))
        else:
            files.append(arg)
    script_dir = os.path.dirname(os.path.realpath(__file__))
    root = os.path.dirname(script_dir)
    os.chdir(root)
    cxx = os.environ.get("CXX") or (shutil.which("clang++") and "clang++") or "c++"

    with tempfile.TemporaryDirectory() as work:
        system = compiler_dirs(cxx)
        quote, angle, generated = [], [], []
        if builds:
            for build in builds:
                q, a, g = build_dirs(build, root)
                quote += [d for d in q if d not in quote]
                angle += [d for d in a if d not in angle]
                generated += [d for d in g if d not in generated]
        else:
            quote, angle, generated = fallback_dirs(root, work)
        angle += [d for d in library_dirs() if d not in angle]
        # A build's -isystem folders of the compiler's own come again in its list: keep them there.
        angle = [d for d in angle if os.path.realpath(d) not in system]
        tree = Tree(root, quote, angle, system, generated)

        if not files:
            files = sorted(
                os.path.join(d, f)
                for d, _, names in os.walk("src")
                for f in names
                if f.endswith((".h", ".cpp"))
            )

        key = None
        if stamp:
            digest = hashlib.sha256()
            for script in ("check-layers.py", "check-layers.sh"):
                with open(os.path.join(script_dir, script), "rb") as f:
                    digest.update(f.read())
            digest.update(run([cxx, "--version"]).stdout.encode())
            digest.update(repr((quote, angle, system, files)).encode())
            # Anything our files reach counts, whatever its name: every file of src/ and of the
            # builds' generated folders.
            for d in tree.own:
                for base, _, names in sorted(os.walk(d)):
                    for f in sorted(names):
                        digest.update(os.path.join(base, f).encode())
                        with open(os.path.join(base, f), "rb") as data:
                            digest.update(data.read())
            key = digest.hexdigest()
            try:
                with open(stamp, encoding="utf-8") as f:
                    if f.read().strip() == key:
                        print(
                            "layers: every include points down"
                            " (nothing changed since the last check)"
                        )
                        return 0
            except OSError:
                pass

        problems = []
        queue = [os.path.realpath(f) for f in files]
        judged = set()
        while queue:
            path = queue.pop(0)
            if path in judged:
                continue
            judged.add(path)
            if tree.own_name(path) is None:
                problems.append(f"{path}: not a file of src/")
                continue
            check_file(tree, path, problems, queue)
        count_operations(tree, problems)

    if problems:
        for problem in dict.fromkeys(problems):
            print(problem, file=sys.stderr)
        if stamp and os.path.exists(stamp):
            os.remove(stamp)
        return 1
    print(f"layers: every include points down ({len(judged)} files)")
    if stamp:
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(key + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
