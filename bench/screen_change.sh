#!/usr/bin/env bash
# screen_change.sh -- how long the screen freezes when the player changes screens: the release
# game runs full screen under a private Xvfb with the renderer it picks itself, every frame put on
# the screen and every key it takes stamped by a preload (bench/frame_times.c), and xdotool goes
# between the main menu and the level select, once soon after the other screen was last shown
# (its picture still held) and once after a few seconds away (its picture let go). The figure of a
# change is the longest wait for a frame after the key that acts (Return on press, Escape on
# release) within the 600 ms after it: from the key to the first frame, or between two frames,
# where a frame is a present or, on a screen that stands still, the frame's pump of the events.
# Several runs of the game, each with a few rounds; the table gives the medians. Without --size it
# measures at 1920 x 1080 and at 3840 x 2160. Pin it to cores with taskset to measure a smaller
# machine: the X server and the game inherit the pinning.
#
#   bench/screen_change.sh [--size WxH] [--game DIR] [--build-dir DIR] [--runs N] [--rounds N]
#
#   --size WxH       one screen size only (default: 1920x1080, then 3840x2160)
#   --game DIR       measure the game in DIR (Tilvora, Tilvora.data, Tilvora.languages) instead of
#                    building this tree
#   --build-dir DIR  where this tree's release build goes (default: build-bench in the tree)
#   --runs N         runs of the game per size (default 3)
#   --rounds N       rounds of the four changes in each run (default 2)
#
# KEEP_TEST_TMP=1 keeps the temp dir (stamps, screenshots, the game's output) for a look.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR="$ROOT/build-bench"
GAME_FROM=""
RUNS=3
ROUNDS=2
SIZE=""

usage() { sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'; }

while (($#)); do
  case $1 in
    --size) SIZE=${2:?--size needs WxH} && shift 2 ;;
    --game) GAME_FROM=$(cd "${2:?--game needs a directory}" && pwd) && shift 2 ;;
    --build-dir) BUILD_DIR=$(realpath -m "${2:?--build-dir needs a directory}") && shift 2 ;;
    --runs) RUNS=${2:?--runs needs a number} && shift 2 ;;
    --rounds) ROUNDS=${2:?--rounds needs a number} && shift 2 ;;
    -h | --help) usage && exit 0 ;;
    *) echo "screen_change.sh: unknown argument $1 (see --help)" >&2 && exit 2 ;;
  esac
done
[[ $RUNS =~ ^[1-9][0-9]*$ && $ROUNDS =~ ^[1-9][0-9]*$ ]] ||
  { echo "screen_change.sh: --runs and --rounds want positive numbers" >&2; exit 2; }
