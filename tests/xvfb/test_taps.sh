#!/usr/bin/env bash
# Quick taps in a real window: a left click and key presses sent by xdotool as a press and its
# release at once, so that both land between two frames. `xdotool click 1` on SETTINGS opens the
# settings screen, `xdotool key Escape` leaves it, F2 saves a screenshot, M switches the music off
# and Escape on the main menu ends the game, which then saves the music off.
set -euo pipefail
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
source "$TILVORA_TEST_LIB"

SCREEN_W=1280
SCREEN_H=720
ASSETS="$TILVORA_BUILD_DIR/generated/assets"

# The main menu's SETTINGS button and two spots of each panel, from the screen size and the
# pictures' own sizes by the menu layout rules (integer division, nearest with halves to even).
eval "$(python3 - "$ASSETS" "$SCREEN_W" "$SCREEN_H" <<'PY'
import struct, sys
assets, W, H = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def size(name):
    with open(f"{assets}/{name}", "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])
def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]
def div(a, b):  # truncating toward zero
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q
w11, h11 = size("mainmenu.png")
wb, hb = size("button.png")
wl, hl = size("logo.png")
mpw = f32(H / 2.0 * w11 / h11)
scale = f32(mpw / f32(1.8))
bw, bh = round(scale), round(scale * hb / wb)
logo_h = round(W / 100.0 * 25 * hl / wl)
cx, cy = div(W, 4), div(H - logo_h, 2) + logo_h
mp_w, mp_h = round(mpw), div(H, 2)
mp_x, mp_y = cx - div(mp_w, 2), cy - div(mp_h, 2)
print(f'MAIN_TEAL="{mp_x + div(mp_w * 8, 100)} {mp_y + div(mp_h * 60, h11)}"')
print(f'MAIN_BEIGE="{mp_x + div(mp_w * 8, 100)} {cy}"')
bx = div(W, 4) - div(bw, 2)
print(f'MAIN_SETTINGS="{bx + div(bw, 2)} {mp_y + div(mp_h * 380, 1162) + div(bh, 2)}"')
w, h = size("settings.png")
hp = div(h * div(H, 2), h11)
wp = div(hp * w, h)
px, py = cx - div(wp, 2), cy - div(hp, 2)
print(f'SET_TEAL="{px + div(wp * 8, 100)} {py + div(hp * 60, h)}"')
print(f'SET_BEIGE="{px + div(wp, 2)} {py + div(hp * 600, 868)}"')
PY
)"

PANEL_BEIGE="234,221,199"
TITLE_TEAL="0,167,157"

shows_panel() {
  local shot="$SHOTS/$1.bmp"
  screenshot "$shot" || return 1
  pixel_near "$(pixel_at "$shot" $2)" "$PANEL_BEIGE" &&
    pixel_near "$(pixel_at "$shot" $3)" "$TITLE_TEAL"
}

wait_for_panel() {
  wait_until 60 shows_panel "$@" && return 0
  fail "no $1 panel on the screen; the log ends with: $(tail -n 5 "$(game_log)")"
}

start_xvfb "${SCREEN_W}x${SCREEN_H}"
make_game_dir
SHOTS="$TEST_TMP/shots"
mkdir -p "$SHOTS"
start_game /LOG
wait_for_game_window 90 >/dev/null
wait_for_panel main "$MAIN_BEIGE" "$MAIN_TEAL"

pointer_to $MAIN_SETTINGS
xdotool click 1
wait_for_panel settings "$SET_BEIGE" "$SET_TEAL"

xdotool key Escape
wait_for_panel main-again "$MAIN_BEIGE" "$MAIN_TEAL"

xdotool key F2
wait_for_log_line $'^Saving screenshot:\t\tOK$' 30
userdir="$HOME/.brackwyn game studio/Tilvora"
ls "$userdir"/*.bmp >/dev/null 2>&1 || fail "no screenshot in $userdir"

xdotool key m
sleep 0.2  # a few frames: M and Escape must not land in the same frame
xdotool key Escape
status=$(wait_for_exit 60)
[[ "$status" == 0 ]] || fail "the game ended with status $status: $(game_output)"
grep -qx 'Music = 0' "$userdir/Tilvora.prefs" ||
  fail "the tap of M did not switch the music off: $(cat "$userdir/Tilvora.prefs")"
echo "taps: OK"
