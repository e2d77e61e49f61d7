#!/usr/bin/env bash
# The game under a Wayland compositor: weston on its x11 backend inside a private Xvfb, whose
# output is weston's own X window, so screenshots of the Xvfb screen show what weston shows, and
# xdotool's input on the Xvfb reaches the game through weston. A short walk in full screen (main
# menu, START clicked to the level select, Escape back to the main menu, then the keys to level 1
# and a tile turned, a quit signal that saves) natively with each renderer and on X11 through
# XWayland; natively also a window drawn with OpenGL that shows up before it ever has the focus,
# and the box of a screen that cannot open.
#
# Parts, which ctest runs side by side: `native-software` and `native-opengl` (the walk with
# SDL_VIDEODRIVER=wayland and TILVORA_RENDERER forcing one renderer; then the screen box, and the
# window), `xwayland` (the walk on X11 through weston's XWayland, the renderer unforced).
set -euo pipefail
XVFB_PARTS="native-software native-opengl xwayland"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Held input has to outlast a few frames, and it passes through the compositor on its way.
export INPUT_HOLD=${INPUT_HOLD:-0.2}
source "$TILVORA_TEST_LIB"
take_part "${1:-}"

# The walk only needs a real window: the game built without the sanitizers costs far less CPU.
[[ -n "${TILVORA_PLAIN_BIN:-}" && -x "$TILVORA_PLAIN_BIN" ]] && TILVORA_BIN=$TILVORA_PLAIN_BIN

# No quiet skips: a machine without the compositor, XWayland or zenity is told what to install.
for program in weston Xwayland zenity; do
  command -v "$program" >/dev/null ||
    fail "$program is not installed (scripts/install-deps.sh test installs weston, xwayland, zenity)"
done

W=1280
H=720
main_menu_points "$W" "$H"
eval "$(python3 - "$W" "$H" <<'EOF'
import struct, sys
W, H = int(sys.argv[1]), int(sys.argv[2])
f32 = lambda v: struct.unpack('f', struct.pack('f', v))[0]
nearest = round  # halves to even
logo_h = nearest(W / 100 * 25 * 400 / 960)
centre_y = (H - logo_h) // 2 + logo_h
hp = H // 2
panel_y = centre_y - hp // 2
panel_w = f32((H / 2.0) * 700 / 1162)
bh = nearest(f32(panel_w / f32(1.8)) * 120 / 326)
print(f"START_X={W // 4} START_Y={panel_y + hp * 200 // 1162 + bh // 2}")
EOF
)"

# The top-left tile of level 1's board (left, top, size), which the keys' focus starts on.
read -r TILE_X TILE_Y TILE_S < <(layout_py "$TILVORA_BUILD_DIR/generated/assets" "$W" "$H" <<'PY'
import sys
from layout import Layout
print(*Layout(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])).tiles(4, 2)[0])
PY
)
tile_block() { block_of "$(snap "$1")" "$TILE_X" "$TILE_Y" "$TILE_S"; }
# The tile lies still (the deal is over) and is not what the level select showed there.
tile_resting() {
  local a b
  a=$(tile_block rest-a) && sleep 0.4 && b=$(tile_block rest-b) && alike "$a" "$b" &&
    ! alike "$a" "$MAP_BLOCK"
}
tile_turned() {
  local now
  now=$(tile_block turned) && differs_much "$1" "$now"
}

start_xvfb "${W}x${H}"
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"
shots="$TEST_TMP/shots"
mkdir -p "$shots"

WESTON_PID=""
WAYLAND_NAME="tilvora-$$"
XWAYLAND_DISPLAY=""
stop_weston() {
  [[ -n "$WESTON_PID" ]] || return 0
  kill -TERM "$WESTON_PID" 2>/dev/null || true
  wait_until 5 bash -c "! kill -0 $WESTON_PID 2>/dev/null" || kill -KILL "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=""
}
on_exit stop_weston

