#!/usr/bin/env bash
# A sound server that goes away and comes back: the real game plays its menu music into a private
# pulseaudio's null sink, keeps running when the server is killed, tries again by itself, and once
# the server is back the music plays again; the log tells the loss and the return once each.
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 1280x720
make_game_dir
command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (scripts/install-deps.sh test)"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
PA_PID=""
start_server() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
    --load="module-null-sink sink_name=game" --load=module-native-protocol-unix \
    >>"$TEST_TMP/pulseaudio.out" 2>&1 &
  PA_PID=$!
  STARTED_PIDS+=("$PA_PID")
  wait_until 10 pactl info >/dev/null 2>&1 || fail "pulseaudio did not start: $(tail -n 3 "$TEST_TMP/pulseaudio.out")"
  pactl set-default-sink game
}
# loudness: the loudest sample the sink played over a second.
loudness() {
  timeout 2 parec -d game.monitor --raw --format=s16le --channels=2 --rate=44100 2>/dev/null |
    head -c 176400 | python3 -c '
import array, sys
a = array.array("h")
data = sys.stdin.buffer.read()
a.frombytes(data[:len(data) // 2 * 2])
print(max((abs(x) for x in a), default=0))'
}
plays() { (($(loudness) > 1000)); }

start_server
export SDL_AUDIODRIVER=pulseaudio
start_game /LOG
wait_for_log_line "^TileSize: " 60
wait_until 10 plays || fail "no music in the sink before the server went away"

kill -KILL "$PA_PID"
wait "$PA_PID" 2>/dev/null || true
wait_until 10 _log_has $'^Sound device:\t\tlost$' || fail "the loss is not in the log"
game_running || fail "the game ended with its sound server: $(game_output)"

start_server
wait_until 10 _log_has $'^Sound device:\t\tback \\(pulseaudio\\)$' ||
  fail "the return is not in the log: $(grep -a 'Sound device' "$(game_log)")"
wait_until 5 plays || fail "no music in the sink after the server came back"
[[ $(grep -ac '^Sound device:' "$(game_log)") == 2 ]] ||
  fail "the log tells more than the loss and the return: $(grep -a 'Sound device' "$(game_log)")"
game_running || fail "the game ended: $(game_output)"
echo "sound server lost and found: OK"
