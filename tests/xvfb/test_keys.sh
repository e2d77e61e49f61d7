#!/usr/bin/env bash
# Level 1 played to the end in a real window with the keyboard alone, through xdotool key presses:
# F11 to a window and back, the focus shown, START, level 1, tiles turned with the arrows and
# Enter, Space and keypad Enter (their faces learnt from screenshots), MENU on the level-finished
# dialog, QUIT and YES. The progress file then holds level 1 finished and level 2 open.
set -euo pipefail
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Held keys have to outlast a few frames even on a busy machine, but not reach the key repeat.
export INPUT_HOLD=${INPUT_HOLD:-0.15}
source "$TILVORA_TEST_LIB"

W=1280
H=720
start_xvfb "${W}x${H}"
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"
shots="$TEST_TMP/shots"
mkdir -p "$shots"
main_menu_points "$W" "$H"

# The board of level 1 (4 x 2) on a full screen of W x H, from the layout rules.
eval "$(python3 - "$W" "$H" <<'EOF'
import sys
W, H = int(sys.argv[1]), int(sys.argv[2])
tile = round((H * 1526 // 2160) / 5.5)
tile -= tile % 2
gap = tile // 10
cols, rows = 4, 2
ox = W // 2 - (tile * cols + gap * cols - 1) // 2
oy = H * 1135 // 2160 - (tile * rows + gap * rows - 1) // 2
print(f"TILE={tile} STEP={tile + gap} OX={ox} OY={oy}")
EOF
)"

# The middle half of a tile as 4 x 4 averaged pixels: clear of the focus frame on its rim.
face_of() {
  local x=$((OX + STEP * ($2 / 2) + TILE / 4)) y=$((OY + STEP * ($2 % 2) + TILE / 4))
  block_of "$1" "$x" "$y" $((TILE / 2))
}

declare -A face  # tile index (column-major, as the board keeps them) -> its face block
declare -A gone  # tile index -> 1 once its pair has left the board
back=""
cur=0  # the tile with the focus: the top-left one on a new board

# Where a key takes the focus on the board ("p" is the pause button), as far as this test
# follows the game: an arrow along the row or column over removed tiles (a line with nothing left
# ahead is not followed: the game then looks in the next rows), Tab to the next tile in reading
# order with the pause button between the last tile and the first. Sets STEP_TO, to nothing for a
# key the test does not follow (a variable, not printed: the search below asks thousands of times,
# and $(...) would start a process for each).
step() {
  STEP_TO=""
  local key=$1 at=$2
  if [[ $key == Tab ]]; then
    local e n k t
    if [[ $at == p ]]; then e=0; else e=$((1 + (at % 2) * 4 + at / 2)); fi
    for ((k = 1; k <= 9; k++)); do
      n=$(((e + k) % 9))
      if ((n == 0)); then
        STEP_TO=p
        return
      fi
      t=$((((n - 1) % 4) * 2 + (n - 1) / 4))
      if [[ -z "${gone[$t]:-}" ]]; then
        STEP_TO=$t
        return
      fi
    done
    return
  fi
  [[ $at == p ]] && return
  local c=$((at / 2)) r=$((at % 2)) dc=0 dr=0
  case $key in
    Left) dc=-1 ;; Right) dc=1 ;; Up) dr=-1 ;; Down) dr=1 ;;
  esac
  for ((c += dc, r += dr; c >= 0 && c < 4 && r >= 0 && r < 2; c += dc, r += dr)); do
    if [[ -z "${gone[$((c * 2 + r))]:-}" ]]; then
      STEP_TO=$((c * 2 + r))
      return
    fi
  done
}