# start_weston [--xwayland]: weston nested in the Xvfb, its output the size of the Xvfb screen,
# drawn with pixman (no GPU here, and GL in software would cost more CPU than the game). Its
# socket lives in XDG_RUNTIME_DIR, which make_game_dir made with mode 0700 as weston demands.
start_weston() {
  weston --backend=x11-backend.so --use-pixman --width="$W" --height="$H" \
    --socket="$WAYLAND_NAME" --idle-time=0 "$@" >"$TEST_TMP/weston.log" 2>&1 &
  WESTON_PID=$!
  STARTED_PIDS+=("$WESTON_PID")
  if ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_NAME"; then
    cat "$TEST_TMP/weston.log" >&2
    fail "weston did not start (as $(id -un), XDG_RUNTIME_DIR mode" \
      "$(stat -c %a "$XDG_RUNTIME_DIR"))"
    return 1
  fi
  if [[ " $* " == *" --xwayland "* ]]; then
    wait_until 20 grep -q 'xserver listening on display' "$TEST_TMP/weston.log" ||
      fail "weston started no XWayland: $(cat "$TEST_TMP/weston.log")" || return 1
    XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
      "$TEST_TMP/weston.log" | head -n 1)
  fi
  # The desktop is up once weston's window shows its background rather than the Xvfb's black.
  wait_until 20 desktop_shown || fail "weston's output never showed on the Xvfb screen"
}

desktop_shown() {
  [[ "$(pixel_at "$(snap desktop)" $((W / 2)) $((H / 2)))" != "0,0,0" ]]
}
left_main_menu() { ! pixel_near "$(pixel_at "$(snap now)" $MAIN_BEIGE)" "$PANEL_BEIGE"; }

# start_native [ENV...]: the game on native Wayland, without the X display the test drives.
start_native() {
  pushd "$GAME_DIR" >/dev/null
  start_program env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$WAYLAND_NAME" "$@" \
    "$GAME_BIN" /LOG
  popd >/dev/null
}

# start_xwayland_game: the game on X11, through weston's XWayland.
start_xwayland_game() {
  pushd "$GAME_DIR" >/dev/null
  start_program env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$XWAYLAND_DISPLAY" \
    "$GAME_BIN" /LOG
  popd >/dev/null
}

# How far the game's pointer goes for one pixel of the X pointer. Nested in X, weston never makes
# the pointer lock the game asks for active, so SDL is sent both the pointer's new position and
# its relative motion and adds the two: from the corner a move counts twice. Further moves mix
# the X pointer's position with the game's own, so the walk only points from the corner.
POINTER_SCALE=1
measure_pointer_scale() {
  local corner moved
  xdotool mousemove_relative -- -10000 -10000
  sleep "$INPUT_HOLD"
  corner=$(snap corner)
  xdotool mousemove_relative -- 150 150
  sleep "$INPUT_HOLD"
  moved=$(snap moved)
  if differs_much "$(block_of "$corner" 302 304 16)" "$(block_of "$moved" 302 304 16)"; then
    POINTER_SCALE=2
  elif differs_much "$(block_of "$corner" 152 154 16)" "$(block_of "$moved" 152 154 16)"; then
    POINTER_SCALE=1
  else
    fail "the game's pointer did not follow the X pointer" || return 1
  fi
  echo "the game's pointer moves $POINTER_SCALE pixels for one of the X pointer"
}
pointer_to() {
  xdotool mousemove_relative -- -10000 -10000 || return 1
  sleep "$INPUT_HOLD"
  xdotool mousemove_relative -- $(($1 / POINTER_SCALE)) $(($2 / POINTER_SCALE)) || return 1
  sleep "$INPUT_HOLD"
}

# The walk, the game already started on a full screen: each step is seen on the screen, so every
# move, click and key is known to have passed through the compositor.
walk() {
  local what=$1
  wait_for_main_menu 90 || fail "$what: $(game_output)" || return 1
  measure_pointer_scale || return 1
  pointer_to "$START_X" "$START_Y"
  click
  wait_until 20 left_main_menu || fail "$what: START's click did not reach the game" || return 1
  # Escape on the level select goes back to the main menu: a key through the compositor.
  key Escape
  wait_until 20 shows_main_menu || fail "$what: Escape did not go back to the main menu" ||
    return 1
  # Play from the keys: Down shows the focus on START, Return opens the level select, space
  # starts level 1, and once its tiles lie still Return turns the focused top-left one.
  key Down
  key Return
  wait_until 20 left_main_menu || fail "$what: Return on START did not open the level select" ||
    return 1
  sleep 0.5
  MAP_BLOCK=$(tile_block map)
  key space
  wait_until 20 tile_resting || fail "$what: level 1's tiles did not come to rest" || return 1
  local back
  back=$(tile_block back)
  key Return
  wait_until 5 tile_turned "$back" || fail "$what: Return did not turn the focused tile" ||
    return 1
  # A quit signal ends the game as its window's close does: saved, with status 0.
  kill -TERM "$GAME_PID"
  local status
  status=$(wait_for_exit 20) || return 1
  [[ "$status" == 0 ]] || fail "$what: exit status $status: $(game_output)" || return 1
  grep -q '^GameScreen = 0' "$userdir/Tilvora.prefs" ||
    fail "$what: no settings saved at the end"
}

