#!/usr/bin/env bash
# The accessibility settings in the real game. portal: a private session bus with a small desktop
# portal (tests/xvfb/fake_portal.py, run by Debian's Python with its D-Bus binding) serves the
# desktop's contrast and reduced-motion: the values at start are followed and so is a change
# while the game runs; an older portal is read through Read; a missing portal, a malformed answer,
# one that never comes, a portal without the keys and no bus at all are each said once in the log
# while the game goes on.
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
  portal_case nokeys nokeys "not available \(the desktop portal has no [a-z-]+ setting\)" &
  pids+=($!)
  portal_case malformed malformed "malformed answer" & pids+=($!)
  portal_case silent silent "not available \(the portal did not answer\)" & pids+=($!)
  portal_case nobus nobus "not available \(no session bus\)" & pids+=($!)
  local failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  ((failed == 0)) || fail "a portal case failed"
}

# --- the settings at work, each in a game and on a screen of its own, side by side ---

measure() { python3 "$TILVORA_XVFB_DIR/a11y_measure.py" "$@"; }

# keep NAME SHOT: the screenshot as $TILVORA_SHOTS/a11y-NAME.png, when that folder is given.
keep() {
  [[ -z "${TILVORA_SHOTS:-}" ]] || convert "$2" "$TILVORA_SHOTS/a11y-$1.png"
}

# screen_case NAME SIZE SETTINGS...: a subshell with an X server, a game folder and a home of its
# own, the settings file holding SETTINGS (key = value lines after the designed defaults), the
# game started and its main menu awaited; then the function case_NAME runs in it.
screen_case() {
  local name=$1 size=$2
  shift 2
  (
    TEST_TMP="$TEST_TMP/$name"
    XVFB_PID="" STARTED_PIDS=()
    trap _tilvora_cleanup EXIT
    mkdir -p "$TEST_TMP"
    shots="$TEST_TMP/shots"
    start_xvfb "$size"
    export HOME="$TEST_TMP/home"
    mkdir -p "$(userdir)"
    {
      printf '[Settings]\nGameScreen = 0\n'
      printf '%s\n' "$@"
    } >"$(userdir)/Tilvora.prefs"
    unset DBUS_SESSION_BUS_ADDRESS
    # The game without the sanitizers, which costs a large screen's frames a third as much.
    TILVORA_BIN=${TILVORA_PLAIN_BIN:-$TILVORA_BIN}
    make_game_dir
    start_game /LOG
    "case_$name"
    echo "$name: OK"
  )
}

menu_up() {
  main_menu_points "${1%x*}" "${1#*x}"
  wait_for_main_menu 60
}

# The time bar ten seconds into level 1 (100 s of its own): at 100 % it has shrunk to 90 % of its
# width, at 200 % to 95 %; without a limit no bar is drawn. Sampled along its middle line at
# 1024 x 576, where it is 361 pixels wide from x = 332 and 34 high from y = 17.
bar_after_ten_seconds() {
  menu_up 1024x576
  key Return  # PLAY
  sleep 1
  sleep 1.5
  key Return  # level 1, where the focus starts
  sleep 12  # the deal (about a second), then ten seconds of play
  BAR_SHOT=$(snap bar)
}
bar_pixels() { # SHOT: the pixels at 50 %, 92.5 % and 99 % of the bar (its empty back there)
  local y=34
  echo "$(pixel_at "$1" $((332 + 361 / 2)) $y) $(pixel_at "$1" $((332 + 361 * 925 / 1000)) $y)" \
    "$(pixel_at "$1" $((332 + 361 * 99 / 100)) $y)"
}
case_bar100() {
  bar_after_ten_seconds
  read -r mid late last <<<"$(bar_pixels "$BAR_SHOT")"
  ! pixel_near "$mid" "$last" 20 || fail "bar100: no bar left at all ($mid, $last)"
  pixel_near "$late" "$last" 20 || fail "bar100: the bar reaches past 90 % ($late vs $last)"
  keep timebar-100 "$BAR_SHOT"
}
case_bar200() {
  bar_after_ten_seconds
  read -r mid late last <<<"$(bar_pixels "$BAR_SHOT")"
  ! pixel_near "$mid" "$last" 20 || fail "bar200: no bar left at all ($mid, $last)"
  ! pixel_near "$late" "$last" 20 || fail "bar200: the bar ends before 92.5 % ($late, $last)"
  keep timebar-200 "$BAR_SHOT"
}
case_bar0() {
  bar_after_ten_seconds
  read -r mid late last <<<"$(bar_pixels "$BAR_SHOT")"
  pixel_near "$mid" "$last" 20 || fail "bar0: something is drawn where the bar was ($mid, $last)"
  keep timebar-0 "$BAR_SHOT"
}

