#!/usr/bin/env bash
# Bad input, checked in a table: the real game run through damaged data packs, hostile language
# packs, odd settings and progress files, odd homes, a planted log link, a hang-up and kills in
# the middle of saving. Every case gets a game folder and a home of its own and checks the
# outcome (the designed fallback or message box, the exit status) and the files afterwards. The
# table of outcomes is printed at the end.
#
# The cases fall into parts that ctest runs as tests of their own, side by side (one X server,
# game folder and home each): `test_bad_input.sh PART` runs one part, no argument all of them.
set -euo pipefail
XVFB_PARTS="pack-cuts pack-flips languages user-files homes saving kills"
source "$TILVORA_TEST_LIB"
take_part "${1:-}"

# in_part NAME: the cases of part NAME run in this run.
in_part() { [[ -z "$PART" || "$PART" == "$1" ]]; }

# A small screen and the software renderer keep every run short; a run ends by itself after a
# few frames.
start_xvfb 800x600
make_game_dir
export TILVORA_RENDERER=software
PRISTINE="$GAME_DIR"
FRAMES=3
GAME_NAME=$(basename "$GAME_BIN")
chmod 755 "$TEST_TMP"  # the cases of an ordinary user run as nobody below it

python3 - "$TEST_TMP/damage.py" <<'EOF'
import sys
open(sys.argv[1], "w").write(r'''
"""Damaged copies of the game's packs, and ZIP archives written by hand."""
import random, struct, sys, zipfile, zlib

def pack_entries(data):
    """(header offset, name, data offset, stored size) of every entry of a "1zlp" pack."""
    assert data[:4] == b"1zlp"
    out, at = [], 4
    while at + 24 <= len(data):
        stored = struct.unpack_from("<Q", data, at + 8)[0]
        length = struct.unpack_from("<h", data, at + 16)[0]
        out.append((at, data[at + 24:at + 24 + length].decode(), at + 24 + length, stored))
        at += 24 + length + stored
    return out

def pack_points(data):
    """Named offsets: where to cut the pack and which bytes to flip."""
    e = pack_entries(data)
    by = {name: (h, d, s) for h, name, d, s in e}
    ogg = next(x for x in e if x[1].endswith(".ogg") and data[x[2]:x[2] + 4] == b"1zlb")
    return {
        "cut-in-signature": 2, "cut-after-signature": 4, "cut-in-first-header": 4 + 10,
        "cut-in-first-data": e[0][2] + e[0][3] // 2, "cut-at-an-entry": e[len(e) // 2][0],
        "cut-in-last-header": e[-1][0] + 20, "cut-last-byte": len(data) - 1,
        "flip-signature": 0, "flip-font-size": e[-1][0] + 7,
        "flip-a-name": by["back.png"][0] + 24 + 1, "flip-png-header": by["back.png"][1] + 16,
        "flip-ogg-stream": ogg[2] + 1, "flip-unused-picture": by["bgs_16x9.png"][1] + 5000,
    }

def local(name, crc, stored, size, method=0):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0x21, crc, stored, size,
                       len(name), 0) + name

def central(name, crc, stored, size, offset, method=0, attr=0, system=0):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, system << 8 | 20, 20, 0, method, 0,
                       0x21, crc, stored, size, len(name), 0, 0, 0, 0, attr, offset) + name

def write_zip(path, items):
    """items: (name, bytes) or (name, bytes, options); options: sparse=N zeros stored, method=8
    (deflated) with size=N declared, attr and system for a symbolic link."""
    with open(path, "wb") as f:
        directory = []
        for item in items:
            name, data, opt = item[0].encode(), item[1], (item[2] if len(item) > 2 else {})
            at = f.tell()
            if "sparse" in opt:
                n, crc, block = opt["sparse"], 0, bytes(1 << 20)
                for _ in range(n >> 20):
                    crc = zlib.crc32(block, crc)
                f.write(local(name, crc, n, n))
                f.seek(n, 1)
                directory.append(central(name, crc, n, n, at))
                continue
            method, size, crc = opt.get("method", 0), opt.get("size", len(data)), zlib.crc32(data)
            if method == 8:
                c = zlib.compressobj(9, zlib.DEFLATED, -15)
                data = c.compress(data) + c.flush()
            f.write(local(name, crc, len(data), size, method) + data)
            directory.append(central(name, crc, len(data), size, at, method,
                                     opt.get("attr", 0), opt.get("system", 0)))
        start = f.tell()
        for d in directory:
            f.write(d)
        end = f.tell()
        f.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(directory) & 0xFFFF,
                            len(directory) & 0xFFFF, end - start, start, 0))

def real_languages(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, z.read(i)) for i in z.infolist()]

def language(name):
    return ("\ufeff[LANGUAGE FILE]\ntLangFileNAME = %s\n" % name).encode()

cmd, args = sys.argv[1], sys.argv[2:]
if cmd == "points":
    for k, v in pack_points(open(args[0], "rb").read()).items():
        print(k, v)
elif cmd == "cut":
    open(args[1], "wb").write(open(args[0], "rb").read()[:int(args[2])])
elif cmd == "flip":
    data = bytearray(open(args[0], "rb").read())
    data[int(args[2])] ^= 1 << int(args[3])
    open(args[1], "wb").write(data)
elif cmd == "huge-entry":  # a stored entry of 600 MB of zeros (sparse on disk) before the languages
    write_zip(args[1], [("aa_AA.language", b"", {"sparse": 600 << 20})] + real_languages(args[0]))
elif cmd == "hostile":
    noise = random.Random(7).randbytes(4096)
    write_zip(args[1], real_languages(args[0]) + [
        ("../escape.language", language("Escape")),
        ("/absolute.language", language("Absolute")),
        ("sub/folder.language", language("Folder")),
        ("link.language", b"/etc/passwd", {"attr": 0o120777 << 16, "system": 3}),
        ("x" * 300 + ".language", language("Long")),
        ("bomb.language", bytes(64 << 20), {"method": 8}),
        ("liar.language", bytes(8 << 20), {"method": 8, "size": 100}),
        ("noise.language", noise),
        ("en_GB.language", language("Second English")),
        ("en_GB.flag", bytes(1 << 20)),
    ])
elif cmd == "many":  # English, then 9999 more languages
    items = [i for i in real_languages(args[0]) if i[0] == "en_GB.language"]
    items += [("l%d.language" % i, language("Language %d" % i)) for i in range(1, 10000)]
    write_zip(args[1], items)
elif cmd == "directory":  # only a directory of two million one-letter entries
    entry = central(b"a", 0, 0, 0, 0)
    with open(args[0], "wb") as f:
        f.write(entry * 2000000)
        f.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, len(entry) * 2000000,
                            0, 0))
''')
EOF
damage() { python3 "$TEST_TMP/damage.py" "$@"; }

