#!/usr/bin/env bash
# The real game with its generated data: every asset loads, the splash picture is on the screen
# during the splash, and the menu music is really mixed (the disk audio driver records the mix).
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 1920x1080
make_game_dir
[[ -e "$GAME_DIR/Tilvora.data" ]] || fail "no Tilvora.data in $TILVORA_BUILD_DIR"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$TEST_TMP/mix.raw"
start_game /LOG

# The splash lasts 101 frames (about 1.7 s): its picture covers the screen from the first frame.
# The screen is watched from the start, so that a busy machine cannot let the splash pass between
# the log's last line and the first look.
# The picture read once into a BMP, whose pixels are quick to read back.
splash="$TEST_TMP/splash-picture.bmp"
convert "$TILVORA_BUILD_DIR/generated/assets/bgs_16x9.png" -alpha off -type TrueColor "BMP3:$splash" ||
  fail "cannot read the splash picture"
matches=0
shows_splash() {
  local xy x y
  screenshot "$TEST_TMP/splash.bmp" || return 1
  matches=0
  for xy in "960 200" "960 540" "300 900" "1600 900" "100 100"; do
    read -r x y <<<"$xy"
    if pixel_near "$(pixel_at "$TEST_TMP/splash.bmp" "$x" "$y")" "$(pixel_at "$splash" "$x" "$y")" 6; then
      matches=$((matches + 1))
    fi
  done
  ((matches >= 4))
}
wait_until 60 shows_splash || fail "the screen does not show the splash picture ($matches of 5 pixels)"

wait_for_log_line "^TileSize: " 60
log=$(game_log)
if grep -q 'FAILED' "$log"; then fail "a load failed: $(grep FAILED "$log")"; fi
[[ $(grep -c '^Load asset (' "$log") -ge 55 ]] || fail "too few asset lines"

# Music plays from the first frame: after a few seconds the recorded mix is not silence. The disk
# driver records the mix as it is played: 44100 frames of 2 channels of 2 bytes a second.
mixed_seconds() { (($(stat -c %s "$TEST_TMP/mix.raw" 2>/dev/null || echo 0) >= $1 * 44100 * 4)); }
wait_until 30 mixed_seconds 4 || fail "less than 4 s of the mix recorded after 30 s"
kill -TERM "$GAME_PID"
wait_for_exit 30 >/dev/null
python3 - "$TEST_TMP/mix.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
loud = sum(1 for s in samples if abs(s) > 300)
print("samples", len(samples), "loud", loud)
sys.exit(0 if len(samples) > 44100 and loud > len(samples) // 20 else 1)
PY
echo "assets: OK"
