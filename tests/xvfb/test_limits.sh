#!/usr/bin/env bash
# Short limits of the process, checked in a table. Under an address-space limit (ulimit -v) of 80
# to 200 MB, on screens of 1920 x 1080 and 3840 x 2160, the game either runs and saves or ends
# with a fatal report and status 1: its message box and a FAILED line last in the log, or, where
# not even the box can be shown, the box's words on stderr. Never a signal. With too few file
# descriptors (ulimit -n) the pack cannot be opened: the box keeps its text, and stderr and the
# log name the real reason and the file.
#
# AddressSanitizer cannot start under an address-space limit: the game here is the test build's
# one without the sanitizers (TILVORA_PLAIN_BIN), or the game itself in a build without them.
# Every case is a part of its own, which ctest runs side by side (one X server, game folder and
# home each): `test_limits.sh PART` runs one case, no argument all of them.
set -euo pipefail
XVFB_PARTS="1920x1080-80 1920x1080-100 1920x1080-120 1920x1080-150 1920x1080-200 3840x2160-80 3840x2160-100 3840x2160-120 3840x2160-150 3840x2160-200 open-files"
TILVORA_BIN=${TILVORA_PLAIN_BIN:-$TILVORA_BIN}
source "$TILVORA_TEST_LIB"
take_part "${1:-}"

# The table: a part's name, the screen, the limits (as ulimit takes them) and what is expected:
# `report-or-run` for short memory, `unreadable-pack` for the descriptors.
CASES=()
for size in 1920x1080 3840x2160; do
  for mb in 80 100 120 150 200; do
    CASES+=("$size-$mb $size -v_$((mb * 1024)) report-or-run")
  done
done
CASES+=("open-files 1920x1080 -v_204800_-n_8 unreadable-pack")

# start_limited LIMITS: the game from its folder under `ulimit LIMITS` (words joined by "_"),
# with the log on; it ends by itself after a few frames.
start_limited() {
  pushd "$GAME_DIR" >/dev/null
  start_program env TILVORA_QUIT_AFTER_FRAMES=30 \
    bash -c 'ulimit ${1//_/ } && exec "$2" /LOG' limited "$1" "$GAME_BIN"
  popd >/dev/null
}

box_or_end() { [[ -s "$TEST_TMP/game.status" ]] || find_message_box; }

# The outcome of the run: BOX (the message box's title, or "none") and STATUS (its exit status).
watch_run() {
  local id
  BOX=none
  wait_until 90 box_or_end || true
  if id=$(find_message_box 2>/dev/null); then
    BOX=$(window_title "$id")
    dismiss_message_box "$id" || true
  fi
  STATUS=$(wait_for_exit 30) || STATUS=timeout
}

log_of_run() { game_log "$HOME"; }
log_has_line() { grep -qxF -- "$1" "$(log_of_run)"; }
last_log_line_failed() { tail -n 1 "$(log_of_run)" | grep -q $'\t\tFAILED$'; }
ran_and_saved() {
  [[ "$STATUS" == 0 && "$BOX" == none ]] && grep -q '^TileSize: ' "$(log_of_run)" &&
    [[ -s "$HOME/.brackwyn game studio/Tilvora/Tilvora.prefs" ]]
}
reported() {
  [[ "$STATUS" == 1 ]] || return 1
  if [[ "$BOX" == Tilvora::* ]]; then
    last_log_line_failed
  else
    [[ "$BOX" == none ]] && grep -q '^Tilvora::' "$TEST_TMP/game.out"
  fi
}

FAILED=0
RESULTS=()
for row in "${CASES[@]}"; do
  read -r name size limits expected <<<"$row"
  [[ -z "$PART" || "$PART" == "$name" ]] || continue
  start_xvfb "$size"
  make_game_dir
  start_limited "$limits"
  watch_run
  notes=()
  case "$expected" in
    report-or-run)
      if ran_and_saved; then
        outcome="ran and saved"
      elif reported; then
        outcome="reported: $(tail -n 1 "$(log_of_run)" | tr '\t' ' ')"
      else
        outcome="neither"
        notes+=("NOT: a normal run or a fatal report with status 1")
      fi
      ;;
    unreadable-pack)
      outcome="reported"
      pack="$(cd "$GAME_DIR" && pwd -P)/Tilvora.data"
      [[ "$STATUS" == 1 && "$BOX" == Tilvora::* ]] || notes+=("NOT: the box and status 1")
      grep -qxF "Tilvora: cannot read $pack: Too many open files" "$TEST_TMP/game.out" ||
        notes+=("NOT: the reason on stderr")
      log_has_line "Not read (Too many open files):"$'\t\t'"$pack" ||
        notes+=("NOT: the reason in the log")
      log_has_line "Load asset (font):"$'\t\t'"FAILED" || notes+=("NOT: the asset report logged")
      ;;
  esac
  line=$(printf '%-14s ulimit %-16s exit %-7s box %-18s %s' "$name" "${limits//_/ }" "$STATUS" \
    "\"$BOX\"" "$outcome")
  if ((${#notes[@]})); then
    FAILED=$((FAILED + 1))
    RESULTS+=("FAIL $line ${notes[*]}")
    game_output | tail -n 5 >&2
  else
    RESULTS+=("ok   $line")
  fi
  stop_xvfb
done

((${#RESULTS[@]} > 0)) || fail "part $PART has no case"
echo "Limits${PART:+ ($PART)}, case by case:"
printf '%s\n' "${RESULTS[@]}"
((FAILED == 0)) || fail "$FAILED cases went wrong"
echo "limits: OK"
# The clean-up kills every game it started; the ones that already ended must not fail the test.
set +e