# --- running one case ---

CASES=0
RESULTS=()
FAILED=0

# new_case: a game folder of links to the game and its packs, and an empty home.
new_case() {
  CASES=$((CASES + 1))
  CASE_DIR="$TEST_TMP/case$CASES"
  CASE_GAME="$CASE_DIR/game"
  CASE_HOME="$CASE_DIR/home"
  USERDIR="$CASE_HOME/.brackwyn game studio/Tilvora"
  mkdir -p "$CASE_GAME" "$CASE_HOME" "$CASE_DIR/runtime"
  chmod 700 "$CASE_DIR/runtime"
  ln "$PRISTINE/$GAME_NAME" "$PRISTINE/Tilvora.data" "$PRISTINE/Tilvora.languages" "$CASE_GAME/"
  AS_NOBODY=""
  CASE_UMASK=022
  CASE_LIMITS=()  # a prlimit command the game runs under, such as (prlimit --fsize=1024)
  NOTES=()
}

# as_nobody: the case runs as an ordinary user, for whom permission bits hold: as nobody when the
# tests run as root, else as the user running them.
as_nobody() {
  ((EUID == 0)) || return 0
  AS_NOBODY=1
  # Not the links to the game's files: they share the pristine copies' owner.
  chown -R nobody: "$CASE_HOME" "$CASE_DIR/runtime"
  chown nobody: "$CASE_GAME"
}

