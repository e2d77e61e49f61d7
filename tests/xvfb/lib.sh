# lib.sh -- helpers for the real-window tests: a private Xvfb, a private game directory and home,
# the game started in the background, X input through xdotool and screenshots read back.
# Source it from a test script (ctest passes its path in TILVORA_TEST_LIB):
#   source "$TILVORA_TEST_LIB"; start_xvfb 1920x1080; make_game_dir; start_game
# Every helper waits with a timeout; none sleeps longer than a few frames. Failures print a
# message on stderr and return non-zero, so `set -e` scripts stop at the first one.

# This folder: layout.py lives beside this file.
TILVORA_XVFB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
XVFB_PID=""
GAME_PID=""
TEST_TMP=""
GAME_DIR=""
GAME_BIN=""
STARTED_PIDS=()

# Frames of the game last about 17 ms; input has to stay down for a few of them to be seen.
INPUT_HOLD=${INPUT_HOLD:-0.1}

# The tests poll many times a second on a machine where starting a process is dear: the helpers
# below start as few as they can.

# sleep SECONDS: waits without a process of its own (a read that times out on a pipe nobody
# writes, opened with the test's temp folder); the sleep program until then.
_NAP_FD=""
sleep() {
  if [[ -n "$_NAP_FD" && $# -eq 1 && "$1" =~ ^[0-9]*\.?[0-9]+$ ]]; then
    read -r -t "$1" -u "$_NAP_FD" _ || true
  else
    command sleep "$@"
  fi
}

# python3: the interpreter itself, found once, not a version manager's shim in front of it, and
# without the site packages (-S): the tests' Python needs only its standard library.
TILVORA_PYTHON=${TILVORA_PYTHON:-$(command python3 -c 'import sys; print(sys.executable)' \
  2>/dev/null || true)}
if [[ -x "$TILVORA_PYTHON" ]]; then
  export TILVORA_PYTHON
  python3() { "$TILVORA_PYTHON" -S "$@"; }
fi

# Screenshots and their pixels go through xshot (built beside the game; ctest passes its path in
# TILVORA_XSHOT); without it, through ImageMagick.
XSHOT=${TILVORA_XSHOT:-}
[[ -x "$XSHOT" ]] || XSHOT=""

# _xshot COMMAND ARGS...: xshot's answer; status 3 when there is no xshot or it cannot read the
# file (the caller then asks ImageMagick), 1 when the point or block is not in the picture.
_xshot() {
  [[ -n "$XSHOT" ]] || return 3
  "$XSHOT" "$@" 2>/dev/null
}

fail() {
  echo "FAIL: $*" >&2
  return 1
}

# Extra clean-up of a test script: on_exit 'command'. (A script's own `trap ... EXIT` would
# replace the one below and leave the X server and the game running.)
EXIT_HOOKS=()
on_exit() { EXIT_HOOKS+=("$1"); }

_tilvora_cleanup() {
  local status=$? pid hook i
  set +e  # a clean-up that stops halfway leaves servers behind
  for hook in "${EXIT_HOOKS[@]}"; do eval "$hook"; done
  # The game may sit in a message box that ignores SIGTERM: only SIGKILL is sure.
  for pid in "${STARTED_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  if [[ -n "$XVFB_PID" ]]; then
    # SIGTERM first, so that the server removes its socket and lock file.
    kill -TERM "$XVFB_PID" 2>/dev/null
    for i in 1 2 3 4 5 6 7 8 9 10; do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$XVFB_PID" 2>/dev/null
  fi
  if [[ -n "$TEST_TMP" && -d "$TEST_TMP" && -z "${KEEP_TEST_TMP:-}" ]]; then rm -rf "$TEST_TMP"; fi
  return "$status"
}
trap _tilvora_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

_test_tmp() {
  if [[ -z "$TEST_TMP" ]]; then
    TEST_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tilvora-xvfb.XXXXXX") || fail "no temp dir" || return 1
    if mkfifo "$TEST_TMP/.nap" 2>/dev/null; then exec {_NAP_FD}<>"$TEST_TMP/.nap"; fi
  fi
}

# Polls a command until it succeeds or TIMEOUT seconds have passed: every 0.05 s in the first
# second, then every 0.1 s, and every 0.2 s after five seconds (a long wait is a slow machine, and
# each look costs it processes).
wait_until() {
  local timeout=$1
  shift
  local start=$SECONDS
  local deadline=$((start + ${timeout%.*} + 1))
  while ((SECONDS < deadline)); do
    "$@" >/dev/null 2>&1 && return 0
    if ((SECONDS - start < 1)); then
      sleep 0.05
    elif ((SECONDS - start < 5)); then
      sleep 0.1
    else
      sleep 0.2
    fi
  done
  "$@" >/dev/null 2>&1
}

# take_part [NAME]: PART := NAME, one of the script's XVFB_PARTS, or every part when empty; any
# other name ends the script with status 2 (ctest runs each part as a test of its own).
take_part() {
  PART=${1:-}
  if [[ -n "$PART" && " ${XVFB_PARTS:-} " != *" $PART "* ]]; then
    echo "FAIL: no part \"$PART\" (the parts: ${XVFB_PARTS:-none})" >&2
    exit 2
  fi
}

# start_xvfb [WxH]: a private X server on a display number it picks itself; exports DISPLAY.
start_xvfb() {
  local size=${1:-1920x1080}
  _test_tmp || return 1
  local numfile="$TEST_TMP/display"
  : >"$numfile"
  # -displayfd lets the server choose a free number and tell it once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$numfile" \
    >"$TEST_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_until 10 grep -q '[0-9]' "$numfile" || {
    cat "$TEST_TMP/xvfb.log" >&2
    fail "Xvfb did not start"
    return 1
  }
  export DISPLAY=":$(tr -dc '0-9' <"$numfile")"
  wait_until 10 xdpyinfo || fail "Xvfb on $DISPLAY does not answer"
}

# stop_xvfb: ends the X server start_xvfb started, so that the next one can start.
stop_xvfb() {
  kill -TERM "$XVFB_PID" 2>/dev/null || true
  wait_until 5 bash -c "! kill -0 $XVFB_PID 2>/dev/null"
  XVFB_PID=""
}

# make_game_dir: a directory of its own with the game and its data files, and a fresh HOME.
make_game_dir() {
  _test_tmp || return 1
  [[ -x "${TILVORA_BIN:-}" ]] || fail "TILVORA_BIN is not an executable: ${TILVORA_BIN:-unset}" ||
    return 1
  GAME_DIR="$TEST_TMP/game"
  mkdir -p "$GAME_DIR" "$TEST_TMP/home" "$TEST_TMP/runtime"
  chmod 700 "$TEST_TMP/runtime"
  cp "$TILVORA_BIN" "$GAME_DIR/"
  GAME_BIN="$GAME_DIR/$(basename "$TILVORA_BIN")"
  local f
  for f in Tilvora.data Tilvora.languages; do
    if [[ -e "${TILVORA_BUILD_DIR:-}/$f" ]]; then cp -r "$TILVORA_BUILD_DIR/$f" "$GAME_DIR/"; fi
  done
  export HOME="$TEST_TMP/home"
  export XDG_RUNTIME_DIR="$TEST_TMP/runtime"
}

# start_program CMD [ARGS]: any program in the background; GAME_PID is the program itself, so
# signals reach it, and its exit status lands in a file, so that wait_for_exit also works inside
# $(...).
start_program() {
  _test_tmp || return 1
  rm -f "$TEST_TMP/game.pid" "$TEST_TMP/game.status"
  (
    set +e  # the status is what this subshell is for, even under the caller's `set -e`
    # `command`: a program, even where a helper here has its name (sleep, python3).
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} command "$@" >"$TEST_TMP/game.out" 2>&1 &
    echo $! >"$TEST_TMP/game.pid"
    wait $!
    echo $? >"$TEST_TMP/game.status.part"
    mv "$TEST_TMP/game.status.part" "$TEST_TMP/game.status"
  ) 2>/dev/null &  # no "Killed" notice from the shell when a test kills the program
  wait_until 5 test -s "$TEST_TMP/game.pid" || fail "$1 did not start" || return 1
  GAME_PID=$(<"$TEST_TMP/game.pid")
  STARTED_PIDS+=("$GAME_PID")
}

