#!/usr/bin/env bash
# Full screens taller than 16:9: the splash and the play screen hang their 16:9 background from
# the top edge, and every row below it shows the picture's bottom row carried down, during the
# splash and in play after the game's pointer has passed through those rows (no trail stays).
set -euo pipefail
export INPUT_HOLD=${INPUT_HOLD:-0.2}
source "$TILVORA_TEST_LIB"

ASSETS="$TILVORA_BUILD_DIR/generated/assets"
PANEL_BEIGE="234,221,199"

# band_carries_down FILE X TOP H: every pixel of column X from row TOP down to the bottom edge has
# the colour of row TOP - 1 (the picture's own bottom row), and that colour is not black.
band_carries_down() {
  rgb_of "$1" "$2" $(($3 - 1)) 1 $(($4 - $3 + 1)) | python3 -c '
import sys
data = sys.stdin.buffer.read()
pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
edge = pixels[0]
sys.exit(0 if sum(edge) > 30 and all(max(abs(a - b) for a, b in zip(p, edge)) <= 3
                                     for p in pixels[1:]) else 1)'
}

# check_band SHOT WHAT [X...]: the band holds in a few columns across the screen and in X...
check_band() {
  local shot=$1 what=$2 x
  shift 2
  for x in 0 $((W / 3)) $((W / 2)) $((W - 1)) "$@"; do
    band_carries_down "$shot" "$x" "$PICTURE_H" "$H" ||
      fail "$what at ${W}x${H}: rows $PICTURE_H..$((H - 1)) of column $x are not the picture's" \
        "bottom row: $(pixel_at "$shot" "$x" $((PICTURE_H - 1))) above," \
        "$(pixel_at "$shot" "$x" $((H - 1))) at the bottom"
  done
}

# The splash is drawn for 101 frames from the first one: the screen is no longer black.
shows_splash() {
  screenshot "$shots/splash-$size.bmp" &&
    ! pixel_near "$(pixel_at "$shots/splash-$size.bmp" $((W / 2)) $((H / 4)))" "0,0,0" 10
}

shows_main_menu() {
  screenshot "$shots/menu.bmp" && pixel_near "$(pixel_at "$shots/menu.bmp" $MAIN_BEIGE)" "$PANEL_BEIGE"
}

make_game_dir
shots="$TEST_TMP/shots"
mkdir -p "$shots"
# Two of the shapes: a custom one with a band of 48 rows, and a 16:9 one with a band of 3 (the
# whole-game tests on the fake cover more).
for size in 1280x768 1360x768; do
  W=${size%x*}
  H=${size#*x}
  # The 16:9 picture scaled to the width, the main menu's START and its panel, level 1's spot.
  eval "$(layout_py "$ASSETS" "$W" "$H" <<'PY'
from layout import Layout, f32
L = Layout.from_argv()
pw, ph = L.size("bgs_16x9.png")
print(f"PICTURE_H={round(f32(L.W * ph / pw))}")
print(f'MAIN_BEIGE="{L.margin} {L.cy}"')
print(f'START="{L.cx} {L.start_y}"')
left, top, right, bottom = L.level_button(1)
print(f'LEVEL1="{left + L.level_w // 2} {top + L.level_h // 2}"')
PY
)"
  start_xvfb "$size"
  find "$HOME" -name 'Log *.log' -delete
  start_game /LOG
  wait_for_log_line "^TileSize: " 60
  wait_until 10 shows_splash || fail "no splash at $size"
  check_band "$shots/splash-$size.bmp" "the splash"

  wait_until 20 shows_main_menu || fail "no main menu at $size"
  wait_for_still_screen 30 # the slide ends before the menu takes clicks
  pointer_to $START
  click
  pointer_to $LEVEL1
  click
  # Through the band and out again, above the board.
  trail_x=$((W / 5))
  pointer_to "$trail_x" $((H - 12))
  sleep 0.5
  pointer_to $((W / 2)) $((H / 8))
  sleep 0.5
  screenshot "$shots/play-$size.bmp"
  check_band "$shots/play-$size.bmp" "the play screen" "$trail_x" $((trail_x + 3)) $((trail_x + 9))
  kill -TERM "$GAME_PID"
  [[ $(wait_for_exit 30) == 0 ]] || fail "the game did not end cleanly at $size"
  stop_xvfb
done
echo "tall screens: the splash and play backgrounds reach the bottom edge"
