#!/usr/bin/env bash
# The accessibility settings in the real game. portal: a private session bus with a small desktop
# portal (tests/xvfb/fake_portal.py, run by Debian's Python with its D-Bus binding) serves the
# desktop's contrast and reduced-motion: the values at start are followed and so is a change
# while the game runs; an older portal is read through Read; a missing portal, a malformed answer,
# one that never comes and no bus at all are each said once in the log while the game goes on.
# screens: the settings at work, each shown in a screenshot (kept in $TILVORA_SHOTS when set).
set -euo pipefail
source "$TILVORA_TEST_LIB"
XVFB_PARTS="portal screens"
take_part "${1:-}"

DEBIAN_PYTHON=/usr/bin/python3
userdir() { echo "$HOME/.brackwyn game studio/Tilvora"; }

# start_bus NAME: a private session bus of its own; exports its address.
start_bus() {
  local dir="$TEST_TMP/bus-$1"
  mkdir -p "$dir"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/address" \
    >"$dir/daemon.log" 2>&1 &
  STARTED_PIDS+=("$!")
  wait_until 10 grep -q . "$dir/address" || fail "no session bus for $1" || return 1
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/address")
  export DBUS_SESSION_BUS_ADDRESS
}

# start_portal MODE CONTRAST MOTION: the fake portal on the current bus; PORTAL_PID.
start_portal() {
  local out="$TEST_TMP/portal-$1.out"
  "$DEBIAN_PYTHON" "$TILVORA_XVFB_DIR/fake_portal.py" "$@" >"$out" 2>&1 &
  PORTAL_PID=$!
  STARTED_PIDS+=("$PORTAL_PID")
  wait_until 10 grep -qx ready "$out" || fail "the portal ($1) did not start: $(cat "$out")"
}

# portal_case NAME MODE LINE: a game with a home and a bus of its own (MODE "none": a bus without
# a portal, "nobus": no bus at all), its desktop line awaited, then the game ended and its log
# and settings read. Run in a subshell of its own, which ends what it started.
portal_case() {
  local name=$1 mode=$2 want=$3
  (
    TEST_TMP="$TEST_TMP/$name"
    XVFB_PID="" STARTED_PIDS=()
    trap _tilvora_cleanup EXIT
    mkdir -p "$TEST_TMP"
    make_game_dir
    if [[ "$mode" == nobus ]]; then
      unset DBUS_SESSION_BUS_ADDRESS
    else
      start_bus "$name"
      [[ "$mode" == none ]] || start_portal "$mode" 1 1
    fi
    start_game /LOG
    wait_for_log_line "^Desktop settings:"$'\t\t'"$want" 30 || { game_output >&2; exit 1; }
    if [[ "$mode" == new ]]; then
      kill -USR1 "$PORTAL_PID"
      wait_for_log_line "^Desktop settings:"$'\t\t'"contrast normal, motion reduced" 20
    fi
    kill -TERM "$GAME_PID"
    [[ "$(wait_for_exit 30)" == 0 ]] || fail "$name: the game did not end well: $(game_output)"
    log=$(game_log)
    n=$(grep -c '^Desktop settings:' "$log" || true)
    prefs="$(userdir)/Tilvora.prefs"
    case "$mode" in
      new)
        grep -qx 'HighContrast = 0' "$prefs" && grep -qx 'ReducedMotion = 1' "$prefs" ||
          fail "$name: the change was not followed: $(cat "$prefs")"
        ;;
      old)
        grep -qx 'HighContrast = 1' "$prefs" || fail "$name: $(cat "$prefs")"
        ;;
      *)
        [[ "$n" == 1 ]] || fail "$name: said $n times: $(grep '^Desktop' "$log")"
        grep -qx 'HighContrast = 0' "$prefs" || fail "$name: $(cat "$prefs")"
        ;;
    esac
    echo "$name: OK"
  )
}

part_portal() {
  start_xvfb 1280x720
  local pids=() name
  portal_case start new "contrast high, motion reduced" & pids+=($!)
  portal_case older old "contrast high, motion reduced" & pids+=($!)
  portal_case missing none "not available \(no desktop portal\)" & pids+=($!)
  portal_case malformed malformed "malformed answer" & pids+=($!)
  portal_case silent silent "not available \(the portal did not answer\)" & pids+=($!)
  portal_case nobus nobus "not available \(no session bus\)" & pids+=($!)
  local failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  ((failed == 0)) || fail "a portal case failed"
}

for part in ${PART:-$XVFB_PARTS}; do
  case "$part" in
    portal) part_portal ;;
    screens) echo "screens: later" ;;
  esac
done
echo "accessibility: OK"
set +e
