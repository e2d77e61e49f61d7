#!/usr/bin/env bash
# The level map on full screens of four shapes (5:4, 4:3, 16:9 and the wide 17:9): every level's
# sandy plate, found in the screen's own pixels around its button, shows its rim on all four
# sides, so no plate runs over an edge of the screen; and every level's arrow, at its highest,
# stands inside the screen. All twelve levels are finished, so no arrow covers a plate.
set -euo pipefail
export INPUT_HOLD=${INPUT_HOLD:-0.2}
source "$TILVORA_TEST_LIB"

ASSETS="$TILVORA_BUILD_DIR/generated/assets"
MAP_GRASS="126,196,86"

# The positions of one screen size, by the layout rules: the main menu's START button and a spot
# on its face away from the caption, a spot of open grass on the map's top right, and the twelve
# level buttons (left top right bottom, one level a line, in LEVELS).
positions() {
  layout_py "$ASSETS" "$W" "$H" <<'PY'
from layout import Layout
L = Layout.from_argv()
print(f'START="{L.cx} {L.start_y}"')
print(f'START_FACE="{L.cx - L.button_w // 2 + L.button_w * 12 // 100} {L.start_y}"')
# (1780, 620) of the map's 1920 x 1536 is open grass kept free for the back button's corner.
print(f'GRASS="{L.map_point(1780, 620)}"')
print('LEVELS="' + ";".join("%d %d %d %d" % L.level_button(k) for k in range(1, 13)) + '"')
# The arrow is zoomed to the button's size and stands on the button at its highest.
print(f"ARROW_H={L.level_h}")
PY
}

# shows_map FILE: the map is on the screen (its open grass where the menu has none).
shows_map() {
  screenshot "$1" && pixel_near "$(pixel_at "$1" $GRASS)" "$MAP_GRASS" 6
}

# The START button shows its hover face (orange, where the idle face is green): the menu has
# finished sliding in and takes clicks.
# The pointer is put on START again each time: a move made while the splash still stands (the
# first frame makes its picture, which takes a while on a busy machine) may reach the game before
# it follows the mouse.
start_hovered() {
  local shot="$shots/menu-$size.bmp" r g b
  pointer_to $START || return 1
  screenshot "$shot" || return 1
  IFS=, read -r r g b <<<"$(pixel_at "$shot" $START_FACE)"
  ((r > g + 40))
}

make_game_dir
shots="$TEST_TMP/shots"
mkdir -p "$shots"
user_dir="$HOME/.brackwyn game studio/Tilvora"
for size in 1280x1024 1024x768 1920x1080 2048x1080; do
  W=${size%x*}
  H=${size#*x}
  eval "$(positions)"

  # Every level finished: the map shows all twelve buttons and no arrow.
  rm -rf "$user_dir"
  mkdir -p "$user_dir"
  printf '2\n%.0s' {1..12} >"$user_dir/Tilvora.scores"

  IFS=';' read -r -a levels <<<"$LEVELS"
  for level in "${levels[@]}"; do
    read -r _ top _ _ <<<"$level"
    ((top - ARROW_H >= 0)) || fail "at $size an arrow over the button at $level would stand above the screen"
  done

  start_xvfb "$size"
  start_game
  wait_for_game_window 60 >/dev/null
  wait_until 60 start_hovered || fail "the main menu did not take the pointer at $size"
  click
  # The game's own pointer goes to the top middle, where the map has no plate.
  pointer_to $((W / 2)) 2
  wait_until 20 shows_map "$shots/map-$size.bmp" ||
    fail "no level map at $size: $(pixel_at "$shots/map-$size.bmp" $GRASS) at $GRASS"
  problems=$(check_plates "$shots/map-$size.bmp" "$LEVELS") || fail "at $size:"$'\n'"$problems"

  kill -TERM "$GAME_PID"
  [[ $(wait_for_exit 30) == 0 ]] || fail "the game did not end cleanly at $size"
  stop_xvfb
done
echo "level map: every plate lies inside the screen at 5:4, 4:3, 16:9 and 17:9"