# start_game [ARGS]: the game from its own directory (make_game_dir first).
start_game() {
  [[ -n "$GAME_BIN" ]] || fail "make_game_dir first" || return 1
  pushd "$GAME_DIR" >/dev/null || return 1
  start_program "$GAME_BIN" "$@"
  popd >/dev/null || return 1
}

# What the game printed so far (stdout and stderr together).
game_output() { cat "$TEST_TMP/game.out" 2>/dev/null; }

game_running() { [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; }

# wait_for_file PATH [TIMEOUT=10]
wait_for_file() {
  wait_until "${2:-10}" test -e "$1" || fail "no file $1 after ${2:-10} s"
}

# _newest_log [DIR]: sets REPLY to the newest log file of the game under DIR (HOME when not
# given: the game keeps its files below it), or to nothing; of two as new, the last by name.
_newest_log() {
  local top=${1:-$HOME}
  local set_options=() f
  local -a logs
  for f in globstar nullglob dotglob; do
    [[ ":$BASHOPTS:" == *":$f:"* ]] || set_options+=("$f")
  done
  shopt -s globstar nullglob dotglob
  logs=("$top"/**/"Log "*.log)
  ((${#set_options[@]} == 0)) || shopt -u "${set_options[@]}"
  REPLY=""
  for f in "${logs[@]}"; do
    [[ -f "$f" && ! -L "$f" ]] || continue
    if [[ -z "$REPLY" || ! "$REPLY" -nt "$f" ]]; then REPLY=$f; fi
  done
}

# game_log [DIR]: prints the newest log file of the game under DIR (HOME when not given).
game_log() {
  _newest_log "$@"
  [[ -z "$REPLY" ]] || echo "$REPLY"
}

_log_has() {
  local log=${2:-}
  if [[ -z "$log" ]]; then
    _newest_log
    log=$REPLY
  fi
  [[ -n "$log" ]] && grep -qE -- "$1" "$log"
}

# wait_for_log_line PATTERN [TIMEOUT=10] [LOGFILE]: an extended regular expression in the log.
wait_for_log_line() {
  wait_until "${2:-10}" _log_has "$1" "${3:-}" || fail "no log line /$1/ after ${2:-10} s"
}

# The game's top-level window id (SDL sets a class; a message box has none), or nothing.
find_game_window() {
  [[ -n "$GAME_PID" ]] || return 1
  local ids
  ids=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null) || return 1
  [[ -n "$ids" ]] && echo "${ids%%$'\n'*}"
}

# wait_for_game_window [TIMEOUT=20]: prints the id once the game's window is mapped.
wait_for_game_window() {
  wait_until "${1:-20}" find_game_window || fail "no game window after ${1:-20} s" || return 1
  find_game_window
}

# pointer_to X Y: puts the game's own pointer at (X, Y) the way a mouse moves it: relative motion
# first runs into the top-left corner, then out by (X, Y) a few frames later.
pointer_to() {
  xdotool mousemove_relative -- -10000 -10000 || return 1
  sleep "$INPUT_HOLD"
  xdotool mousemove_relative -- "$1" "$2" || return 1
  sleep "$INPUT_HOLD"
}

# click [BUTTON=1]: pressed for a few frames, because the game reads the button state per frame.
click() {
  xdotool mousedown "${1:-1}" || return 1
  sleep "$INPUT_HOLD"
  xdotool mouseup "${1:-1}" || return 1
  sleep "$INPUT_HOLD"
}

# key NAME (an X keysym such as Escape, F2, m, KP_Add): held for a few frames, then released.
key() {
  xdotool keydown "$1" || return 1
  sleep "$INPUT_HOLD"
  xdotool keyup "$1" || return 1
  sleep "$INPUT_HOLD"
}

# screenshot FILE: the whole X screen as a picture (PNG or whatever the name says).
# A name that ends in .bmp is written by xshot, any other by ImageMagick.
screenshot() {
  if [[ -n "$XSHOT" && "$1" == *.bmp ]]; then
    _xshot grab "$1" || fail "screenshot $1"
  else
    import -window root -display "$DISPLAY" "$1" 2>/dev/null || fail "screenshot $1"
  fi
}

# pixel_at FILE X Y: prints the pixel as r,g,b (0..255).
pixel_at() {
  _xshot pixel "$1" "$2" "$3" && return 0
  (($? == 3)) || fail "no pixel ($2, $3) in $1" || return 1
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -colorspace sRGB txt:- 2>/dev/null |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | grep . ||
    fail "no pixel ($2, $3) in $1"
}

# pixel_near "r,g,b" "r,g,b" [TOLERANCE=3]: renderers differ by a step or two on blended pixels.
pixel_near() {
  local -a a b
  IFS=, read -r -a a <<<"$1"
  IFS=, read -r -a b <<<"$2"
  local tolerance=${3:-3} i d
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    ((d < 0)) && d=$((-d))
    ((d <= tolerance)) || return 1
  done
}

# snap NAME: a screenshot kept in the test's shots folder ($shots when the script sets it, else
# $TEST_TMP/shots), uncompressed so that it is quick to write and to read back; prints its path.
snap() {
  local dir=${shots:-$TEST_TMP/shots}
  { [[ -d "$dir" ]] || mkdir -p "$dir"; } && screenshot "$dir/$1.bmp" && echo "$dir/$1.bmp"
}

# block_of FILE X Y SIZE: the look of the SIZE x SIZE block at (X, Y) as 4 x 4 averaged pixels
# (block_of FILE X Y W H: a W x H block.)
block_of() {
  local w=$4 h=${5:-$4}
  _xshot block "$1" "$2" "$3" "$w" "$h" && return 0
  (($? == 3)) || fail "no $w x $h block at ($2, $3) in $1" || return 1
  convert "$1" -crop "${w}x$h+$2+$3" +repage -scale '4x4!' -depth 8 rgb:- | od -An -v -tu1 |
    tr -s ' \n' ' '
}

# rgb_of FILE [X Y W H]: the picture's pixels (or the block's) as raw RGB bytes on stdout.
rgb_of() {
  _xshot rgb "$@" && return 0
  (($? == 3)) || fail "no pixels ${*:2} in $1" || return 1
  if (($# == 5)); then
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:-
  else
    convert "$1" -depth 8 rgb:-
  fi
}

# _block_diff BLOCK BLOCK: how far two blocks' values lie apart, in BLOCK_MAX (the largest
# difference), BLOCK_SUM (all differences added) and BLOCK_N (the values compared).
_block_diff() {
  local -a x y
  local i d
  read -r -a x <<<"$1"
  read -r -a y <<<"$2"
  BLOCK_MAX=0 BLOCK_SUM=0 BLOCK_N=${#x[@]}
  for ((i = 0; i < BLOCK_N; i++)); do
    d=$((x[i] - ${y[i]:-0}))
    ((d >= 0)) || d=$((-d))
    ((d <= BLOCK_MAX)) || BLOCK_MAX=$d
    BLOCK_SUM=$((BLOCK_SUM + d))
  done
}

# alike BLOCK BLOCK: no value differs by more than 12 (renderers differ by a step or two).
alike() {
  _block_diff "$1" "$2"
  ((BLOCK_MAX <= 12))
}

# differs_much BLOCK BLOCK: the values differ by more than 20 on average.
differs_much() {
  _block_diff "$1" "$2"
  ((BLOCK_N > 0 && BLOCK_SUM > 20 * BLOCK_N))
}

# screen_still [GAP=0.8]: the screen stands still: two screenshots GAP seconds (a few frames)
# apart are the same.
screen_still() {
  local dir=${shots:-$TEST_TMP/shots}
  mkdir -p "$dir" && screenshot "$dir/still-a.bmp" && sleep "${1:-0.8}" &&
    screenshot "$dir/still-b.bmp" && cmp -s "$dir/still-a.bmp" "$dir/still-b.bmp"
}

# wait_for_still_screen [TIMEOUT=30]: waits until the screen stands still (an animation or a
# slide has ended).
wait_for_still_screen() {
  wait_until "${1:-30}" screen_still || fail "the screen does not stand still after ${1:-30} s"
}

# Tiles on a board, for a script that defines face_of SHOT I (the look of tile I in a screenshot,
# as block_of gives it) and sets back (how a face-down tile looks). Frames may run slow on a busy
# machine: these watch the screen instead of the clock.

# _shows_face SHOT I: tile I shows the face the script has seen it with (in its `face` array).
_shows_face() {
  [[ -n "${face[$2]:-}" ]] && alike "${face[$2]}" "$(face_of "$1" "$2")"
}

# wait_pair_gone I J: a matched pair fades for 33 frames; it has gone once its blocks no longer
# change and show neither the tile back nor a face seen there (on a slow machine two shots can
# catch one frame while the second tile has not turned yet).
wait_pair_gone() {
  local k png now previous=""
  for ((k = 0; k < 60; k++)); do
    png=$(snap wait)
    now="$(face_of "$png" "$1")|$(face_of "$png" "$2")"
    if [[ "$now" == "$previous" ]] && ! alike "$back" "$(face_of "$png" "$1")" &&
      ! _shows_face "$png" "$1" && ! _shows_face "$png" "$2"; then return 0; fi
    previous=$now
    sleep 0.1
  done
  fail "tiles $1 and $2 did not leave the board"
}

# wait_face_down I J: a mismatched pair is on show for 82 frames, then both tiles are face down
# again.
wait_face_down() {
  local k png
  for ((k = 0; k < 60; k++)); do
    png=$(snap wait)
    if alike "$back" "$(face_of "$png" "$1")" && alike "$back" "$(face_of "$png" "$2")"; then
      return 0
    fi
    sleep 0.1
  done
  fail "tiles $1 and $2 were not turned face down"
}

# layout_py [ARGS] <<'PY' ... PY: Python read from stdin, with the layout rules of layout.py at
# hand (`from layout import Layout`); ARGS are its sys.argv[1:].
layout_py() {
  PYTHONPATH="$TILVORA_XVFB_DIR${PYTHONPATH:+:$PYTHONPATH}" python3 - "$@"
}

# check_plates FILE LEVELS: on a W x H screenshot of the level map, with the level buttons as
# "left top right bottom" joined by ";": from each level button's edges outwards, left, right, up
# and down, the plate's dark rim comes before the edge of the screen (at the map's edges the plate may end right at the
# button, so the sand before the rim can be a pixel or none); a plate cut by the edge shows sand
# up to the edge and no rim.
check_plates() {
  rgb_of "$1" | python3 -c '
import sys
W, H = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
def pixel(x, y):
    i = (y * W + x) * 3
    return data[i], data[i + 1], data[i + 2]
def near(p, q, tolerance):
    return max(abs(a - b) for a, b in zip(p, q)) <= tolerance
SAND = [(244, 222, 178), (246, 229, 193)]  # the plate and its lit middle
RIM = (196, 156, 98)
problems = []
for k, level in enumerate(sys.argv[3].split(";"), 1):
    left, top, right, bottom = map(int, level.split())
    mx, my = (left + right) // 2, (top + bottom) // 2
    for name, x, y, dx, dy in (("left", left - 1, my, -1, 0), ("right", right, my, 1, 0),
                               ("top", mx, top - 1, 0, -1), ("bottom", mx, bottom, 0, 1)):
        sand = rim = False
        while 0 <= x < W and 0 <= y < H:
            p = pixel(x, y)
            if any(near(p, s, 8) for s in SAND):
                sand = True
            elif near(p, RIM, 16):
                rim = True
                break
            x, y = x + dx, y + dy
        if not rim:
            what = "runs over the screen edge" if sand else "has no rim"
            problems.append(f"level {k}: the plate {what} on the {name} of its button")
print("\n".join(problems))
sys.exit(1 if problems else 0)
' "$W" "$H" "$2"
}

# The main menu's panel colour.
PANEL_BEIGE="234,221,199"

# main_menu_points W H: sets MAIN_BEIGE and MAIN_BEIGE_LOW ("X Y"), two points on the main menu's
# beige panel on a full screen of W x H, from the pictures' sizes and the layout rules: the top of
# its left margin and near its bottom.
main_menu_points() {
  local points
  points=$(python3 "$TILVORA_XVFB_DIR/layout.py" "${TILVORA_BUILD_DIR:-}/generated/assets" "$1" "$2" \
    main-menu-points) || fail "cannot place the main menu on $1 x $2" || return 1
  eval "$points"
}

# shows_main_menu: the main menu is up and the slide over: its panel is beige at MAIN_BEIGE and at
# MAIN_BEIGE_LOW (the splash picture slides down off the screen over it).
shows_main_menu() {
  local shot
  sleep 0.4 # screenshots cost the game time on a busy machine: a few a second
  shot=$(snap menu) &&
    pixel_near "$(pixel_at "$shot" $MAIN_BEIGE)" "$PANEL_BEIGE" &&
    pixel_near "$(pixel_at "$shot" $MAIN_BEIGE_LOW)" "$PANEL_BEIGE"
}

# wait_for_main_menu [TIMEOUT=90]: waits until the main menu is up, its slide over and the screen
# still, so that the keys and clicks that follow are taken (main_menu_points first).
wait_for_main_menu() {
  local timeout=${1:-90} shot
  if ! wait_until "$timeout" shows_main_menu; then
    game_running || fail "the game ended before the main menu: $(game_output)" || return 1
    shot=${shots:-$TEST_TMP/shots}/menu.bmp
    fail "no main menu after $timeout s: $(pixel_at "$shot" $MAIN_BEIGE) at $MAIN_BEIGE," \
      "$(pixel_at "$shot" $MAIN_BEIGE_LOW) at $MAIN_BEIGE_LOW (beige?)"
    return 1
  fi
  wait_for_still_screen 30 || fail "the main menu does not stand still"
}

# The id of a mapped top-level window without a class that is not the game's: a message box.
find_message_box() {
  local game id tree
  game=$(find_game_window 2>/dev/null || true)
  tree=$(xwininfo -root -children 2>/dev/null) || return 1
  # Read whole outputs before matching: with pipefail, an early `grep -q` would fail the writer.
  for id in $(sed -n 's/^ *\(0x[0-9a-f]*\) .*: ()  .*/\1/p' <<<"$tree"); do
    if [[ -n "$game" ]] && ((id == game)); then continue; fi
    [[ $(xwininfo -id "$id" 2>/dev/null) == *"Map State: IsViewable"* ]] || continue
    echo "$id"
    return 0
  done
  return 1
}

# wait_for_message_box [TIMEOUT=10]: prints its window id once it shows.
wait_for_message_box() {
  wait_until "${1:-10}" find_message_box || fail "no message box after ${1:-10} s" || return 1
  find_message_box
}

# The text in the title bar of a window.
window_title() { xdotool getwindowname "$1" 2>/dev/null; }

# dismiss_message_box [ID]: presses Return in the box (the one found when no id is given).
dismiss_message_box() {
  local id=${1:-$(find_message_box)}
  [[ -n "$id" ]] || fail "no message box to dismiss" || return 1
  xdotool key --window "$id" Return
}

# wait_for_exit [TIMEOUT=10]: prints the exit status of the game once it has ended (128 + the
# signal number when a signal ended it); on timeout prints "timeout", kills it and fails.
wait_for_exit() {
  local timeout=${1:-10}
  [[ -n "$GAME_PID" ]] || fail "no game started" || return 1
  if ! wait_until "$timeout" test -s "$TEST_TMP/game.status"; then
    echo timeout
    kill -KILL "$GAME_PID" 2>/dev/null
    fail "the game did not end within $timeout s"
    return 1
  fi
  cat "$TEST_TMP/game.status"
}

# close_window ID: asks the window to close the way a window manager's close button does
# (WM_DELETE_WINDOW); xdotool's windowclose would destroy the window under the program instead.
close_window() {
  python3 - "$1" <<'PY' || fail "cannot send WM_DELETE_WINDOW to $1"
import ctypes, sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1], 0)
e = Event()
e.client.type = 33  # ClientMessage
e.client.window = window
e.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
e.client.format = 32
e.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
e.client.data[1] = 0  # CurrentTime
ok = x.XSendEvent(display, window, 0, 0, ctypes.byref(e))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if ok else 1)
PY
}
