#!/usr/bin/env bash
# The real game's start-up: without a data pack it reports the missing font in a message box,
# logs the failure, writes no settings and ends with status 1; with its data it opens the screen
# in each of the three modes and a termination request ends it normally, saving the settings.
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 1920x1080
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"

# --- no data pack ---
mv "$GAME_DIR/Tilvora.data" "$TEST_TMP/Tilvora.data"
start_game /LOG
box=$(wait_for_message_box 30)
log=$(game_log)
grep -qx 'Tilvora' "$log" || fail "log has no title line"
grep -qx '\[SYSTEM DETAILS\]' "$log" || fail "log has no system details"
grep -qx $'InitSound:\t\tOK' "$log" || fail "the subsystems did not start before the failure"
tail -n 1 "$log" | grep -qx $'Load asset (font):\t\tFAILED' || fail "last log line: $(tail -n 1 "$log")"
[[ "$(window_title "$box")" == Tilvora::* ]] || fail "message box title: $(window_title "$box")"
dismiss_message_box "$box"
wait_for_exit 20 >"$TEST_TMP/status"
status=$(cat "$TEST_TMP/status")
[[ "$status" == 1 ]] || fail "exit status $status after a fatal report"
[[ ! -e "$userdir/Tilvora.prefs" ]] || fail "a fatal report wrote the settings"
mv "$TEST_TMP/Tilvora.data" "$GAME_DIR/Tilvora.data"

# --- each screen mode ---
names=(Fullscreen Windowed Borderless)
sizes=(1920x1080 1280x720 1920x1080)
for mode in 0 1 2; do
  rm -rf "$userdir"
  mkdir -p "$userdir"
  printf '[Settings]\nGameScreen = %s\nResolution = 1\n' "$mode" >"$userdir/Tilvora.prefs"
  start_game /LOG
  wait_for_log_line "^TileSize: " 60
  log=$(game_log)
  grep -q "^Opening screen (${names[$mode]}):"$'\t\tOK' "$log" || fail "mode $mode did not open"
  window=$(wait_for_game_window 20)
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [[ "$geometry" == "${sizes[$mode]}" ]] || fail "mode $mode window is $geometry"
  kill -TERM "$GAME_PID"
  wait_for_exit 30 >"$TEST_TMP/status"
  status=$(cat "$TEST_TMP/status")
  [[ "$status" == 0 ]] || fail "mode $mode ended with $status"
  grep -q "^GameScreen = $mode" "$userdir/Tilvora.prefs" || fail "settings not saved in mode $mode"
  [[ -s "$userdir/Tilvora.scores" ]] || fail "progress not saved in mode $mode"
done
echo "start-up: OK"
