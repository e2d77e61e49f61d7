#!/usr/bin/env bash
# The PNG decoder that does not start: the sprite layer reports its own failure, with /LOG (where
# the log header has already brought video up to count the monitors) exactly as without it: the
# subsystem error in a message box, "InitSprite: FAILED" as the last log line, status 1 and no
# settings written. The decoder's start is made to fail by a stand-in preloaded before SDL_image.
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 1280x720
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"
cat >"$TEST_TMP/no_png.c" <<'C'
int IMG_Init(int flags) {
  (void)flags;
  return 0; /* not one of the decoders asked for */
}
C
cc -shared -fPIC -o "$TEST_TMP/no_png.so" "$TEST_TMP/no_png.c" || fail "cannot build the stand-in"

for args in "/LOG" ""; do
  rm -rf "$userdir"
  LD_PRELOAD="$TEST_TMP/no_png.so" start_game $args
  box=$(wait_for_message_box 30) || fail "no message box (args '$args'); the game printed:" \
    "$(game_output)"
  [[ "$(window_title "$box")" == Tilvora::* ]] || fail "message box title: $(window_title "$box")"
  if [[ -n "$args" ]]; then
    log=$(game_log)
    tail -n 1 "$log" | grep -qx $'InitSprite:\t\tFAILED' ||
      fail "last log line: $(tail -n 1 "$log")"
  fi
  dismiss_message_box "$box"
  status=$(wait_for_exit 20)
  [[ "$status" == 1 ]] || fail "exit status $status (args '$args')"
  [[ ! -e "$userdir/Tilvora.prefs" ]] || fail "a fatal report wrote the settings"
done
echo "image decoder: its failed start is reported with and without the log"
