#!/usr/bin/env bash
# Drawing only what changed gives the same pixels as drawing everything: the real game runs with
# the software renderer and TILVORA_REDRAW=check, which draws every frame both ways and compares
# them, at full screens of several shapes and sizes. At each size the keyboard walks through every
# screen and dialog: the splash and slide, the main menu, the level select and back, level 1 dealt
# and played (a pair turned and, when it does not match, turned back), the pause menu and its quit
# dialog (NO, then YES), the level select again (its picture, let go during the level, is made
# ahead on the main menu) and back, the settings screen (another language and music off, OK; another change
# and Escape), help, credits, the quit dialog's NO and YES. Then the game has said that no frame
# differed.
set -euo pipefail
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Escape is read as held or not once a frame, and checked frames are slow: it stays down longer
# than the slowest frame. The other keys arrive as presses and need no more than the usual hold.
export INPUT_HOLD=${INPUT_HOLD:-0.05}
ESCAPE_HOLD=${ESCAPE_HOLD:-0.35}
source "$TILVORA_TEST_LIB"

export TILVORA_REDRAW=check TILVORA_RENDERER=software
ASSETS="$TILVORA_BUILD_DIR/generated/assets"
# The walk alone takes more frames than this: the splash and slide 125, the deal 65, a pair on
# show 82.
MIN_FRAMES=300

# A key held longer than the X server's repeat delay (a busy machine can stretch a hold) would
# repeat, and an arrow or Tab that repeats moves the focus too far: this server repeats no key.
no_key_repeat() {
  python3 - <<'PY' || fail "cannot switch the key repeat off"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
x.XAutoRepeatOff(display)
x.XSync(display, 0)
x.XCloseDisplay(display)
PY
}

escape() {
  xdotool keydown Escape
  sleep "$ESCAPE_HOLD"
  xdotool keyup Escape
  sleep "$ESCAPE_HOLD"
}

# keys NAME...: one press each, in order (the game serves one a frame, in the order they came),
# all from one xdotool: starting one takes a fifth of a second or more, twice a key.
keys() {
  local k
  local -a chain=()
  for k in "$@"; do chain+=(keydown "$k" sleep "$INPUT_HOLD" keyup "$k" sleep "$INPUT_HOLD"); done
  xdotool "${chain[@]}"
}

# A few checked frames on the screen just reached.
linger() { sleep "${1:-0.3}"; }

# press_until MESSAGE KEY TEST [ARGS]: presses KEY until TEST holds. A key that comes while the
# game still slides its menu in is not taken, and a busy machine may make the slide slow.
press_until() {
  local message=$1 name=$2 try
  shift 2
  for try in 1 2 3; do
    keys "$name"
    wait_until 8 "$@" && return 0
  done
  fail "$message at $size"
}

# orange "R,G,B": the colour of a focused button and of the focus frame.
orange() {
  local red green blue
  IFS=, read -r red green blue <<<"$1"
  ((red > 200 && green > 90 && green < 190 && blue < 110))
}

# START on the main menu has the focus: its face is orange, no longer green.
start_focused() { orange "$(pixel_at "$(snap focus)" $START_FACE)"; }

# The middle half of the tile in column $2, row $3 as 4 x 4 averaged pixels, clear of the focus
# frame on its rim.
face_of() {
  local x=$((OX + STEP * $2 + TILE / 4)) y=$((OY + STEP * $3 + TILE / 4))
  block_of "$1" "$x" "$y" $((TILE / 2))
}

# Level 1 is dealt and in play once the focus frame, orange, sits on the rim of the top-left tile
# (the deal shows no focus).
board_in_play() {
  sleep 0.4
  orange "$(pixel_at "$(snap dealt)" $((OX + TILE / 2)) $((OY + TILE * 12 / 256)))"
}

# look_at_pair C R C R: a fresh screenshot's blocks of the two tiles, in PAIR_A and PAIR_B.
look_at_pair() {
  local shot
  sleep 0.3
  shot=$(snap pair)
  PAIR_A=$(face_of "$shot" "$1" "$2")
  PAIR_B=$(face_of "$shot" "$3" "$4")
}