[[ -z $SIZE || $SIZE =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] ||
  { echo "screen_change.sh: --size wants WxH, for example 3840x2160" >&2; exit 2; }

# The four changes (a round makes them in the order select_gone, menu_held, select_held,
# menu_gone; a picture no frame drew for two seconds is let go), in the order of the table.
declare -A CASE_NAME=(
  [menu_held]="level select → main menu, menu picture still held (0.6 s away)"
  [menu_gone]="level select → main menu, menu picture let go (3.5 s away)"
  [select_held]="main menu → level select, its picture still held"
  [select_gone]="main menu → level select, its picture let go"
)
TABLE_ORDER=(menu_held menu_gone select_held select_gone)

GAME_FROM=$(bench_game screen_change.sh "$ROOT" "$BUILD_DIR" "$GAME_FROM") || exit 1

median() { sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "?"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Without a size: both sizes, then one table.
if [[ -z "$SIZE" ]]; then
  declare -A FIGURES=()
  echo "# Tilvora screen-change benchmark"
  echo
  echo "- game: $GAME_FROM; $(nproc) cores usable; $(uptime | sed 's/.*load average/load average/')"
  for size in 1920x1080 3840x2160; do
    out=$("${BASH_SOURCE[0]}" --size "$size" --game "$GAME_FROM" --runs "$RUNS" \
      --rounds "$ROUNDS" | tee >(cat >&2)) || exit 1
    while read -r key value; do FIGURES[$size.$key]=$value; done < <(sed -n 's/^- figure //p' <<<"$out")
  done 2>&1
  echo
  echo "| screen change (longest wait for a frame, median) | 1920 × 1080 | 3840 × 2160 |"
  echo "|---|---|---|"
  for c in "${TABLE_ORDER[@]}"; do
    printf '| %s | %s ms | %s ms |\n' "${CASE_NAME[$c]}" "${FIGURES[1920x1080.$c]:-?}" \
      "${FIGURES[3840x2160.$c]:-?}"
  done
  printf '| peak RSS (these screens only) | %s MiB | %s MiB |\n' "${FIGURES[1920x1080.peak]:-?}" \
    "${FIGURES[3840x2160.peak]:-?}"
  exit 0
fi

export TILVORA_TEST_LIB="$ROOT/tests/xvfb/lib.sh"
export TILVORA_BIN="$GAME_FROM/Tilvora" TILVORA_BUILD_DIR="$GAME_FROM"
export INPUT_HOLD=${INPUT_HOLD:-0.15}
unset TILVORA_RENDERER TILVORA_QUIT_AFTER_FRAMES TILVORA_REDRAW
export SDL_AUDIODRIVER=dummy
# shellcheck source-path=SCRIPTDIR source=../tests/xvfb/lib.sh
source "$TILVORA_TEST_LIB"

start_xvfb "$SIZE"
make_game_dir
sdl_flags=$(sdl2-config --cflags --libs)
# shellcheck disable=SC2086
cc -O2 -shared -fPIC -o "$TEST_TMP/frame_times.so" "$ROOT/bench/frame_times.c" $sdl_flags -ldl
main_menu_points "${SIZE%x*}" "${SIZE#*x}"

# The top of the screen, in the middle: sky on the main menu, the map on the level select.
top_of() { pixel_at "$1" $((${SIZE%x*} / 2)) $((${SIZE#*x} * 30 / 1080)); }
MENU_TOP=""
shows_other_top() {
  local shot="$TEST_TMP/shot.bmp" top
  screenshot "$shot" && top=$(top_of "$shot") && ! pixel_near "$top" "$1" 30
}
shows_top() {
  local shot="$TEST_TMP/shot.bmp"
  screenshot "$shot" && pixel_near "$(top_of "$shot")" "$1" 30
}

# change KEY EVENT CASE AWAY: AWAY seconds after the last change (the screen that comes back was
# last drawn then), the key; its event (down or up) is the one that acts. The stamps are read when
# the run ends. A screenshot holds the X server, and with it the game's next present, for a frame
# or more at 4K: the screens are checked only once the 600 ms measured after a change are over.
LAST_CHANGE=""
change() {
  local rest
  rest=$(awk -v away="$4" -v last="$LAST_CHANGE" -v now="$EPOCHREALTIME" \
    'BEGIN { r = away - (now - last); printf "%.3f", (r > 0 ? r : 0) }')
  sleep "$rest"
  echo "$3 $2 $1" >>"$TEST_TMP/changes"
  LAST_CHANGE=$EPOCHREALTIME
  [[ $2 == up ]] &&
    LAST_CHANGE=$(awk -v t="$LAST_CHANGE" -v h="$INPUT_HOLD" 'BEGIN { printf "%.6f", t + h }')
  key "$1"
}

declare -A SAMPLES=()
PEAKS=""
for ((run = 1; run <= RUNS; run++)); do
  : >"$TEST_TMP/frames"
  : >"$TEST_TMP/keys"
  : >"$TEST_TMP/changes"
  FRAME_TIMES_FILE="$TEST_TMP/frames" KEY_TIMES_FILE="$TEST_TMP/keys" \
    LD_PRELOAD="$TEST_TMP/frame_times.so" start_game
  wait_for_main_menu 90
  screenshot "$TEST_TMP/menu.bmp"
  MENU_TOP=$(top_of "$TEST_TMP/menu.bmp")
  key Down # shows the focus on the first button: the next Return presses it
  LAST_CHANGE=$EPOCHREALTIME
  for ((round = 1; round <= ROUNDS; round++)); do
    change Return down select_gone 3.5
    change Escape up menu_held 0.6
    change Return down select_held 0.6
    sleep 0.65
    wait_until 10 shows_other_top "$MENU_TOP" || fail "no level select (run $run)" || exit 1
    change Escape up menu_gone 3.5
    sleep 0.65
    wait_until 10 shows_top "$MENU_TOP" || fail "no main menu (run $run)" || exit 1
  done
  sleep 1
  PEAKS+="$(awk '$1 == "VmHWM:" { printf "%.1f", $2 / 1024 }' "/proc/$GAME_PID/status") "
  kill -TERM "$GAME_PID"
  wait_for_exit 20 >/dev/null || true
  kept=()
  for pid in "${STARTED_PIDS[@]}"; do [[ $pid == "$GAME_PID" ]] || kept+=("$pid"); done
  STARTED_PIDS=("${kept[@]}")
  # A frame that puts nothing on the screen still pumps the events: the frames are both.
  { cat "$TEST_TMP/frames"; awk '$2 == "pump" { print $1 }' "$TEST_TMP/keys"; } | sort -n \
    >"$TEST_TMP/ticks"
  # Each change is the first stamped key of its name and event after the previous change's.
  while read -r c ms; do
    SAMPLES[$c]+="$ms "
    echo "- run $run, $c: $ms ms"
  done < <(awk '
    FILENAME == ARGV[1] { want[++n] = $3 " " $2; name[n] = $1; next }
    FILENAME == ARGV[2] { if ($2 != "pump") { key[++k] = $1; what[k] = $3 " " $2 }; next }
    { frame[++f] = $1 }
    END {
      j = 1
      for (i = 1; i <= n; i++) {
        while (j <= k && what[j] != want[i]) j++
        if (j > k) break
        t = key[j++]
        longest = 0
        for (x = 1; x <= f; x++) {
          if (frame[x] <= t) continue
          if (frame[x] > t + 6e8) break
          prev = (x > 1 && frame[x - 1] > t) ? frame[x - 1] : t
          if (frame[x] - prev > longest) longest = frame[x] - prev
        }
        printf "%s %.0f\n", name[i], longest / 1e6
      }
    }' "$TEST_TMP/changes" "$TEST_TMP/keys" "$TEST_TMP/ticks")
done

echo
echo "## At $SIZE, $RUNS runs of $ROUNDS rounds"
echo
echo "| screen change | longest wait for a frame, median (all) |"
echo "|---|---|"
for c in "${TABLE_ORDER[@]}"; do
  m=$(tr ' ' '\n' <<<"${SAMPLES[$c]:-}" | sed '/^$/d' | median)
  printf '| %s | %s ms (%s) |\n' "${CASE_NAME[$c]}" "$m" "${SAMPLES[$c]:-}"
  echo "- figure $c $m"
done
peak=$(tr ' ' '\n' <<<"$PEAKS" | sed '/^$/d' | median)
echo
echo "- peak RSS of the game (VmHWM), median of the runs: $peak MiB ($PEAKS)"
echo "- figure peak $peak"
