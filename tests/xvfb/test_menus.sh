#!/usr/bin/env bash
# The menus in a real window: from the main menu through settings (music off, next language,
# OK), help, credits and the quit dialog's YES, with the real pointer; then the settings file
# holds the changes and a screenshot of every screen shows its panel where the layout puts it.
# Then the first click after each change of screen mode acts.
#
# Parts, which ctest runs as tests of their own side by side: `test_menus.sh walk` the walk
# through the menus, `test_menus.sh reopen-FROM-CLICKS` one case of the clicks after a change of
# mode (from mode FROM, CLICKS clicks on the mode row); no argument runs them all, in turn.
set -euo pipefail
XVFB_PARTS="walk reopen-0-1 reopen-0-2 reopen-1-2"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Held input has to outlast a few frames even on a busy machine.
export INPUT_HOLD=${INPUT_HOLD:-0.2}
source "$TILVORA_TEST_LIB"
take_part "${1:-}"

SCREEN_W=1280
SCREEN_H=720
ASSETS="$TILVORA_BUILD_DIR/generated/assets"

# Every position below follows from the screen size and the pictures' own sizes, read from the
# generated pictures, by the menu layout rules (integer division, nearest with halves to even).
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
out = {}
def panel(name, prefix):
    w, h = size(name)
    hp = div(h * div(H, 2), h11)
    wp = div(hp * w, h)
    px, py = cx - div(wp, 2), cy - div(hp, 2)
    out.update({f"{prefix}_X": px, f"{prefix}_Y": py, f"{prefix}_W": wp, f"{prefix}_H": hp})
    # A spot of the teal title band beside the title, and one of the beige inside.
    out[f"{prefix}_TEAL"] = f"{px + div(wp * 8, 100)} {py + div(hp * 60, h)}"
    return px, py, wp, hp, h
mp_w, mp_h = round(mpw), div(H, 2)
mp_x, mp_y = cx - div(mp_w, 2), cy - div(mp_h, 2)
out["MAIN_TEAL"] = f"{mp_x + div(mp_w * 8, 100)} {mp_y + div(mp_h * 60, h11)}"
out["MAIN_BEIGE"] = f"{mp_x + div(mp_w * 8, 100)} {cy}"
bx = div(W, 4) - div(bw, 2)
for i, top in enumerate([200, 380, 560, 740, 920], 1):
    out[f"MAIN_{i}"] = f"{bx + div(bw, 2)} {mp_y + div(mp_h * top, 1162) + div(bh, 2)}"
px, py, wp, hp, h = panel("settings.png", "SET")
wr = div(wp * 920, 1000)
hr = div(wr * 60, 920)
for i, top in enumerate([200, 280, 360, 440, 520], 1):
    out[f"SET_ROW{i}"] = f"{px + div(wp, 2)} {py + div(hp * top, 868) + div(hr, 2)}"
ok_x = px + div(bw * 40, 797)
out["SET_OK"] = f"{ok_x + div(bw, 2)} {py + div(hp * 680, 868) + div(bh, 2)}"
out["SET_BEIGE"] = f"{px + div(wp, 2)} {py + div(hp * 600, 868)}"
px, py, wp, hp, h = panel("credits.png", "INFO")
out["INFO_BACK"] = f"{bx + div(bw, 2)} {py + div(hp * 860, 1030) + div(bh, 2)}"
out["INFO_BEIGE"] = f"{px + div(wp * 6, 100)} {py + div(hp * 800, 1030)}"
px, py, wp, hp, h = panel("quit.png", "QUIT")
out["QUIT_YES"] = f"{px + div(wp, 2)} {py + div(hp * 200, 585) + div(bh, 2)}"
out["QUIT_BEIGE"] = f"{px + div(wp * 8, 100)} {py + div(hp, 2)}"
for k, v in out.items():
    print(f'{k}="{v}"')
PY
)"

PANEL_BEIGE="234,221,199"
TITLE_TEAL="0,167,157"

# shows_panel NAME "X Y" "X Y": a fresh screenshot with the beige inside and the teal title band
# of the panel at the two spots.
shows_panel() {
  local shot="$SHOTS/$1.bmp"
  screenshot "$shot" || return 1
  pixel_near "$(pixel_at "$shot" $2)" "$PANEL_BEIGE" &&
    pixel_near "$(pixel_at "$shot" $3)" "$TITLE_TEAL"
}

wait_for_panel() {
  wait_until 20 shows_panel "$@" && return 0
  local shot="$SHOTS/$1.bmp"
  fail "no $1 panel on the screen: $(pixel_at "$shot" $2) at $2 (beige?)," \
    "$(pixel_at "$shot" $3) at $3 (teal?); the log ends with: $(tail -n 5 "$(game_log)")"
}