# The outcome of the last run: STATUS (exit status or "timeout"), BOX (the message box's title
# or "none"), PEAK (the most memory the game held, in KiB).
play() {
  local -a runner=(env "HOME=$CASE_HOME" "XDG_RUNTIME_DIR=$CASE_DIR/runtime"
    "TILVORA_QUIT_AFTER_FRAMES=$FRAMES" "${CASE_LIMITS[@]}")
  [[ -n "$AS_NOBODY" ]] && runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${runner[@]}")
  pushd "$CASE_GAME" >/dev/null
  umask "$CASE_UMASK"
  start_program "${runner[@]}" "./$GAME_NAME" "$@"
  umask 022
  popd >/dev/null
  watch_game 90
}

# The end and the memory are looked at every 0.05 s, without starting a process; a message box,
# which takes a few, as often in the first second and every 0.2 s after.
watch_game() {
  local start=$SECONDS deadline=$((SECONDS + $1)) id kb key value looks=0
  BOX=none
  PEAK=0
  while [[ ! -s "$TEST_TMP/game.status" ]]; do
    if ((SECONDS >= deadline)); then
      kill -KILL "$GAME_PID" 2>/dev/null || true
      STATUS=timeout
      return 0
    fi
    kb=""
    { while read -r key value _; do
      if [[ "$key" == VmHWM: ]]; then
        kb=$value
        break
      fi
    done <"/proc/$GAME_PID/status"; } 2>/dev/null || true
    if [[ -n "$kb" ]] && ((kb > PEAK)); then PEAK=$kb; fi
    if [[ "$BOX" == none ]] && ((SECONDS - start < 1 || looks % 4 == 0)) &&
      id=$(find_message_box 2>/dev/null); then
      BOX=$(window_title "$id")
      dismiss_message_box "$id" 2>/dev/null || true
    fi
    looks=$((looks + 1))
    sleep 0.05
  done
  STATUS=$(cat "$TEST_TMP/game.status")
}

# expect DESCRIPTION COMMAND...: one check of the current case.
expect() {
  local what=$1
  shift
  if ! "$@" >/dev/null 2>&1; then NOTES+=("NOT: $what"); fi
}