# both C R C R TEST: TEST (face_down or face_up) holds for both tiles in one screenshot; the two
# tiles' blocks in it are left in BOTH_BLOCKS ("A|B").
face_down() { alike "$back" "$1"; }
face_up() { ! alike "$back" "$1"; }
both() {
  look_at_pair "$1" "$2" "$3" "$4"
  BOTH_BLOCKS="$PAIR_A|$PAIR_B"
  "$5" "$PAIR_A" && "$5" "$PAIR_B"
}

# pair_settled C R C R: the pair on show is over: both tiles face down again (a mismatch; sets
# PAIR_END=back), or both gone from the board (a match; PAIR_END=gone): neither shows its back or
# the face it was turned with ($seen_faces), and neither has changed since the last look
# ($last_blocks; a fading tile changes every frame).
pair_settled() {
  look_at_pair "$1" "$2" "$3" "$4"
  local a=$PAIR_A b=$PAIR_B
  if face_down "$a" && face_down "$b"; then
    PAIR_END=back
    return 0
  fi
  local previous=$last_blocks
  last_blocks="$a|$b"
  [[ "$last_blocks" == "$previous" ]] || return 1
  if face_down "$a" || face_down "$b" || alike "${seen_faces%|*}" "$a" ||
    alike "${seen_faces#*|}" "$b"; then
    return 1
  fi
  PAIR_END=gone
}

# Turns the tile with the focus and the one a key away, and sees them turned; a mismatch is then
# turned back after 82 frames, a match fades away and leaves the board, and no tile turns before
# either has happened. Succeeds once a mismatch was turned back; returns 1 after a match.
turn_pair() {
  local c1=$1 r1=$2 way=$3 c2=$4 r2=$5
  keys Return "$way" Return
  wait_until 30 both "$c1" "$r1" "$c2" "$r2" face_up ||
    fail "tiles ($c1, $r1) and ($c2, $r2) were not turned at $size" || return 2
  # The faces as that screenshot showed them: a matched pair may have faded away by the next one.
  seen_faces=$BOTH_BLOCKS
  last_blocks=""
  PAIR_END=""
  wait_until 60 pair_settled "$c1" "$r1" "$c2" "$r2" ||
    fail "tiles ($c1, $r1) and ($c2, $r2) were neither turned back nor gone at $size" || return 2
  [[ "$PAIR_END" == back ]] || return 1
}

walk() {
  start_game /LOG
  wait_for_log_line "^TileSize: " 60
  wait_for_game_window 20 >/dev/null
  wait_for_main_menu 90 || fail "the main menu at $size"
  linger

  press_until "no focus shown on the main menu" Down start_focused
  keys Return # the level select
  linger 1.5 # its arrow moves
  escape     # back to the main menu
  keys Return # START again: the focus is back on it
  linger
  keys Return # level 1, the first open one
  wait_until 60 board_in_play || fail "level 1 was not dealt at $size"
  back=$(face_of "$shots/dealt.bmp" 1 0)

  # A pair on the top row, then one on the bottom row if the first matched.
  local turned=1
  turn_pair 0 0 Right 1 0 || turned=$?
  if ((turned == 1)); then
    keys Down
    turn_pair 1 1 Left 0 1 || turned=$?
  fi
  ((turned != 2)) || return 1

  escape # the pause menu
  linger
  keys Tab Tab Return # QUIT: the quit dialog over the board
  linger
  keys Tab Return # NO: the pause menu again
  linger
  escape # play on
  linger
  escape # the pause menu
  keys Tab Tab Return # QUIT
  linger
  keys Return # YES: the level is left for the main menu
  linger
  keys Return # the level select again: its picture, let go during the level, made ahead
  linger
  escape
  linger

  keys Tab Return # SETTINGS
  linger
  keys Right # the next language
  linger
  keys Tab Right # music off
  linger
  keys Tab Tab Tab Return # OK (the resolution row is left out in full screen)
  linger
  keys Tab Return # SETTINGS
  linger
  keys Right # the next language again, not kept:
  linger
  escape
  linger

  keys Tab Tab Return # HELP
  linger
  keys Return # BACK
  linger
  keys Tab Tab Tab Return # CREDITS
  linger
  escape
  linger

  keys Tab Tab Tab Tab Return # QUIT
  linger
  keys Tab Return # NO
  linger
  keys Tab Tab Tab Tab Return # QUIT
  linger
  keys Return # YES
  local status
  status=$(wait_for_exit 60)
  [[ "$status" == 0 ]] || fail "the game ended with status $status at $size"

  local log
  log=$(game_log)
  grep -qE $'^Load language \\(.*\\):\t\tOK$' "$log" || fail "the language did not change at $size"
  grep -q $'^Music:\t\tOFF$' "$log" || fail "music was not switched off at $size"
}

