#!/usr/bin/env bash
# A machine without a sound device: the real game ends with the designed report, but stderr and
# the log say SDL's reason and the two ways on, and ALSA's own lines stay off stderr; with
# --no-sound in either place the game plays (silently), and /LOG still counts only first.
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 1280x720
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"
# ALSA with nothing configured has no device at all, as on a machine without a sound card, and
# SDL is kept from looking for a sound server.
: >"$TEST_TMP/no-devices.conf"
export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$TEST_TMP/no-devices.conf"
ways='start a sound server, or start Tilvora with --no-sound to play without sound'

# --- no device ---
start_game /LOG
box=$(wait_for_message_box 30)
log=$(game_log)
tail -n 1 "$log" | grep -qx $'InitSound:\t\tFAILED' || fail "last log line: $(tail -n 1 "$log")"
tail -n 2 "$log" | head -n 1 | grep -qE "^Sound:"$'\t\t'"ALSA: .+; $ways\$" ||
  fail "the reason is not before the failure: $(tail -n 2 "$log")"
game_output | grep -qE "^Tilvora: the sound could not be started \(ALSA: .+\): $ways\.\$" ||
  fail "stderr does not say why and how: $(game_output)"
! game_output | grep -q '^ALSA lib' || fail "ALSA's own lines reached stderr: $(game_output)"
dismiss_message_box "$box"
status=$(wait_for_exit 20)
[[ "$status" == 1 ]] || fail "exit status $status after the sound report"

# --- --no-sound, after /LOG and before it ---
export TILVORA_QUIT_AFTER_FRAMES=3
rm -rf "$userdir"
for args in "/LOG --no-sound" "--no-sound /LOG"; do
  # shellcheck disable=SC2086
  start_game $args
  status=$(wait_for_exit 60)
  [[ "$status" == 0 ]] || fail "'$args' ended with status $status: $(game_output)"
  ! game_output | grep -q 'sound could not be started' || fail "'$args' still had no sound"
done
logs=("$userdir"/Log*.log)
[[ ${#logs[@]} == 1 && -e "${logs[0]}" ]] || fail "expected one log file (from /LOG first): ${logs[*]}"
grep -qx $'InitSound:\t\tOK' "${logs[0]}" || fail "--no-sound did not start the sound"
echo "no sound device: OK"