# Reduced motion: from the splash to the main menu every frame shows either the splash or the
# menu, never the splash part-way down; then the settings screen comes at once.
case_motion() {
  local splash="" menu shot i look previous=""
  local -a looks=()
  # The splash, once two shots in a row show the same picture and it is not the black of a
  # window not drawn yet.
  for ((i = 0; i < 100; i++)); do
    look=$(block_of "$(snap "s$i")" 0 0 1024 576)
    if [[ -n "$previous" && "$look" =~ [1-9] ]] && alike "$look" "$previous"; then
      splash=$look
      break
    fi
    previous=$look
  done
  [[ -n "$splash" ]] || fail "motion: no splash"
  # Then the screen, a few times a second, until the menu is up: the splash, then the menu.
  for ((i = 0; i < 40; i++)); do
    shot=$(snap "m$i")
    looks+=("$(block_of "$shot" 0 0 1024 576)")
    sleep 0.05
  done
  menu_up 1024x576
  menu=$(block_of "$(snap menu-final)" 0 0 1024 576)
  differs_much "$splash" "$menu" || fail "motion: the splash looks like the menu"
  for look in "${looks[@]}"; do
    alike "$look" "$splash" || alike "$look" "$menu" ||
      fail "motion: a frame between the splash and the menu" || return 1
  done
  # A screen change: the settings screen stands at once.
  key Down
  key Down
  key Return
  sleep 0.1
  look=$(block_of "$(snap settings-a)" 0 0 1024 576)
  sleep 0.3
  alike "$look" "$(block_of "$(snap settings-b)" 0 0 1024 576)" ||
    fail "motion: the settings screen still moved"
}

# The help page's text, measured from its pixels: the designed colours, then high contrast.
help_contrast() {
  menu_up 1920x1080
  # The first key shows the focus, on PLAY; each one after it moves it.
  key Down
  key Down
  key Down
  key Return  # HELP
  wait_for_still_screen 20
  HELP_SHOT=$(snap help)
  # The help text's lines on its panel at 1920 x 1080, and the panel's title band.
  HELP_RATIO=$(measure contrast "$HELP_SHOT" 300 500 350 250)
  TITLE_RATIO=$(measure contrast "$HELP_SHOT" 410 424 140 12)
  echo "help text ${HELP_RATIO}; title ${TITLE_RATIO}" >"$TEST_TMP/../contrast-$1.txt"
}
case_helpdesigned() {
  help_contrast designed
  keep help-designed "$HELP_SHOT"
}
case_helphigh() {
  help_contrast high
  awk -v r="${HELP_RATIO%% *}" -v t="${TITLE_RATIO%% *}" 'BEGIN { exit !(r >= 7 && t >= 7) }' ||
    fail "helphigh: contrast below 7 : 1: text $HELP_RATIO, title $TITLE_RATIO"
  keep help-high "$HELP_SHOT"
}

# The pointer at 3840 x 2160: twice its picture's size at 100 %, then 150 % and 200 % of that,
# chosen on the accessibility page with the keys; measured from a shot with it and one without.
case_pointer() {
  local size w h w100=0 base shot
  menu_up 3840x2160
  key Down
  key Down
  key Return  # SETTINGS
  for i in 1 2 3 4; do key Down; done  # past the window size, greyed in full screen
  key Return  # ACCESSIBILITY
  for i in 1 2 3; do key Down; done  # POINTER SIZE
  for size in 100 150 200; do
    pointer_to 3000 1400
    base=$(snap "p$size-a")
    pointer_to 3400 1400
    shot=$(snap "p$size-b")
    read -r w h <<<"$(measure extent "$base" "$shot" 3300 1300 400 400)"
    echo "pointer $size %: $w x $h" >>"$TEST_TMP/../pointer.txt"
    keep "pointer-4k-$size" "$shot"
    if ((size == 100)); then
      w100=$w
      ((w > 48)) || fail "pointer: $w pixels wide at 4K, not grown"
    else
      ((w * 100 >= w100 * size - 300 && w * 100 <= w100 * size + 300)) ||
        fail "pointer: $w wide at $size %, $w100 at 100 %"
    fi
    key Right  # shows the focus again, on POINTER SIZE
    key Right  # the next size
  done
}

# The accessibility page at 1920 x 1080, in English and in German.
page_shot() {
  menu_up 1920x1080
  key Down
  key Down
  key Return
  for i in 1 2 3 4; do key Down; done  # past the window size, greyed in full screen
  key Return
  wait_for_still_screen 20
  keep "page-$1" "$(snap page)"
}
case_pageen() { page_shot en; }
case_pagede() { page_shot de; }

# A11Y_CASES="NAME ...": only these cases (when looking at one by hand).
want_case() { [[ -z "${A11Y_CASES:-}" || " $A11Y_CASES " == *" $1 "* ]]; }

part_screens() {
  _test_tmp
  local pids=() failed=0
  ! want_case bar100 || screen_case bar100 1024x576 "TimeLimit = 100" & pids+=($!)
  ! want_case bar200 || screen_case bar200 1024x576 "TimeLimit = 200" & pids+=($!)
  ! want_case bar0 || screen_case bar0 1024x576 "TimeLimit = 0" & pids+=($!)
  ! want_case motion || screen_case motion 1024x576 "ReducedMotion = 1" "FollowDesktop = 0" & pids+=($!)
  ! want_case helpdesigned || screen_case helpdesigned 1920x1080 & pids+=($!)
  ! want_case helphigh || screen_case helphigh 1920x1080 "HighContrast = 1" "FollowDesktop = 0" & pids+=($!)
  ! want_case pointer || screen_case pointer 3840x2160 & pids+=($!)
  if [[ -n "${TILVORA_SHOTS:-}" ]]; then
    ! want_case pageen || screen_case pageen 1920x1080 "Language = en_GB" & pids+=($!)
    ! want_case pagede || screen_case pagede 1920x1080 "Language = de_DE" & pids+=($!)
  fi
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  cat "$TEST_TMP"/contrast-*.txt "$TEST_TMP"/pointer.txt 2>/dev/null || true
  ((failed == 0)) || fail "a screen case failed"
}

for part in ${PART:-$XVFB_PARTS}; do
  case "$part" in
    portal) part_portal ;;
    screens) part_screens ;;
  esac
done
echo "accessibility: OK"
set +e
