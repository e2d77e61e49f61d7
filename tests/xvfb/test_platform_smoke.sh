#!/usr/bin/env bash
# The helpers every real-window test stands on: the private X server, pixels read back from
# screenshots, an SDL message box found, titled and dismissed, exit statuses and timeouts.
set -euo pipefail
source "${TILVORA_TEST_LIB:-$(dirname "$0")/lib.sh}"

start_xvfb 640x480
xdpyinfo | grep 'dimensions: *640x480 pixels' >/dev/null || fail "the X screen is not 640x480"

# Pixels: a picture of known colours, read back and compared with a tolerance.
convert -size 8x4 xc:'rgb(10,20,30)' -fill 'rgb(200,100,50)' -draw 'point 5,2' "$TEST_TMP/p.png"
[[ $(pixel_at "$TEST_TMP/p.png" 0 0) == 10,20,30 ]] || fail "pixel (0,0): $(pixel_at "$TEST_TMP/p.png" 0 0)"
[[ $(pixel_at "$TEST_TMP/p.png" 5 2) == 200,100,50 ]] || fail "pixel (5,2)"
pixel_near 10,20,30 12,18,30 || fail "pixel_near within the tolerance"
! pixel_near 10,20,30 14,20,30 || fail "pixel_near beyond the tolerance"
screenshot "$TEST_TMP/root.png"
[[ $(pixel_at "$TEST_TMP/root.png" 639 479) =~ ^[0-9]+,[0-9]+,[0-9]+$ ]] || fail "screenshot unreadable"
# The quick path: a BMP screenshot, and pixels, blocks and rows read back from BMP files (ctest
# passes xshot's path).
[[ -n "$XSHOT" ]] || fail "no xshot: TILVORA_XSHOT is ${TILVORA_XSHOT:-unset}"
screenshot "$TEST_TMP/root.bmp"
[[ $(pixel_at "$TEST_TMP/root.bmp" 639 479) == "$(pixel_at "$TEST_TMP/root.png" 639 479)" ]] ||
  fail "the BMP screenshot differs from ImageMagick's"
! pixel_at "$TEST_TMP/root.bmp" 640 0 2>/dev/null || fail "a pixel beside the screen was read"
convert "$TEST_TMP/p.png" "BMP3:$TEST_TMP/p.bmp"
[[ $(pixel_at "$TEST_TMP/p.bmp" 5 2) == 200,100,50 && $(pixel_at "$TEST_TMP/p.bmp" 4 2) == 10,20,30 ]] ||
  fail "pixels of a BMP: $(pixel_at "$TEST_TMP/p.bmp" 5 2)"
[[ $(rgb_of "$TEST_TMP/p.bmp" 4 2 2 1 | od -An -v -tu1 | tr -s ' \n' ' ') == " 10 20 30 200 100 50 " ]] ||
  fail "a row of a BMP"
# Half the width dark, averaged down to 4 x 4: two columns of the colour, two of black; a block of
# 6 splits the middle columns' pixels between them.
convert -size 8x8 xc:black -fill 'rgb(200,100,40)' -draw 'rectangle 0,0 3,7' "BMP3:$TEST_TMP/half.bmp"
row=" 200 100 40 200 100 40 0 0 0 0 0 0"
[[ $(block_of "$TEST_TMP/half.bmp" 0 0 8) == "$row$row$row$row " ]] ||
  fail "an 8 x 8 block: $(block_of "$TEST_TMP/half.bmp" 0 0 8)"
row=" 200 100 40 67 33 13 0 0 0 0 0 0"
[[ $(block_of "$TEST_TMP/half.bmp" 2 1 6) == "$row$row$row$row " ]] ||
  fail "a 6 x 6 block: $(block_of "$TEST_TMP/half.bmp" 2 1 6)"
alike "$(block_of "$TEST_TMP/half.bmp" 0 0 8)" "$(block_of "$TEST_TMP/half.bmp" 0 0 8 8)" &&
  ! alike "$(block_of "$TEST_TMP/half.bmp" 0 0 8)" "$(block_of "$TEST_TMP/half.bmp" 2 1 6)" &&
  differs_much "$(block_of "$TEST_TMP/half.bmp" 0 0 8)" "$(block_of "$TEST_TMP/half.bmp" 4 0 4)" ||
  fail "alike and differs_much"

# Files and log lines appear; missing ones time out with a failure instead of hanging.
(sleep 0.3 && printf 'Opening screen (Windowed):\t\tOK\n' >"$TEST_TMP/log.txt") &
wait_for_file "$TEST_TMP/log.txt" 5
wait_for_log_line $'^Opening screen \\(Windowed\\):\t\tOK$' 5 "$TEST_TMP/log.txt"
! wait_for_file "$TEST_TMP/never" 1 2>/dev/null || fail "wait_for_file did not time out"

# An SDL message box, as the game shows for a fatal error: found, titled, dismissed.
if python3 -c 'import ctypes; ctypes.CDLL("libSDL2-2.0.so.0")' 2>/dev/null; then
  start_program python3 -c '
import ctypes, sys
sdl = ctypes.CDLL("libSDL2-2.0.so.0")
sys.exit(sdl.SDL_ShowSimpleMessageBox(0x10, b"Tilvora::Error", b"The data cannot be read.", None))'
  box=$(wait_for_message_box 10)
  [[ $(window_title "$box") == "Tilvora::Error" ]] || fail "title: $(window_title "$box")"
  dismiss_message_box "$box"
  [[ $(wait_for_exit 10) == 0 ]] || fail "the message box did not end with OK"
fi

# Exit statuses: a signal shows as 128 + its number; a program that will not end times out.
start_program sleep 30
kill -TERM "$GAME_PID"
[[ $(wait_for_exit 5) == 143 ]] || fail "SIGTERM status"
start_program sleep 30
status=$(wait_for_exit 1 2>/dev/null) && fail "wait_for_exit did not time out"
[[ $status == timeout ]] || fail "timeout status: $status"
echo "platform smoke: OK"