# Arrow keys and Tab to tile $1, the shortest way.
focus_tile() {
  local target=$1 at dir next
  local -A from=([$cur]=start) via=()
  local queue=("$cur")
  while ((${#queue[@]})); do
    at=${queue[0]}
    queue=("${queue[@]:1}")
    for dir in Up Down Left Right Tab; do
      step "$dir" "$at"
      next=$STEP_TO
      [[ -z "$next" || -n "${from[$next]:-}" ]] && continue
      from[$next]=$at
      via[$next]=$dir
      queue+=("$next")
    done
  done
  [[ -n "${from[$target]:-}" ]] || fail "tile $target cannot be reached" || return 1
  local way=()
  at=$target
  while [[ $at != "$cur" ]]; do
    way=("${via[$at]}" "${way[@]}")
    at=${from[$at]}
  done
  for dir in "${way[@]}"; do key "$dir"; done
  cur=$target
}

# Turns tile $1 with the key $2 (Return, space or KP_Enter).
turn() {
  focus_tile "$1"
  key "$2"
}

# A matched pair leaves the board (wait_pair_gone and wait_face_down come from lib.sh).
wait_gone() {
  gone[$1]=1
  gone[$2]=1
  wait_pair_gone "$1" "$2"
}

# Turns a pair of unknown tiles and learns both faces; a pair that happens to match leaves.
learn_pair() {
  turn "$1" Return
  turn "$2" space
  local k png fa fb
  local shown=""
  for ((k = 0; k < 20; k++)); do
    png=$(snap "pair-$1-$2")
    fa=$(face_of "$png" "$1")
    fb=$(face_of "$png" "$2")
    if ! alike "$back" "$fa" && ! alike "$back" "$fb"; then
      shown=1
      break
    fi
    sleep 0.05
  done
  [[ -n "$shown" ]] || fail "tiles $1 and $2 were not both turned (see $png)" || return 1
  if alike "$fa" "$fb"; then
    wait_gone "$1" "$2"
  else
    face[$1]=$fa
    face[$2]=$fb
    wait_face_down "$1" "$2"
  fi
}

# Waits until every tile has faded in: the first and the last tile look alike and stay so.
wait_dealt() {
  local k png first previous=""
  for ((k = 0; k < 60; k++)); do
    png=$(snap dealt)
    first=$(face_of "$png" 1)
    if [[ "$first" == "$previous" ]] && alike "$first" "$(face_of "$png" 7)"; then
      sleep 0.2
      back=$first
      return 0
    fi
    previous=$first
    sleep 0.1
  done
  fail "the board was not dealt"
}

start_game /LOG
wait_for_log_line "^TileSize: " 60
wait_for_game_window 20 >/dev/null
wait_for_main_menu 90 # splash and slide: 125 frames

# F11 opens the game in a window and again in full screen, as the settings screen would; each
# time the pictures load again ("TileSize: " follows) and the slide runs (25 frames).
opened() { _newest_log && [[ $(grep -c "^Opening screen ($1):" "$REPLY") -ge $2 ]]; }
ready() { _newest_log && [[ $(grep -c "^TileSize: " "$REPLY") -ge $1 ]]; }
key F11
wait_until 20 opened Windowed 1 || fail "F11 did not open a window"
wait_until 60 ready 2 || fail "the window did not come up"
wait_for_game_window 20 >/dev/null
# The window is as large as the screen, so the menu stands where it stood. A still screen is not
# enough: a slow first frame leaves the new window blank for a while, and a key pressed before the
# slide has ended is dropped, as on the splash.
wait_for_main_menu 90
key F11
wait_until 20 opened Fullscreen 2 || fail "F11 did not go back to full screen"
wait_until 60 ready 3 || fail "the full screen did not come up"
wait_for_main_menu 90

key Down   # only shows the focus, on START
key Return # START
sleep 0.5
key space # level 1, the first open one
wait_dealt
# The focus frame, orange on the rim of the top-left tile, shows where the keys act.
rim=$(pixel_at "$(snap focus)" $((OX + TILE / 2)) $((OY + TILE * 12 / 256)))
IFS=, read -r red green blue <<<"$rim"
((red > 200 && green > 90 && green < 190 && blue < 110)) ||
  fail "no focus frame on the top-left tile (its rim is $rim)"

for pair in "0 1" "2 3" "4 5" "6 7"; do
  read -r a b <<<"$pair"
  learn_pair "$a" "$b"
done
for a in "${!face[@]}"; do
  [[ -n "${gone[$a]:-}" ]] && continue
  for b in "${!face[@]}"; do
    if [[ $b != "$a" && -z "${gone[$b]:-}" ]] && alike "${face[$a]}" "${face[$b]}"; then
      turn "$a" KP_Enter
      turn "$b" Return
      wait_gone "$a" "$b"
      break
    fi
  done
done
for i in 0 1 2 3 4 5 6 7; do [[ -n "${gone[$i]:-}" ]] || fail "tile $i is still on the board"; done

wait_for_still_screen 60 # the level-finished dialog, once the last pair has faded
key Down   # MENU on the level-finished dialog
key Return
wait_for_main_menu 60
key Down
key Down
key Down
key Down   # QUIT
key Return
wait_for_still_screen 30 # the quit dialog
key Return # YES
status=$(wait_for_exit 20)
[[ "$status" == 0 ]] || fail "the game ended with status $status"
expected=$'2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0'
[[ "$(cat "$userdir/Tilvora.scores")" == "$expected" ]] ||
  fail "progress after level 1: $(tr '\n' ' ' <"$userdir/Tilvora.scores")"
grep -q '^GameScreen = 0' "$userdir/Tilvora.prefs" || fail "full screen is not saved"
echo "keys: OK"
