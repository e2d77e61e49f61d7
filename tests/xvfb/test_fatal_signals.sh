#!/usr/bin/env bash
# The ends that come from outside: a quit signal while the fatal message box shows (no data pack)
# closes the box and ends the game as OK would (status 1, nothing saved); a game killed outright
# leaves no box behind; the box's own processes end on a quit signal too. A display that goes
# away ends the game with status 1 after saving as a quit request does, but saves nothing after a
# fatal report.
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 800x600
make_game_dir
export TILVORA_RENDERER=software
userdir="$HOME/.brackwyn game studio/Tilvora"
mkdir -p "$TEST_TMP/nodata"
cp -r "$GAME_DIR/Tilvora.languages" "$GAME_BIN" "$TEST_TMP/nodata/"

# Every process below the game (the box's processes), one a line; nothing when there is none.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}

# A process that still runs: a killed orphan that nobody reaps stays as a zombie, and counts as
# gone.
alive() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n "$state" && "$state" != Z ]]
}

none_alive() {
  local pid
  for pid in "$@"; do alive "$pid" && return 1; done
  return 0
}

no_message_box() { ! find_message_box >/dev/null 2>&1; }

# The game without its data pack: the fatal box shows at start-up. Sets BOX (its window) and
# BOX_PIDS (the processes below the game once the box shows).
# A job started in the background of a script has SIGINT ignored, and the game keeps a signal
# it was started with ignored ignored: the game gets it back as a terminal would give it.
start_fatal_box() {
  pushd "$TEST_TMP/nodata" >/dev/null
  start_program env --default-signal=INT "./$(basename "$GAME_BIN")"
  popd >/dev/null
  BOX=$(wait_for_message_box 30)
  BOX_PIDS=$(descendants "$GAME_PID")
  [[ -n "$BOX_PIDS" ]] || fail "no process shows the box"
}

expect_all_gone() {
  # shellcheck disable=SC2086
  wait_until 2 none_alive $BOX_PIDS || fail "$1: the box's processes still run: $(
    for p in $BOX_PIDS; do alive "$p" && ps -o pid=,ppid=,stat=,args= -p "$p"; done)"
  wait_until 2 no_message_box || fail "$1: the box is still on the screen"
}

# A quit signal to the game while the box shows: box and game gone within 2 s, status 1 as after
# OK, nothing saved.
for sig in TERM INT HUP; do
  start_fatal_box
  kill -"$sig" "$GAME_PID"
  status=$(wait_for_exit 2) || fail "SIG$sig: the game still runs with its box"
  [[ $status == 1 ]] || fail "SIG$sig: exit status $status, not 1 as after OK"
  expect_all_gone "SIG$sig"
  [[ ! -e "$userdir/Tilvora.prefs" && ! -e "$userdir/Tilvora.scores" ]] ||
    fail "SIG$sig: a fatal report saved files"
done

# The game killed outright: its box does not stay behind as an orphan.
start_fatal_box
kill -KILL "$GAME_PID"
[[ $(wait_for_exit 2) == 137 ]] || fail "SIGKILL status"
expect_all_gone "SIGKILL of the game"

# A quit signal to the process that draws the box (SDL's helper, the last one forked) ends the
# box; the game goes on as after OK.
for sig in TERM INT; do
  start_fatal_box
  helper=$(tail -n 1 <<<"$BOX_PIDS")
  kill -"$sig" "$helper"
  wait_until 2 no_message_box || fail "SIG$sig to the box: the box is still on the screen"
  [[ $(wait_for_exit 2) == 1 ]] || fail "SIG$sig to the box: the game did not end as after OK"
  expect_all_gone "SIG$sig to the box"
done

# The display goes away after M turned the music off: the settings (with the change) and the
# progress are saved, the status is 1. The disk audio driver shows when M has acted: silence.
music_off() {
  local size
  size=$(stat -c %s "$TEST_TMP/mix.raw" 2>/dev/null) || return 1
  ((size > 88200)) || return 1
  # The last quarter of a second of the mix (44100 bytes of 16-bit stereo at 44.1 kHz) is silent.
  [[ -z $(tail -c 44100 "$TEST_TMP/mix.raw" | tr -d '\0' | head -c 1) ]]
}
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$TEST_TMP/mix.raw" start_game /LOG
wait_for_log_line "^TileSize: " 60
wait_for_game_window 20 >/dev/null
key m
wait_until 10 music_off || fail "M did not turn the music off"
[[ ! -e "$userdir/Tilvora.prefs" ]] || fail "settings saved before the end"
kill -KILL "$XVFB_PID"
status=$(wait_for_exit 20)
[[ $status == 1 ]] || fail "lost display: exit status $status, not 1"
grep -qx 'Music = 0' "$userdir/Tilvora.prefs" ||
  fail "lost display: the settings were not saved with the music off: $(cat "$userdir/Tilvora.prefs" 2>&1)"
[[ $(cat "$userdir/Tilvora.scores" 2>&1) == $'1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0' ]] ||
  fail "lost display: the progress was not saved"
rm "$userdir/Tilvora.prefs" "$userdir/Tilvora.scores"

# The display goes away while the fatal box shows: still status 1, and nothing saved.
start_xvfb 800x600
start_fatal_box
kill -KILL "$XVFB_PID"
status=$(wait_for_exit 10)
[[ $status == 1 ]] || fail "lost display after a fatal report: exit status $status, not 1"
[[ ! -e "$userdir/Tilvora.prefs" && ! -e "$userdir/Tilvora.scores" ]] ||
  fail "lost display after a fatal report: files were saved"
# shellcheck disable=SC2086
wait_until 2 none_alive $BOX_PIDS || fail "lost display: the box's processes still run"
echo "fatal signals: OK"