# done_case NAME: records the case's outcome line.
done_case() {
  local box="no box"
  [[ "$BOX" != none ]] && box="box \"$BOX\""
  local line
  line=$(printf '%-34s exit %-7s %-22s' "$1" "$STATUS" "$box")
  if ((${#NOTES[@]})); then
    FAILED=$((FAILED + 1))
    RESULTS+=("FAIL $line ${NOTES[*]}")
  else
    RESULTS+=("ok   $line ${2:-}")
  fi
}

# The case's log: the newest under its home.
log_of_case() { game_log "$CASE_HOME"; }
log_has() { _newest_log "$CASE_HOME" && [[ -n "$REPLY" ]] && grep -qxF -- "$1" "$REPLY"; }
same_file() { cmp -s "$1" "$2"; }
no_file() { [[ ! -e "$1" && ! -L "$1" ]]; }
status_is() { [[ "$STATUS" == "$1" ]]; }
no_box() { [[ "$BOX" == none ]]; }
error_box() { [[ "$BOX" == Tilvora::* ]]; }
mode_is() { [[ $(stat -c %a "$2") == "$1" ]]; }
listed_languages() {
  sed -n '/^\[AVAILABLE LANGUAGES\]$/,/^\[STARTING GAME\]$/p' "$(log_of_case)" |
    sed -n 's/^Language:\t\t//p'
}
settings_saved() { grep -q '^MusicVolume = ' "$USERDIR/Tilvora.prefs"; }
fatal_and_nothing_saved() {
  status_is 1 && error_box && no_file "$USERDIR/Tilvora.prefs" && no_file "$USERDIR/Tilvora.scores"
}
ran_and_saved() { status_is 0 && no_box && settings_saved && [[ -s "$USERDIR/Tilvora.scores" ]]; }
report_or_normal_run() { fatal_and_nothing_saved || ran_and_saved; }
last_line_failed_asset() { tail -n 1 "$(log_of_case)" | grep -q '^Load asset (.*FAILED$'; }
octal() { printf '%o' $((8#$1)); }
put_user_file() {
  mkdir -p "$USERDIR"
  printf '%b' "$2" >"$USERDIR/$1"
}

# --- the data pack: cut at the header, the index and entry boundaries, and single bits flipped.
# Every damage the game meets is the asset report: its box, exit status 1, nothing saved. A flip
# in a picture this screen shape never loads changes nothing. ---

damage points "$PRISTINE/Tilvora.data" >"$TEST_TMP/points"
while read -r point offset; do
  part=pack-flips
  if [[ "$point" == cut-* ]]; then part=pack-cuts; fi
  in_part "$part" || continue
  new_case
  rm "$CASE_GAME/Tilvora.data"
  if [[ "$point" == cut-* ]]; then
    damage cut "$PRISTINE/Tilvora.data" "$CASE_GAME/Tilvora.data" "$offset"
  else
    damage flip "$PRISTINE/Tilvora.data" "$CASE_GAME/Tilvora.data" "$offset" 3
  fi
  play /LOG
  if [[ "$point" == flip-unused-picture ]]; then
    expect "the game runs and saves" ran_and_saved
  else
    expect "the asset report and nothing saved" fatal_and_nothing_saved
    expect "a FAILED asset line last" last_line_failed_asset
  fi
  done_case "pack $point @$offset"
done <"$TEST_TMP/points"

# Random flips: either the report or a normal run, never a crash, a hang or half a save.
size=$(stat -c %s "$PRISTINE/Tilvora.data")
for seed in 1 2; do
  in_part pack-flips || break
  new_case
  rm "$CASE_GAME/Tilvora.data"
  offset=$(((seed * 2654435761) % size))
  damage flip "$PRISTINE/Tilvora.data" "$CASE_GAME/Tilvora.data" "$offset" $((seed % 8))
  play
  expect "the report or a normal run" report_or_normal_run
  done_case "pack random flip @$offset"
done

# --- the language pack ---

english_listed() { listed_languages | grep -qx English; }
english_loaded() { log_has $'Load language (en_GB):\t\tOK'; }

if in_part languages; then
  new_case
  rm "$CASE_GAME/Tilvora.languages"
  damage huge-entry "$PRISTINE/Tilvora.languages" "$CASE_GAME/Tilvora.languages"
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "the languages listed" english_listed
  expect "English loaded" english_loaded
  expect "less than 600 MB held" test "$PEAK" -lt 614400
  done_case "languages: a 600 MB entry" "(peak $((PEAK / 1024)) MB)"

  new_case
  rm "$CASE_GAME/Tilvora.languages"
  damage hostile "$PRISTINE/Tilvora.languages" "$CASE_GAME/Tilvora.languages"
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "English loaded from the first en_GB entry" english_loaded
  expect "only the shipped languages and the nameless noise listed" \
    test "$(listed_languages | sort | tr '\n' '|')" == \
    "$(printf '%s\n' '' Deutsch English 'Español' 'Français' Italiano Nederlands \
      'Português (Brasil)' Svenska Polski 'Čeština' 'Türkçe' 'Română' Magyar Dansk \
      'Norsk bokmål' Suomi 'Português (Portugal)' 'Русский' 'Українська' 'Ελληνικά' '日本語' |
      sort | tr '\n' '|')"
  expect "nothing written beside the game" no_file "$CASE_DIR/escape.language"
  expect "nothing written at the root" no_file /absolute.language
  done_case "languages: hostile entries" "(peak $((PEAK / 1024)) MB)"

  new_case
  rm "$CASE_GAME/Tilvora.languages"
  damage many "$PRISTINE/Tilvora.languages" "$CASE_GAME/Tilvora.languages"
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "256 languages listed" test "$(listed_languages | wc -l)" -eq 256
  expect "the rest said to be left out" log_has $'Languages left out:\t\t9744'
  expect "English loaded" english_loaded
  done_case "languages: 10000 of them" "(peak $((PEAK / 1024)) MB)"

  new_case
  rm "$CASE_GAME/Tilvora.languages"
  damage directory "$CASE_GAME/Tilvora.languages"
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "no language listed" test -z "$(listed_languages)"
  expect "the load failed" log_has $'Load language (en_GB):\t\tFAILED'
  done_case "languages: 2 million entries" "(peak $((PEAK / 1024)) MB)"
fi

# --- settings and progress (both files damaged alike in one run) ---

good_prefs='[Settings]\nMusic = 0\nMusicVolume = 33\n'
good_scores='2\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n'
good() { if [[ $1 == Tilvora.prefs ]]; then printf "$good_prefs"; else printf "$good_scores"; fi; }
both=(Tilvora.prefs Tilvora.scores)
kept_with_log_line() {
  for f in "${both[@]}"; do
    log_has $'Not saved (file unreadable):\t\t'"$USERDIR/$f" || return 1
  done
}
read_and_saved_again() {
  grep -qx 'MusicVolume = 33' "$USERDIR/Tilvora.prefs" &&
    [[ "$(cat "$USERDIR/Tilvora.scores")" == "$(good Tilvora.scores)" ]]
}

if in_part user-files; then
  new_case
  put_user_file Tilvora.prefs "$good_prefs"
  head -c $((2 << 20)) /dev/zero | tr '\0' 'x' | fold -w 1000 | sed 's/^/; /' >>"$USERDIR/Tilvora.prefs"
  put_user_file Tilvora.scores "$good_scores"
  head -c $((1 << 20)) /dev/urandom >>"$USERDIR/Tilvora.scores"
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "what they held read and saved again" read_and_saved_again
  done_case "huge: 2 MiB comment, 1 MiB junk"

  new_case
  mkdir -p "$USERDIR"
  for f in "${both[@]}"; do head -c 5000 /dev/urandom >"$USERDIR/$f"; done
  play /LOG
  expect "the game runs and saves" ran_and_saved
  done_case "binary: 5000 random bytes"

  new_case
  mkdir -p "$USERDIR/Tilvora.prefs/inside"
  ln -s /dev/zero "$USERDIR/Tilvora.scores"
  play /LOG
  expect "the game runs" status_is 0
  expect "no box" no_box
  expect "the folder left alone" test -d "$USERDIR/Tilvora.prefs/inside"
  expect "the link left alone" test "$(readlink "$USERDIR/Tilvora.scores")" == /dev/zero
  expect "the log says so" kept_with_log_line
  done_case "a folder, a link to /dev/zero"

  new_case
  mkdir -p "$USERDIR"
  for f in "${both[@]}"; do
    good "$f" >"$CASE_DIR/$f.elsewhere"
    ln -s "$CASE_DIR/$f.elsewhere" "$USERDIR/$f"
  done
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "read through the links, saved as files" read_and_saved_again
  expect "the links replaced, not written through" test ! -L "$USERDIR/Tilvora.prefs" -a ! -L "$USERDIR/Tilvora.scores"
  expect "what they pointed at untouched" test "$(cat "$CASE_DIR/Tilvora.prefs.elsewhere")" == "$(good Tilvora.prefs)"
  done_case "a link to a good file"

  new_case
  for f in "${both[@]}"; do put_user_file "$f" "$(good "$f")"; done
  as_nobody
  chmod 000 "$USERDIR/Tilvora.prefs"
  chmod 444 "$USERDIR/Tilvora.scores"
  play /LOG
  expect "the game runs" status_is 0
  expect "no box" no_box
  expect "the settings keep mode 000" mode_is 0 "$USERDIR/Tilvora.prefs"
  expect "the progress keeps mode 444" mode_is 444 "$USERDIR/Tilvora.scores"
  chmod u+r "$USERDIR/Tilvora.prefs"
  for f in "${both[@]}"; do
    expect "$f untouched" test "$(cat "$USERDIR/$f")" == "$(good "$f")"
  done
  expect "the log says so of the unreadable one" \
    log_has $'Not saved (file unreadable):\t\t'"$USERDIR/Tilvora.prefs"
  done_case "modes 000 and 444 (ordinary user)"
fi

# --- homes ---

if in_part homes; then
  new_case
  printf 'a file\n' >"$CASE_DIR/home-file"
  CASE_HOME="$CASE_DIR/home-file"
  play /LOG
  expect "the game runs" status_is 0
  expect "the file untouched" test "$(cat "$CASE_DIR/home-file")" == "a file"
  expect "nothing made beside it" test "$(ls -A "$CASE_DIR" | tr '\n' ' ')" == "game home home-file runtime "
  expect "it says it saves nothing" grep -q 'saves nothing' "$TEST_TMP/game.out"
  done_case "HOME is a file"

  new_case
  CASE_HOME="$CASE_DIR/missing/deep/home"
  play /LOG
  expect "the game runs" status_is 0
  expect "no home made" no_file "$CASE_DIR/missing"
  expect "it says it saves nothing" grep -q 'saves nothing' "$TEST_TMP/game.out"
  done_case "HOME does not exist"

  # Only nobody has no home of its own to fall back on.
  if ((EUID == 0)); then
    new_case
    as_nobody
    CASE_HOME=""
    play /LOG
    expect "the game runs" status_is 0
    expect "nothing made in the working folder" test "$(ls -A "$CASE_GAME" | wc -l)" -eq 3
    expect "it says it saves nothing" grep -q 'saves nothing' "$TEST_TMP/game.out"
    done_case "HOME empty (as nobody, no home)"
  fi
fi

# --- a save folder that cannot be made: the game plays on, saves nothing and says so once on
# stderr, naming the folder and why ---

said_once() { [[ $(grep -c "nothing can be saved in $USERDIR/ " "$TEST_TMP/game.out") == 1 ]]; }
says_why() { grep -q "nothing can be saved in $USERDIR/ (.*$1.*)" "$TEST_TMP/game.out"; }

if in_part homes; then
  for plant in dangling-link link-loop studio-is-a-file game-is-a-file read-only-home; do
    new_case
    studio="$CASE_HOME/.brackwyn game studio"
    reason="File exists"
    case $plant in
      dangling-link) ln -s "$CASE_DIR/nowhere" "$studio" ;;
      link-loop) ln -s "$studio" "$studio" ;;
      studio-is-a-file) printf 'x' >"$studio" ;;
      game-is-a-file) mkdir "$studio" && printf 'x' >"$studio/Tilvora" ;;
      read-only-home)
        as_nobody
        chmod 555 "$CASE_HOME"
        reason="Permission denied"
        ;;
    esac
    play /LOG
    expect "the game runs" status_is 0
    expect "no box" no_box
    expect "it says so once, naming the folder" said_once
    expect "it says why" says_why "$reason"
    expect "nothing saved" test ! -e "$USERDIR/Tilvora.scores"
    done_case "folder: $plant"
  done
