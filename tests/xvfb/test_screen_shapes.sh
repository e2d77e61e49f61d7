#!/usr/bin/env bash
# Full screens of shapes the game has no pictures for, wide and tall, one part a shape: the game is
# laid out in the largest designed area that fits, centred. On the real screen: the main menu's
# five buttons show their faces and START takes the pointer and the click; every level's plate on
# the map shows its rim on all four sides (none runs over an edge); level 1's eight tiles all show
# their backs where the layout puts them, and a click turns the one it is on. Every button, level
# and tile, each clicked, is checked on the fake platform; here one click of each kind.
XVFB_PARTS="2560x1080 3440x1440 4096x2160 1024x600 1080x1920"
set -euo pipefail
export INPUT_HOLD=${INPUT_HOLD:-0.2}
source "$TILVORA_TEST_LIB"
# The large screens cost the sanitised build many seconds a frame: the game without them.
TILVORA_BIN=${TILVORA_PLAIN_BIN:-$TILVORA_BIN}

size=${1:?"a screen size, one of: $XVFB_PARTS"}
W=${size%x*}
H=${size#*x}
ASSETS="$TILVORA_BUILD_DIR/generated/assets"
MAP_GRASS="126,196,86"

eval "$(layout_py "$ASSETS" "$W" "$H" <<'PY'
from layout import Layout
L = Layout.from_argv()
# A spot on each main-menu button's face away from its caption (the tops on the panel picture).
spots = [f"{L.cx - L.button_w // 2 + L.button_w * 12 // 100} "
         f"{L.panel_y + L.panel_h * top // 1162 + L.button_h // 2}"
         for top in (200, 380, 560, 740, 920)]
print(f'FACES="{";".join(spots)}"')
print(f'START="{L.cx} {L.start_y}"')
print(f'GRASS="{L.map_point(1780, 620)}"')
print('LEVELS="' + ";".join("%d %d %d %d" % L.level_button(k) for k in range(1, 13)) + '"')
left, top, right, bottom = L.level_button(1)
print(f'LEVEL1="{(left + right) // 2} {(top + bottom) // 2}"')
print('TILES="' + ";".join("%d %d %d" % t for t in L.tiles(4, 2)) + '"')
PY
)"
IFS=';' read -r -a faces <<<"$FACES"
IFS=';' read -r -a tiles <<<"$TILES"

# on_screen X Y
on_screen() { (($1 >= 0 && $1 < W && $2 >= 0 && $2 < H)); }

# A button's face: green when idle, orange under the pointer.
face_is() {
  local r g b
  IFS=, read -r r g b <<<"$(pixel_at "$1" $2)"
  if [[ $3 == idle ]]; then ((g > r)); else ((r > g + 40)); fi
}

start_hovered() {
  pointer_to $START && face_is "$(snap menu-hover)" "${faces[0]}" hover
}

shows_map() { pixel_near "$(pixel_at "$(snap map)" $GRASS)" "$MAP_GRASS" 6; }

# tile_block SHOT I: the look of tile I's upper left quarter, away from where the pointer is put.
tile_block() {
  local x y t
  read -r x y t <<<"${tiles[$2]}"
  block_of "$1" $((x + t / 8)) $((y + t / 8)) $((t / 2))
}

# The deal has ended: the eight tiles look alike, and tile 0 as it did a moment ago.
previous=""
board_dealt() {
  local shot i now
  shot=$(snap board)
  back=$(tile_block "$shot" 0)
  now=$back
  [[ -n "$previous" ]] && alike "$previous" "$now" || {
    previous=$now
    return 1
  }
  for i in 1 2 3 4 5 6 7; do alike "$back" "$(tile_block "$shot" $i)" || return 1; done
}

tile_turned() { differs_much "$back" "$(tile_block "$(snap turned)" 7)"; }

for spot in "${faces[@]}" "$START" "$GRASS" "$LEVEL1" "${tiles[@]}"; do
  read -r x y _ <<<"$spot"
  on_screen "$x" "$y" || fail "($x, $y) lies off the ${W}x$H screen"
done

make_game_dir
shots="$TEST_TMP/shots"
mkdir -p "$shots"
user_dir="$HOME/.brackwyn game studio/Tilvora"
mkdir -p "$user_dir"
printf '2\n%.0s' {1..12} >"$user_dir/Tilvora.scores" # every level playable, no arrow on the map
main_menu_points "$W" "$H"
start_xvfb "$size"
start_game
wait_for_main_menu

pointer_to 0 0 # off every button
shot=$(snap menu)
for i in "${!faces[@]}"; do
  face_is "$shot" "${faces[$i]}" idle ||
    fail "menu button $((i + 1)) shows no face at ${faces[$i]}: $(pixel_at "$shot" ${faces[$i]})"
done
wait_until 20 start_hovered || fail "START does not take the pointer at $START"
click
wait_until 20 shows_map || fail "no level map: $(pixel_at "$shots/map.bmp" $GRASS) at $GRASS"
problems=$(check_plates "$shots/map.bmp" "$LEVELS") || fail "on the map:"$'\n'"$problems"

pointer_to $LEVEL1
click
read -r x y t <<<"${tiles[7]}"
pointer_to $((x + t * 7 / 8)) $((y + t * 7 / 8)) # below and right of the block looked at
wait_until 30 board_dealt || fail "level 1's tiles do not all show their backs at $TILES"
# The last frames of the deal look as the board does, and take no clicks: a click that came too
# early is given again.
for _ in 1 2 3; do
  click
  wait_until 3 tile_turned && break
done
tile_turned || fail "the click on tile 8 at ($x, $y) did not turn it"

kill -TERM "$GAME_PID"
[[ $(wait_for_exit 30) == 0 ]] || fail "the game did not end cleanly"
echo "screen shapes: menu, map and level 1 whole at $size, and the clicks land"
