#!/usr/bin/env bash
# Windows on small desktops with a window manager (openbox), and the pointer moved by absolute
# moves, as tablets, touch screens, remote desktops and virtual machines move it.
#
# Parts, which ctest runs side by side:
# - `window-1024`: a 1024 x 768 desktop and the 1280 x 720 window chosen: the window and its
#   frame open inside the screen, at the largest 16:9 size whose frame fits; an absolute move and
#   a click on QUIT, then on YES, end the game, and the settings keep 1280 x 720.
# - `fullscreen-800`: an 800 x 600 desktop and the 1920 x 1080 window chosen: the window lies
#   inside the screen; the window manager's full screen (wmctrl) makes the game full screen at
#   the screen's size, drawn whole; absolute clicks on QUIT and YES end it, and the settings say
#   full screen and keep 1920 x 1080.
set -euo pipefail
XVFB_PARTS="window-1024 fullscreen-800"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export INPUT_HOLD=${INPUT_HOLD:-0.2}
source "$TILVORA_TEST_LIB"
take_part "${1:-}"

ASSETS="$TILVORA_BUILD_DIR/generated/assets"

# start_window_manager: openbox on the test's display, once it has taken the screen.
start_window_manager() {
  openbox --sm-disable >"$TEST_TMP/openbox.log" 2>&1 &
  local pid=$!
  disown "$pid"  # no notice from the shell when the clean-up kills it
  on_exit "kill -KILL $pid 2>/dev/null"
  wait_until 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start: $(cat "$TEST_TMP/openbox.log")"
}

# write_settings MODE SIZE: a settings file that starts the game in screen mode MODE with window
# size SIZE of the list.
write_settings() {
  local dir="$HOME/.brackwyn game studio/Tilvora"
  mkdir -p "$dir"
  printf '\xef\xbb\xbf\n; Tilvora Preferences\n[Settings]\nGameScreen = %s\nResolution = %s\n' \
    "$1" "$2" >"$dir/Tilvora.prefs"
}

settings_file() { echo "$HOME/.brackwyn game studio/Tilvora/Tilvora.prefs"; }