fi

# --- files the game writes: the log never follows or replaces a planted link but takes a free
# name; new files take the umask and replaced ones keep their mode; leftovers of killed saves and
# screenshots go at a later start, once no running copy can be writing them ---

if in_part saving; then
  new_case
  put_user_file Tilvora.prefs "$good_prefs"
  chmod 640 "$USERDIR/Tilvora.prefs"
  for name in .Tilvora.prefs.a1B2c3 .Tilvora.scores.ZZ9zz9 .Tilvora.prefs.a1B2c .Tilvora.prefs.notes \
    ".Tilvora 31-12-2026 17-06-52.bmp.Xy12Zw"; do
    printf 'half' >"$USERDIR/$name"
    touch -d '2 minutes ago' "$USERDIR/$name"
  done
  printf 'half' >"$USERDIR/.Tilvora.scores.fresh1"  # another copy may be writing it now
  printf 'precious\n' >"$CASE_DIR/victim"
  now=$(date +%s)
  for s in $(seq 0 60); do
    ln -s "$CASE_DIR/victim" "$USERDIR/Log $(date -d "@$((now + s))" +%Y-%m-%d--%H-%M-%S).log"
  done
  CASE_UMASK=077
  play /LOG
  expect "the game runs and saves" ran_and_saved
  expect "the link's target untouched" test "$(cat "$CASE_DIR/victim")" == precious
  expect "the links stay links" test "$(find "$USERDIR" -maxdepth 1 -type l -name 'Log *.log' | wc -l)" -eq 61
  expect "the log takes a free name" bash -c '[[ "$1" == *" (2).log" ]]' _ "$(log_of_case)"
  expect "the replaced settings keep 640" mode_is 640 "$USERDIR/Tilvora.prefs"
  expect "the new progress takes the umask" mode_is 600 "$USERDIR/Tilvora.scores"
  expect "the leftovers are gone" test ! -e "$USERDIR/.Tilvora.prefs.a1B2c3" -a ! -e "$USERDIR/.Tilvora.scores.ZZ9zz9" \
    -a ! -e "$USERDIR/.Tilvora 31-12-2026 17-06-52.bmp.Xy12Zw"
  expect "a fresh one stays" test -e "$USERDIR/.Tilvora.scores.fresh1"
  expect "other names stay" test -e "$USERDIR/.Tilvora.prefs.a1B2c" -a -e "$USERDIR/.Tilvora.prefs.notes"
  done_case "log links, umask 077, leftovers"
