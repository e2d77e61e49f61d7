#!/usr/bin/env bash
# Level 1 played to the end as a player would: START on the main menu, level 1 on the level-select
# screen, tiles turned with the real pointer and their faces learnt from screenshots, every pair
# matched in time, MENU on the level-finished dialog, Escape on the main menu. The progress file
# then holds level 1 finished and level 2 open, and the next run can start level 2.
set -euo pipefail
source "$TILVORA_TEST_LIB"

W=1280
H=720
start_xvfb "${W}x${H}"
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"
shots="$TEST_TMP/shots"
mkdir -p "$shots"
main_menu_points "$W" "$H"

# Every place the test points at, from the layout rules of a full screen of W x H (16:9).
eval "$(python3 - "$W" "$H" <<'EOF'
import struct, sys
W, H = int(sys.argv[1]), int(sys.argv[2])
f32 = lambda v: struct.unpack('f', struct.pack('f', v))[0]
nearest = round  # halves to even
gui = W // 30
tile = nearest((H * 1526 // 2160) / 5.5)
tile -= tile % 2
gap = tile // 10
cols, rows = 4, 2
ox = W // 2 - (tile * cols + gap * cols - 1) // 2
oy = H * 1135 // 2160 - (tile * rows + gap * rows - 1) // 2
print(f"TILE={tile} STEP={tile + gap} OX={ox} OY={oy}")
lbw = W * 160 // 3840
lbh = lbw * 136 // 160
design = f32(W * 3072 / 3840)
for k, (x, y) in {1: (31, 301), 2: (296, 411)}.items():
    lx, ly = W * x // 3840, nearest(H - design * y / 3072)
    print(f"LEVEL{k}_X={lx + lbw // 2} LEVEL{k}_Y={ly + lbh // 2}")
logo_h = nearest(W / 100 * 25 * 400 / 960)
centre_y = (H - logo_h) // 2 + logo_h
hp = H // 2
panel_y = centre_y - hp // 2
panel_w = f32((H / 2.0) * 700 / 1162)
bw = nearest(f32(panel_w / f32(1.8)))
bh = nearest(f32(panel_w / f32(1.8)) * 120 / 326)
print(f"START_X={W // 4} START_Y={panel_y + hp * 200 // 1162 + bh // 2}")
fin_h = 868 * hp // 1162
fin_y = H // 2 - fin_h // 2
print(f"MENU_X={W // 2} MENU_Y={fin_y + fin_h * 680 // 868 + bh // 2}")
bar_w = gui * 681 // 64
print(f"BAR_X={W // 2 - bar_w // 2 + bar_w // 2} BAR_Y={gui // 2 + gui // 2}")
EOF
)"

# A tile is clicked near its lower right corner, so the game's pointer (drawn from its tip down
# and to the right) stays off the block of the face that is compared.
tile_x() { echo $((OX + STEP * ($1 / 2) + TILE * 7 / 8)); }
tile_y() { echo $((OY + STEP * ($1 % 2) + TILE * 7 / 8)); }

# The look of a tile's face block (block_of, alike and differs_much come from lib.sh).
face_of() {
  local i=$2 x y
  x=$((OX + STEP * (i / 2) + TILE / 8))
  y=$((OY + STEP * (i % 2) + TILE / 8))
  block_of "$1" "$x" "$y" $((TILE / 2))
}
declare -A face  # tile index -> its face block, once seen
declare -A done_ # tile index -> 1 once its pair has left the board

turn() {
  pointer_to "$(tile_x "$1")" "$(tile_y "$1")"
  click
  sleep 0.15
}

# Turns tile i face up and remembers how its face looks, once it shows: no longer the back, and
# the same in two screenshots in a row (a busy machine may draw the turn late).
learn() {
  turn "$1"
  local k png now previous=""
  for ((k = 0; k < 60; k++)); do
    png=$(snap "tile-$1")
    now=$(face_of "$png" "$1")
    if [[ "$now" == "$previous" ]] && ! alike "$back" "$now"; then
      face[$1]=$now
      return 0
    fi
    previous=$now
    sleep 0.1
  done
  fail "tile $1 was not turned face up"
}

back=""    # how a face-down tile looks, once the board has been dealt

# Frames may run slow on a busy machine: the waits (wait_pair_gone and wait_face_down of lib.sh)
# watch the screen instead of the clock.
mark_pair() {
  done_[$1]=1
  done_[$2]=1
  wait_pair_gone "$1" "$2"
}

# Turns tile $2 as the second of a pair whose first, tile $1, is face up. A match starts fading
# within a few frames; a mismatch keeps both faces on show for 82 frames, then turns them down.
# Screenshots are slow, so the pair may already be face down again when it is looked at.
second_pick() {
  turn "$2"
  local k png first seen=""
  for ((k = 0; k < 6; k++)); do
    png=$(snap "tile-$2")
    first=$(face_of "$png" "$1")
    if alike "$back" "$first"; then
      [[ -n "$seen" ]] || fail "the pair $1, $2 was turned down before it was seen" || return 1
      face[$2]=$seen
      return 0
    fi
    if ! alike "${face[$1]}" "$first"; then
      mark_pair "$1" "$2"
      return 0
    fi
    seen=$(face_of "$png" "$2")
    if ((k > 0)); then
      face[$2]=$seen
      wait_face_down "$1" "$2"
      return 0
    fi
    sleep 0.1
  done
}

# A known, unmatched tile with the same face as tile $1, if there is one.
partner_of() {
  local j
  for j in "${!face[@]}"; do
    if [[ $j != "$1" && -z "${done_[$j]:-}" ]] && alike "${face[$1]}" "${face[$j]}"; then
      echo "$j"
      return 0
    fi
  done
  return 1
}

next_unknown() {
  local j
  for ((j = 0; j < 8; j++)); do
    if [[ -z "${face[$j]:-}" && -z "${done_[$j]:-}" && $j != "${1:--1}" ]]; then
      echo "$j"
      return 0
    fi
  done
  return 1
}

# As a player with a perfect memory: a pair already seen is matched at once; otherwise an unknown
# tile is turned, then its partner if it was seen before, else a second unknown tile.
play_level_1() {
  local round a b
  for ((round = 0; round < 16; round++)); do
    local known=""
    for a in "${!face[@]}"; do
      if [[ -z "${done_[$a]:-}" ]] && b=$(partner_of "$a"); then
        known="$a $b"
        break
      fi
    done
    if [[ -n "$known" ]]; then
      read -r a b <<<"$known"
      turn "$a"
      turn "$b"
      mark_pair "$a" "$b"
      continue
    fi
    a=$(next_unknown) || break
    learn "$a"
    if b=$(partner_of "$a"); then
      turn "$b"
      mark_pair "$a" "$b"
      continue
    fi
    b=$(next_unknown "$a") || fail "tile $a has no partner left" || return 1
    second_pick "$a" "$b"

  done
  local i left=0
  for i in 0 1 2 3 4 5 6 7; do [[ -n "${done_[$i]:-}" ]] || left=$((left + 1)); done
  ((left == 0)) || fail "$left tiles were never matched"
}

bar_of() { block_of "$1" $((BAR_X - 10)) $((BAR_Y - 10)) 20; }

# Waits until every tile has faded in: the last tile looks like the first and the first no longer
# changes. Play starts in the frame after that.
wait_dealt() {
  local k png first previous=""
  for ((k = 0; k < 60; k++)); do
    png=$(snap dealt)
    first=$(face_of "$png" 0)
    if [[ "$first" == "$previous" ]] && alike "$first" "$(face_of "$png" 7)"; then
      sleep 0.2
      echo "$png"
      return 0
    fi
    previous=$first
    sleep 0.1
  done
  fail "the board was not dealt"
}

# wait_bar_change PICTURE: waits until the timer bar's place looks much unlike PICTURE's.
wait_bar_change() {
  local k before
  before=$(bar_of "$1")
  for ((k = 0; k < 60; k++)); do
    differs_much "$before" "$(bar_of "$(snap bar)")" && return 0
    sleep 0.1
  done
  return 1
}

# --- first run: level 1 from the main menu to the level-finished dialog ---
start_game /LOG
wait_for_log_line "^TileSize: " 60
wait_for_game_window 20 >/dev/null
wait_for_main_menu 90 # splash and slide: 125 frames
pointer_to "$START_X" "$START_Y"
click
sleep 0.5
select1=$(snap select-1)

# Level 2 is locked: clicking it changes nothing.
pointer_to "$LEVEL2_X" "$LEVEL2_Y"
click
sleep 1
alike "$(bar_of "$select1")" "$(bar_of "$(snap locked-click)")" ||
  fail "a click on locked level 2 left the level-select screen"

pointer_to "$LEVEL1_X" "$LEVEL1_Y"
click
wait_bar_change "$select1" || fail "level 1 did not start: no timer bar"
dealt=$(wait_dealt)
back=$(face_of "$dealt" 0)
for i in 1 2 3 4 5 6 7; do
  alike "$back" "$(face_of "$dealt" "$i")" || fail "tile $i is not face down after dealing"
done

play_level_1
finished=$(snap finished)
for i in 0 1 2 3 4 5 6 7; do
  if alike "$back" "$(face_of "$finished" "$i")"; then fail "tile $i is still on the board"; fi
done

pointer_to "$MENU_X" "$MENU_Y"
click
sleep 0.3
key Escape # on the main menu this ends the game; on the dialog it would not
status=$(wait_for_exit 20)
[[ "$status" == 0 ]] || fail "the first run ended with status $status"
expected=$'2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0'
[[ "$(cat "$userdir/Tilvora.scores")" == "$expected" ]] ||
  fail "progress after level 1: $(tr '\n' ' ' <"$userdir/Tilvora.scores")"
[[ $(wc -c <"$userdir/Tilvora.scores") == 24 ]] || fail "the progress file is not 24 bytes"

# --- second run: level 2 is open and starts ---
start_game /LOG
wait_for_log_line "^TileSize: " 60
wait_for_game_window 20 >/dev/null
wait_for_main_menu 90
pointer_to "$START_X" "$START_Y"
click
sleep 0.5
select2=$(snap select-2)
pointer_to "$LEVEL2_X" "$LEVEL2_Y"
click
wait_bar_change "$select2" || fail "level 2 did not start on the second run"
key Escape # pause
kill -TERM "$GAME_PID"
status=$(wait_for_exit 20)
[[ "$status" == 0 ]] || fail "the second run ended with status $status"
[[ "$(cat "$userdir/Tilvora.scores")" == "$expected" ]] || fail "progress changed on the second run"
echo "play: OK"