# press "X Y": the game's pointer to (X, Y), then one left click.
press() {
  pointer_to $1
  click
}

start_xvfb "${SCREEN_W}x${SCREEN_H}"
make_game_dir
SHOTS="$TEST_TMP/shots"
mkdir -p "$SHOTS"
prefs="$HOME/.brackwyn game studio/Tilvora/Tilvora.prefs"

# The walk through the menus with the pointer, then the settings file.
walk() {
  start_game /LOG
  wait_for_game_window 20 >/dev/null
  wait_for_panel main "$MAIN_BEIGE" "$MAIN_TEAL"

  press "$MAIN_2"
  wait_for_panel settings "$SET_BEIGE" "$SET_TEAL"
  press "$SET_ROW2"   # music: off
  press "$SET_ROW1"   # the next language of the pack
  press "$SET_OK"
  wait_for_log_line $'^Music:\t\tOFF$'
  wait_for_log_line $'^Load language \\(.*\\):\t\tOK$'
  language=$(sed -n 's/^Load language (\(.*\)):\t\tOK$/\1/p' "$(game_log)" | tail -n 1)
  [[ -n "$language" && "$language" != "en_GB" ]] || fail "the language did not change: '$language'"
  wait_for_panel main-after-settings "$MAIN_BEIGE" "$MAIN_TEAL"

  press "$MAIN_3"
  wait_for_panel help "$INFO_BEIGE" "$INFO_TEAL"
  press "$INFO_BACK"
  wait_for_panel main-after-help "$MAIN_BEIGE" "$MAIN_TEAL"

  press "$MAIN_4"
  wait_for_panel credits "$INFO_BEIGE" "$INFO_TEAL"
  press "$INFO_BACK"
  wait_for_panel main-after-credits "$MAIN_BEIGE" "$MAIN_TEAL"

  press "$MAIN_5"
  wait_for_panel quit "$QUIT_BEIGE" "$QUIT_TEAL"
  press "$QUIT_YES"
  status=$(wait_for_exit 10)
  [[ "$status" == 0 ]] || fail "the game ended with status $status: $(game_output)"

  prefs=$(find "$HOME" -name Tilvora.prefs -type f | head -n 1)
  [[ -n "$prefs" ]] || fail "no settings file under $HOME"
  grep -qx 'Music = 0' "$prefs" || fail "music is not off in $prefs: $(cat "$prefs")"
  grep -qx "Language = $language" "$prefs" || fail "language $language not in $prefs: $(cat "$prefs")"
  grep -qx 'Sounds = 1' "$prefs" || fail "sound effects changed in $prefs"
}

# After OK re-opens the screen in another mode, the very first click on the main menu acts: the
# OK click's release went to the closed window, and a pointer let go in a window (right button)
# is taken back by full screen.
reopen() {
  local ran=0
  mkdir -p "$(dirname "$prefs")"
  while read -r from clicks let_go; do
    [[ -z "$PART" || "$PART" == "reopen-$from-$clicks" ]] || continue
    ran=$((ran + 1))
    printf '[Settings]\nGameScreen = %s\nResolution = 1\n' "$from" >"$prefs"
    start_game
    wait_for_game_window 20 >/dev/null
    wait_for_panel "reopen-$from-main" "$MAIN_BEIGE" "$MAIN_TEAL"
    press "$MAIN_2"
    wait_for_panel "reopen-$from-settings" "$SET_BEIGE" "$SET_TEAL"
    for ((i = 0; i < clicks; i++)); do press "$SET_ROW4"; done
    pointer_to $SET_OK
    if ((let_go)); then click 3; fi
    click
    wait_for_panel "reopen-$from-$clicks-main" "$MAIN_BEIGE" "$MAIN_TEAL"
    wait_for_still_screen 30 # the menu shows under the sliding splash first, and takes clicks once the slide ends
    press "$MAIN_3"
    wait_for_panel "reopen-$from-$clicks-help" "$INFO_BEIGE" "$INFO_TEAL"
    kill -TERM "$GAME_PID"
    status=$(wait_for_exit 30)
    [[ "$status" == 0 ]] || fail "the game ended with status $status after a re-open"
    grep -q "^GameScreen = $(((from + clicks) % 3))" "$prefs" || fail "mode not saved: $(cat "$prefs")"
  done <<'CASES'
0 1 0
0 2 0
1 2 1
CASES
  ((ran > 0)) || fail "no case of part $PART"
}

if [[ -z "$PART" || "$PART" == walk ]]; then walk; fi
if [[ -z "$PART" || "$PART" == reopen-* ]]; then reopen; fi
echo "menus: settings, help, credits and quit work in a real window; clicks act after a re-open"