# client_area ID: sets WIN_X WIN_Y WIN_W WIN_H, the window's client area on the screen.
client_area() {
  local info
  info=$(xwininfo -id "$1") || fail "no window $1" || return 1
  WIN_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  WIN_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIN_W=$(sed -n 's/^ *Width: *//p' <<<"$info")
  WIN_H=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# frame_extents ID: sets FRAME_L FRAME_R FRAME_T FRAME_B, the window manager's frame round it.
frame_extents() {
  local line
  line=$(xprop -id "$1" _NET_FRAME_EXTENTS) || return 1
  [[ "$line" == *=* ]] || return 1
  IFS=', ' read -r FRAME_L FRAME_R FRAME_T FRAME_B <<<"${line#*= }"
}

# menu_points OX OY W H: the main menu's beige points and the middles of QUIT and of the quit
# dialog's YES, for a game screen of W x H at (OX, OY) of the X screen.
menu_points() {
  eval "$(layout_py "$ASSETS" "$@" <<'PY'
import sys
from layout import Layout
assets, ox, oy, W, H = sys.argv[1], *map(int, sys.argv[2:6])
L = Layout(assets, W, H)
mw, mh = L.size("mainmenu.png")
qw, qh = L.size("quit.png")
# QUIT is the fifth button of the main menu's panel; YES the first of the quit dialog's.
quit_y = L.panel_y + L.panel_h * 920 // 1162 + L.button_h // 2
hp = qh * (H // 2) // mh
wp = hp * qw // qh
px, py = L.cx - wp // 2, L.cy - hp // 2
yes = (px + wp // 2, py + hp * 200 // 585 + L.button_h // 2)
print(f'MAIN_BEIGE="{L.margin + ox} {L.cy + oy}"')
print(f'MAIN_BEIGE_LOW="{L.margin + ox} {L.panel_y + L.panel_h * 9 // 10 + oy}"')
print(f'QUIT_AT="{W // 4 + ox} {quit_y + oy}"')
print(f'YES_AT="{yes[0] + ox} {yes[1] + oy}"')
PY
)"
}

# The largest 16:9 size whose frame fits W x H (no window size of the list fits a desktop this
# small once framed).
sixteen_by_nine() {
  local steps_w=$((($1 - FRAME_L - FRAME_R) / 16)) steps_h=$((($2 - FRAME_T - FRAME_B) / 9))
  local steps=$((steps_w < steps_h ? steps_w : steps_h))
  echo "$((16 * steps)) $((9 * steps))"
}

# inside_screen W H: the window's client area and frame lie on the W x H screen.
inside_screen() {
  ((WIN_X - FRAME_L >= 0 && WIN_Y - FRAME_T >= 0)) ||
    fail "the frame's top-left corner is off the screen: ($((WIN_X - FRAME_L)), $((WIN_Y - FRAME_T)))" ||
    return 1
  ((WIN_X + WIN_W + FRAME_R <= $1 && WIN_Y + WIN_H + FRAME_B <= $2)) ||
    fail "the frame's bottom-right corner is off the $1 x $2 screen:" \
      "($((WIN_X + WIN_W + FRAME_R)), $((WIN_Y + WIN_H + FRAME_B)))"
}

# click_at "X Y": the system pointer moved there by one absolute move, then one left click.
click_at() {
  xdotool mousemove $1
  sleep "$INPUT_HOLD"
  click
}

# opens_fitted SCREEN_W SCREEN_H MODE SIZE: starts the game on a desktop of SCREEN_W x SCREEN_H
# with openbox and checks that its window opens inside the screen at the largest 16:9 size whose
# frame fits, as the log says. Sets WIN (the window) and the client area and frame.
opens_fitted() {
  start_xvfb "$1x$2"
  make_game_dir
  start_window_manager
  write_settings "$3" "$4"
  start_game /LOG
  WIN=$(wait_for_game_window 20)
  wait_until 10 frame_extents "$WIN" || fail "openbox did not frame the window"
  client_area "$WIN"
  local size
  size=$(sixteen_by_nine "$1" "$2")
  [[ "$WIN_W $WIN_H" == "$size" ]] ||
    fail "the window is $WIN_W x $WIN_H, not $size (frame $FRAME_L $FRAME_R $FRAME_T $FRAME_B)"
  inside_screen "$1" "$2"
  wait_for_log_line $'^Screenwidth:\t\t'"$WIN_W"'$'
  wait_for_log_line $'^Screenheight:\t\t'"$WIN_H"'$'
}

window_1024() {
  opens_fitted 1024 768 1 1
  menu_points "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"
  wait_for_main_menu 90
  click_at "$QUIT_AT"
  click_at "$YES_AT"
  [[ $(wait_for_exit 20) == 0 ]] || fail "QUIT and YES by absolute moves did not end the game"
  grep -qx 'Resolution = 1' "$(settings_file)" ||
    fail "the chosen window size was not kept: $(cat "$(settings_file)")"
  grep -qx 'GameScreen = 1' "$(settings_file)" || fail "not windowed: $(cat "$(settings_file)")"
}

fullscreen_800() {
  opens_fitted 800 600 1 3
  menu_points "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"
  wait_for_main_menu 90
  wmctrl -i -r "$WIN" -b add,fullscreen
  wait_for_log_line $'^Opening screen \\(Fullscreen\\):\t\tOK$' 20
  wait_for_log_line $'^Screenwidth:\t\t800$'
  menu_points 0 0 800 600
  wait_for_main_menu 90
  # Drawn whole: the screen's far corner shows the menu's background, not black.
  local shot corner
  shot=$(snap fullscreen)
  corner=$(pixel_at "$shot" 797 597)
  ! pixel_near "$corner" "0,0,0" 8 || fail "black in the corner of the full screen: $corner"
  click_at "$QUIT_AT"
  click_at "$YES_AT"
  [[ $(wait_for_exit 20) == 0 ]] || fail "QUIT and YES by absolute moves did not end the game"
  grep -qx 'GameScreen = 0' "$(settings_file)" ||
    fail "the settings do not say full screen: $(cat "$(settings_file)")"
  grep -qx 'Resolution = 3' "$(settings_file)" ||
    fail "the chosen window size was not kept: $(cat "$(settings_file)")"
}

for part in ${PART:-$XVFB_PARTS}; do
  "${part//-/_}"
done
echo "PASS"