fi

# --- a hang-up ends the game like a window close: settings and progress saved ---

# start_case_game [ARGS]: the case's game in the background, without a frame limit.
start_case_game() {
  pushd "$CASE_GAME" >/dev/null
  start_program env "HOME=$CASE_HOME" "XDG_RUNTIME_DIR=$CASE_DIR/runtime" "${CASE_LIMITS[@]}" \
    "./$GAME_NAME" "$@"
  popd >/dev/null
}
started() { log_has_prefix 'TileSize: '; }
log_has_prefix() { _newest_log "$CASE_HOME" && [[ -n "$REPLY" ]] && grep -q "^$1" "$REPLY"; }

if in_part saving; then
  new_case
  start_case_game /LOG
  wait_until 90 started || true
  kill -HUP "$GAME_PID"
  watch_game 30
  expect "a normal end" status_is 0
  expect "settings and progress saved" ran_and_saved
  done_case "SIGHUP"
fi

# --- files that may not grow: a write past the limit fails as on a full disk, never a signal;
# two copies started in one second keep a log each ---

if in_part saving; then
  new_case
  CASE_LIMITS=(prlimit --fsize=1024)
  play /LOG
  expect "a normal end, not SIGXFSZ" status_is 0
  expect "the log keeps what fitted" test "$(stat -c %s "$(log_of_case)")" -le 1024
  done_case "ulimit -f 1 (the log cut)"

  new_case
  CASE_LIMITS=(prlimit --fsize=65536)
  start_case_game /LOG
  wait_until 90 started || true
  key F2 || true
  wait_until 30 log_has $'Saving screenshot:\t\tFAILED' || true
  kill -TERM "$GAME_PID" 2>/dev/null || true
  watch_game 30
  expect "a normal end, not SIGXFSZ" status_is 0
  expect "the screenshot failed" log_has $'Saving screenshot:\t\tFAILED'
  expect "no picture and no temporary left" test -z "$(find "$USERDIR" -name '*.bmp*')"
  expect "settings and progress saved" ran_and_saved
  done_case "ulimit -f 64 and F2"

  new_case
  mkdir -p "$USERDIR"
  now=$(date +%s)
  for s in $(seq 0 30); do
    printf 'an older run\n' >"$USERDIR/Log $(date -d "@$((now + s))" +%Y-%m-%d--%H-%M-%S).log"
  done
  pushd "$CASE_GAME" >/dev/null
  env "HOME=$CASE_HOME" TILVORA_QUIT_AFTER_FRAMES=$FRAMES SDL_AUDIODRIVER=dummy "./$GAME_NAME" /LOG \
    >"$CASE_DIR/other.out" 2>&1 &
  other=$!
  popd >/dev/null
  play /LOG
  wait "$other" && other_status=0 || other_status=$?
  expect "both run" test "$STATUS/$other_status" == 0/0
  expect "the older logs untouched" test "$(cat "$USERDIR"/Log*[0-9].log | sort -u)" == "an older run"
  expect "a whole log each" test "$(grep -l '^TileSize: ' "$USERDIR"/Log*\).log | wc -l)" -eq 2
  done_case "two starts in one second, /LOG"

  new_case
  start_case_game /LOG
  wait_until 90 started || true
  for press in $(seq 1 12); do key F2 || true; done
  shots_logged() { [[ $(grep -c $'^Saving screenshot:\t\tOK$' "$(log_of_case)") == 12 ]]; }
  wait_until 30 shots_logged || true
  kill -TERM "$GAME_PID" 2>/dev/null || true
  watch_game 30
  expect "twelve OK lines" shots_logged
  expect "twelve pictures" test "$(find "$USERDIR" -name 'Tilvora *.bmp' | wc -l)" -eq 12
  done_case "twelve quick F2 presses"