# A screen that cannot be opened shows the designed box: under Wayland SDL runs zenity for it.
# OpenGL forced where no driver loads cannot open; the box takes Return through weston.
screen_box() {
  rm -f "$userdir"/Log*.log
  start_native TILVORA_RENDERER=opengl LIBGL_DRIVERS_PATH=/nonexistent
  wait_for_log_line $'Opening screen \\(Fullscreen\\):\t\tFAILED' 20
  wait_until 20 game_zenity || fail "no zenity box: $(game_output)" || return 1
  local args
  args=$(tr '\0' ' ' <"/proc/$(game_zenity)/cmdline")
  [[ "$args" == *"--title Tilvora::Error"* && "$args" == *"The screen could not be opened"* ]] ||
    fail "the box is not the screen's: $args" || return 1
  # The box is on weston's screen, with the keyboard's focus: Return is its OK.
  wait_until 10 box_shown || fail "the box never showed on the screen" || return 1
  key Return
  local status
  status=$(wait_for_exit 20) || return 1
  # A fatal report ends the run as failed, with nothing saved.
  [[ "$status" == 1 ]] || fail "the screen error ended with $status"
}

# game_zenity: the zenity the game's box process runs, by its process id.
game_zenity() {
  local pid parent grandparent
  for pid in $(pgrep -x zenity); do
    parent=$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null) || continue
    grandparent=$(awk '{print $4}' "/proc/$parent/stat" 2>/dev/null) || continue
    [[ "$grandparent" == "$GAME_PID" ]] && echo "$pid" && return 0
  done
  return 1
}

# The box's dialog is GTK's light grey, a colour weston's desktop does not have.
box_shown() { colour_somewhere 246 245 244 box; }

# A window drawn with OpenGL shows up although it has never had the focus: its first frame is
# drawn anyway, and the compositor shows a window once it has a picture.
opengl_window() {
  sed -i 's/^GameScreen = .*/GameScreen = 1/; s/^Resolution = .*/Resolution = 0/' \
    "$userdir/Tilvora.prefs"
  start_native TILVORA_RENDERER=opengl
  wait_until 30 colour_somewhere 234 221 199 window || fail "the OpenGL window never showed: $(game_output)" ||
    return 1
  kill -TERM "$GAME_PID"
  wait_for_exit 20 >/dev/null
}

# colour_somewhere R G B NAME: many pixels of that colour on the screen (one in 7 looked at),
# wherever a window went: the main menu's beige panel, the box's grey.
colour_somewhere() {
  rgb_of "$(snap "$4")" | python3 -c '
import sys
r, g, b = map(int, sys.argv[1:4])
d = sys.stdin.buffer.read()
n = sum(1 for i in range(0, len(d) - 2, 3 * 7)
        if abs(d[i] - r) <= 3 and abs(d[i + 1] - g) <= 3 and abs(d[i + 2] - b) <= 3)
sys.exit(0 if n > 2000 else 1)' "$1" "$2" "$3"
}

run_part() {
  case "$1" in
    native-software | native-opengl)
      local renderer=${1#native-}
      start_weston
      start_native TILVORA_RENDERER="$renderer"
      walk "native Wayland, $renderer"
      grep -qa $'Opening screen (Fullscreen):\t\tOK' "$(game_log)" || fail "no screen opened"
      if [[ "$renderer" == software ]]; then
        screen_box
      else
        opengl_window
      fi
      ;;
    xwayland)
      start_weston --xwayland
      start_xwayland_game
      walk "XWayland"
      ;;
  esac
  stop_weston
}

if [[ -n "$PART" ]]; then
  run_part "$PART"
else
  for p in $XVFB_PARTS; do
    rm -rf "$HOME" && mkdir -p "$HOME"
    run_part "$p"
  done
fi
echo "PASS: $PART"
