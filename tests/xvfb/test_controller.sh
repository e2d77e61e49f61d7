#!/usr/bin/env bash
# Level 1 played with a game controller alone in a real window: pad_game runs the game on SDL
# with SDL's virtual joystick of the game-controller type, plugged in before the start, pulled out
# in the middle of the level (the game runs on) and plugged in again. The progress file then holds
# level 1 finished and level 2 open.
set -euo pipefail
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
source "$TILVORA_TEST_LIB"

[[ -x "${TILVORA_PAD_GAME:-}" ]] ||
  fail "TILVORA_PAD_GAME is not an executable: ${TILVORA_PAD_GAME:-unset}"
start_xvfb 1280x720
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"

start_program "$TILVORA_PAD_GAME" "$GAME_DIR"
status=$(wait_for_exit 180)
if [[ "$status" != 0 ]]; then
  game_output >&2
  fail "the controller run ended with status $status"
fi
game_output | grep -qx 'controller: OK' || fail "pad_game did not finish: $(game_output)"
expected=$'2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0'
[[ "$(cat "$userdir/Tilvora.scores")" == "$expected" ]] ||
  fail "progress after level 1: $(tr '\n' ' ' <"$userdir/Tilvora.scores")"
echo "controller: OK"