fi

# --- kills while saving: the files are always the old or the new complete content ---

if in_part kills; then
  new_case
  old_prefs='\xEF\xBB\xBF\n; old\n[Settings]\nMusicVolume = 37\n'
  old_scores='2\n2\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n'
  put_user_file Tilvora.prefs "$old_prefs"
  put_user_file Tilvora.scores "$old_scores"
  cp "$USERDIR/Tilvora.prefs" "$CASE_DIR/old.prefs"
  cp "$USERDIR/Tilvora.scores" "$CASE_DIR/old.scores"
  play
  cp "$USERDIR/Tilvora.prefs" "$CASE_DIR/new.prefs"
  cp "$USERDIR/Tilvora.scores" "$CASE_DIR/new.scores"
  expect "a clean run rewrites the settings" test "$(cat "$CASE_DIR/new.prefs")" != "$(cat "$CASE_DIR/old.prefs")"
  rounds=10 olds=0 news=0 leftovers=0
  for round in $(seq 1 $rounds); do
    cp "$CASE_DIR/old.prefs" "$USERDIR/Tilvora.prefs"
    cp "$CASE_DIR/old.scores" "$USERDIR/Tilvora.scores"
    start_case_game /LOG
    # The game saves in the frame after a termination request; the kill follows the request a
    # little later each round, from before the first file is written to after the last.
    wait_until 90 started || true
    kill -TERM "$GAME_PID"
    sleep "$(printf '0.%03d' $((round * 3)))"
    kill -KILL "$GAME_PID" 2>/dev/null || true
    watch_game 10
    for f in prefs scores; do
      if same_file "$USERDIR/Tilvora.$f" "$CASE_DIR/old.$f"; then
        olds=$((olds + 1))
      elif same_file "$USERDIR/Tilvora.$f" "$CASE_DIR/new.$f"; then
        news=$((news + 1))
      else
        NOTES+=("NOT: Tilvora.$f old or new in round $round")
      fi
    done
    rm -f "$USERDIR"/Log*
    if ls -A "$USERDIR" | grep -q '^\.Tilvora\.'; then leftovers=$((leftovers + 1)); fi
  done
  # Whatever the kills left behind goes at the next start.
  play
  expect "no leftovers after the next start" test -z "$(ls -A "$USERDIR" | grep '^\.Tilvora\.' || true)"
  done_case "SIGKILL around saving x$rounds" "(files: $olds old, $news new; $leftovers rounds left temporaries)"
fi

((CASES > 0)) || fail "part $PART has no case"
echo
echo "Bad input${PART:+ ($PART)}, case by case:"
printf '%s\n' "${RESULTS[@]}"
((FAILED == 0)) || fail "$FAILED of $CASES cases went wrong"
echo "bad input: OK"
# The clean-up kills every game it started; the ones that already ended must not fail the test.
set +e