# 16:9, 4:3, 5:4 and a small 16:10; each has layouts and backgrounds of its own. Each size is a
# part that ctest runs as a test of its own (an X server, a game folder and a home each):
# `test_redraw.sh SIZE...` walks the sizes given, in turn, and no argument all of them.
XVFB_PARTS="1280x720 1024x768 640x512 800x500"
SIZES=${*:-$XVFB_PARTS}
for size in $SIZES; do
  [[ " $XVFB_PARTS " == *" $size "* ]] || { echo "FAIL: no size $size (the sizes: $XVFB_PARTS)" >&2; exit 2; }
done

make_game_dir
shots="$TEST_TMP/shots"
mkdir -p "$shots"
failed=""
reported=""
# A walk that stops half way still shows what the check found so far.
on_exit '[[ -n $reported ]] || grep "^Redraw check" "$TEST_TMP/game.out" >&2'

for size in $SIZES; do
  W=${size%x*}
  H=${size#*x}
  # The main menu's panel and level 1's board (4 x 2) on a full screen of W x H, from the
  # pictures' sizes and the layout rules.
  eval "$(layout_py "$ASSETS" "$W" "$H" <<'PY'
from layout import Layout
L = Layout.from_argv()
W, H = L.W, L.H
print(L.main_menu_points())
print(f'START_FACE="{L.cx - L.button_w * 35 // 100} {L.start_y}"')
ratio = f"{W / H:.2f}"
if ratio == "1.50":
    tile = (H * 721 // 960) // 6; cy = H * 498 // 960
elif ratio == "1.33":
    tile = (H * 1197 // 1536) // 7; cy = H * 794 // 1536
elif ratio == "1.25":
    tile = round((H * 1625 // 2048) / 7.5); cy = H * 1057 // 2048
elif ratio == "1.60":
    tile = round((H * 1177 // 1600) / 5.5); cy = H * 833 // 1600
else:
    tile = round((H * 1526 // 2160) / 5.5); cy = H * 1135 // 2160
tile -= tile % 2
gap = tile // 10
print(f"TILE={tile} STEP={tile + gap}")
print(f"OX={W // 2 - (tile * 4 + gap * 4 - 1) // 2} OY={cy - (tile * 2 + gap * 2 - 1) // 2}")
PY
)"
  start_xvfb "$size"
  no_key_repeat
  # Each size starts from the settings and progress of a first run.
  rm -rf "$HOME"
  mkdir -p "$HOME"
  started=$SECONDS
  reported=""
  walk
  reported=1
  out=$(game_output)
  summary=$(grep '^Redraw check: .* frames compared' <<<"$out" | tail -n 1 || true)
  differs=$(grep '^Redraw check: frame .* differs' <<<"$out" || true)
  echo "$size: ${summary:-no redraw check summary} ($((SECONDS - started)) s)"
  if [[ -n "$differs" ]]; then
    echo "$differs" | head -n 20
    failed+=" $size"
  elif [[ ! $summary =~ ^Redraw\ check:\ ([0-9]+)\ frames\ compared,\ 0\ differed$ ]]; then
    echo "$out" | tail -n 20
    failed+=" $size"
  elif ((BASH_REMATCH[1] < MIN_FRAMES)); then
    echo "only ${BASH_REMATCH[1]} frames were compared, fewer than the walk takes"
    failed+=" $size"
  fi
  stop_xvfb
done
[[ -z "$failed" ]] || fail "partial redraws differ from whole ones at:$failed"
echo "redraw: partial redraws match whole ones at every size"
