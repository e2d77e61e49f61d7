#!/usr/bin/env bash
# idle.sh -- what the release game costs while the player does nothing: it builds the game (or
# takes a built one), runs it full screen at 1920 x 1080 under a private Xvfb with the renderer it
# picks itself, drives it with xdotool to the main menu, the level select and level 1, and
# prints for each the CPU of one core over a few seconds and the peak and current RSS, a memory
# breakdown of the main menu from /proc/PID/smaps, and the wall time of one-frame runs
# (TILVORA_QUIT_AFTER_FRAMES=1) against a tiny SDL program that presents one cleared full-screen
# frame (bench/floor.c). Nothing of the player's is touched: home and game directory are copies
# in a temp dir, removed on exit with every process started here.
#
#   bench/idle.sh [--game DIR] [--build-dir DIR] [--pairs N] [--seconds S]
#
#   --game DIR       measure the game in DIR (Tilvora, Tilvora.data, Tilvora.languages), for
#                    example an older build, instead of building this tree
#   --build-dir DIR  where this tree's release build goes (default: build-bench in the tree)
#   --pairs N        one-frame runs of the game and of the floor, alternating (default 7)
#   --seconds S      how long the CPU is measured on each screen (default 10)
#
# KEEP_TEST_TMP=1 keeps the temp dir (the game's output, log and screenshots) for a look.
# Needs what the real-window tests need (xvfb xdotool x11-utils imagemagick) and libsdl2-dev.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR="$ROOT/build-bench"
GAME_FROM=""
PAIRS=7
SECONDS_MEASURED=10
SIZE=1920x1080

usage() { sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'; }

while (($#)); do
  case $1 in
    --game) GAME_FROM=$(cd "${2:?--game needs a directory}" && pwd) && shift 2 ;;
    --build-dir) BUILD_DIR=$(realpath -m "${2:?--build-dir needs a directory}") && shift 2 ;;
    --pairs) PAIRS=${2:?--pairs needs a number} && shift 2 ;;
    --seconds) SECONDS_MEASURED=${2:?--seconds needs a number} && shift 2 ;;
    -h | --help) usage && exit 0 ;;
    *) echo "idle.sh: unknown argument $1 (see --help)" >&2 && exit 2 ;;
  esac
done
[[ $PAIRS =~ ^[1-9][0-9]*$ ]] || { echo "idle.sh: --pairs wants a positive number" >&2; exit 2; }
[[ $SECONDS_MEASURED =~ ^[1-9][0-9]*$ ]] ||
  { echo "idle.sh: --seconds wants a positive number" >&2; exit 2; }

echo "# Tilvora idle benchmark"
echo
echo "- date: $(date '+%Y-%m-%d %H:%M:%S')"
echo "- machine: $(nproc) cores, $(uptime | sed 's/.*load average/load average/')"

# --- the game ---
if [[ -z "$GAME_FROM" ]]; then
  echo "- game: this tree, $(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo '?')," \
    "release build in $BUILD_DIR"
  build_log=$(mktemp "${TMPDIR:-/tmp}/tilvora-bench-build.XXXXXX")
  trap 'rm -f "$build_log"' EXIT
  if ! { nice cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTILVORA_TESTS=OFF && nice cmake --build "$BUILD_DIR" --target Tilvora; } >"$build_log" 2>&1; then
    tail -n 40 "$build_log" >&2
    rm -f "$build_log"
    echo "idle.sh: the release build failed" >&2
    exit 1
  fi
  rm -f "$build_log"
  trap - EXIT
  GAME_FROM=$BUILD_DIR
else
  echo "- game: $GAME_FROM"
fi
for f in Tilvora Tilvora.data Tilvora.languages; do
  [[ -e "$GAME_FROM/$f" ]] || { echo "idle.sh: no $f in $GAME_FROM" >&2; exit 1; }
done

# The real-window tests' helpers: private Xvfb, game directory and home, clean-up on any exit.
export TILVORA_TEST_LIB="$ROOT/tests/xvfb/lib.sh"
export TILVORA_BIN="$GAME_FROM/Tilvora" TILVORA_BUILD_DIR="$GAME_FROM"
export INPUT_HOLD=${INPUT_HOLD:-0.15}
unset TILVORA_RENDERER TILVORA_QUIT_AFTER_FRAMES
export SDL_AUDIODRIVER=dummy
# shellcheck source-path=SCRIPTDIR source=../tests/xvfb/lib.sh
source "$TILVORA_TEST_LIB"

start_xvfb "$SIZE"
make_game_dir
SHOTS="$TEST_TMP/shots"
mkdir -p "$SHOTS"

# The floor program and the renderer report, built beside the game's copy, out of its build.
sdl_flags=$(sdl2-config --cflags --libs)
# shellcheck disable=SC2086
cc -O2 -o "$TEST_TMP/floor" "$ROOT/bench/floor.c" $sdl_flags
# shellcheck disable=SC2086
cc -O2 -shared -fPIC -o "$TEST_TMP/show_renderer.so" "$ROOT/bench/show_renderer.c" $sdl_flags
echo "- screen: Xvfb $SIZE x 24 on $DISPLAY, SDL_AUDIODRIVER=dummy, TILVORA_RENDERER unset"

# --- helpers ---

CLOCK_TICKS=$(getconf CLK_TCK)

# utime + stime of a process in clock ticks (the fields after the parenthesised name).
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  local -a f
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

status_kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# measure_cpu PID...: prints the CPU % of one core of each process over SECONDS_MEASURED.
measure_cpu() {
  local -a before=()
  local pid t0 t1 i=0
  for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
  t0=$(date +%s%N)
  sleep "$SECONDS_MEASURED"
  t1=$(date +%s%N)
  for pid in "$@"; do
    awk -v d=$(($(cpu_ticks "$pid") - before[i])) -v hz="$CLOCK_TICKS" -v ns=$((t1 - t0)) \
      'BEGIN { printf "%.1f ", 100 * d / hz / (ns / 1e9) }'
    i=$((i + 1))
  done
  echo
}

# shows SHOT "X Y" R,G,B ...: the screenshot has these colours (give or take 6) at these spots.
shows() {
  local shot=$1
  shift
  local x y
  while (($#)); do
    read -r x y <<<"$1"
    pixel_near "$(pixel_at "$shot" "$x" "$y")" "$2" 6 || return 1
    shift 2
  done
}

_screen_shows() {
  screenshot "$1" && shows "$@"
}

# wait_for_screen NAME "X Y" R,G,B ...: a fresh screenshot every so often until it shows the
# screen, which is then left to stand for two seconds.
wait_for_screen() {
  local name=$1
  shift
  local shot="$SHOTS/$name.png"
  wait_until 30 _screen_shows "$shot" "$@" ||
    fail "the $name did not show (see KEEP_TEST_TMP=1 and $shot)" || return 1
  sleep 2
}

declare -a ROWS=()

# measure_screen NAME: CPU of the game and of the X server, peak and current RSS, as a table row.
measure_screen() {
  game_running || fail "the game ended before the $1 was measured: $(game_output)" || return 1
  local cpu
  cpu=$(measure_cpu "$GAME_PID" "$XVFB_PID")
  read -r game_cpu x_cpu <<<"$cpu"
  ROWS+=("| $1 | $game_cpu | $x_cpu | $(mib "$(status_kib "$GAME_PID" VmHWM)") |\
 $(mib "$(status_kib "$GAME_PID" VmRSS)") |")
  echo "- $1: game ${game_cpu} % of a core, X server ${x_cpu} %"
}

# The resident memory of the process by where it lies: heap and anonymous mappings, each file
# (shared library) over 1 MiB, SysV shared memory (the X window surface), and the rest.
memory_breakdown() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = ""
      for (i = 6; i <= NF; i++) name = name (i > 6 ? " " : "") $i
      sub(/ \(deleted\)$/, "", name)
      next
    }
    $1 == "Rss:" {
      total += $2
      if (name == "" || name == "[heap]" || name ~ /^\[anon/) heap += $2
      else if (name ~ /^\/SYSV/) sysv += $2
      else if (name ~ /^\//) { n = split(name, p, "/"); file[p[n]] += $2 }
      else rest += $2
    }
    END {
      printf "0 heap and anonymous mappings\t%d\n", heap
      for (f in file) {
        if (file[f] > 1024) printf "1 %s\t%d\n", f, file[f]
        else small += file[f]
      }
      printf "2 SysV shared memory (the X window surface)\t%d\n", sysv
      printf "3 files under 1 MiB each\t%d\n", small
      printf "4 the rest (stack, vdso, ...)\t%d\n", rest
      printf "5 **total**\t%d\n", total
    }' "/proc/$1/smaps" | sort -t$'\t' -k1,1n -k2,2nr |
    awk -F'\t' '{ sub(/^[0-9] /, "", $1); printf "| %s | %.1f |\n", $1, $2 / 1024 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed_run CMD...: runs it from the game directory and sets RUN_SECONDS to its wall time; fails
# when it does not end with status 0 within a minute.
RUN_SECONDS=""
timed_run() {
  local t0 t1 pid watch done_pid="" status=0
  pushd "$GAME_DIR" >/dev/null
  t0=$(date +%s%N)
  "$@" >>"$TEST_TMP/one-frame.out" 2>&1 &
  pid=$!
  STARTED_PIDS+=("$pid")
  sleep 60 &
  watch=$!
  STARTED_PIDS+=("$watch")
  wait -n -p done_pid "$pid" "$watch" || status=$?
  t1=$(date +%s%N)
  popd >/dev/null
  if [[ "$done_pid" != "$pid" ]]; then
    fail "$1 did not end within a minute: $(tail -n 5 "$TEST_TMP/one-frame.out")"
    return 1
  fi
  kill "$watch"
  wait "$watch" 2>/dev/null || true
  STARTED_PIDS=("${STARTED_PIDS[@]:0:${#STARTED_PIDS[@]}-2}")
  ((status == 0)) || fail "$1 ended with status $status: $(tail -n 5 "$TEST_TMP/one-frame.out")" ||
    return 1
  RUN_SECONDS=$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", ns / 1e9 }')
}

# --- the three screens ---
echo
echo "## Screens"
echo
start_game /LOG
wait_for_log_line "^TileSize: " 60
wait_for_game_window 20 >/dev/null
# After the splash and the slide, the main menu's beige panel on the sky.
wait_for_screen "main menu" "340 700" 234,221,199 "960 60" 99,178,234
measure_screen "main menu"
echo
echo "Memory of the game in the main menu (resident, from /proc/$GAME_PID/smaps):"
echo
echo "| where | MiB |"
echo "|---|---|"
memory_breakdown "$GAME_PID"
echo
gl=$({ grep -oE '[^/]*(libLLVM|swrast_dri|libGLX_mesa)[^/ ]*$' "/proc/$GAME_PID/maps" || true; } |
  sort -u | tr '\n' ' ' | sed 's/ $//')
echo "- OpenGL libraries in the game's process: ${gl:-none}"

key Down   # only shows the focus, on PLAY
key Return # PLAY
# The map's green and the teal back button in the top right corner.
wait_for_screen "level select" "960 60" 141,203,100 "1850 40" 8,109,103
measure_screen "level select"

key space # level 1, the first open one
# The teal bar on top and the green cloth of the board.
wait_for_screen "level 1" "100 30" 0,118,111 "340 700" 59,142,92
measure_screen "level 1"
kill -KILL "$GAME_PID"
wait_for_exit 10 >/dev/null || true
# It has ended: its number may be anybody's now, so the clean-up must not kill it again.
kept=()
for pid in "${STARTED_PIDS[@]}"; do [[ $pid == "$GAME_PID" ]] || kept+=("$pid"); done
STARTED_PIDS=("${kept[@]}")

# --- one-frame runs ---
echo
echo "## One-frame runs"
echo
export TILVORA_QUIT_AFTER_FRAMES=1
# One untimed run of each first, so that every timed run finds the same files and caches; the
# game's also reports its renderer.
: >"$TEST_TMP/one-frame.out"
timed_run env LD_PRELOAD="$TEST_TMP/show_renderer.so" "$GAME_BIN"
renderer=$(sed -n 's/^INFO: Created renderer: //p' "$TEST_TMP/one-frame.out" | tail -n 1)
timed_run "$TEST_TMP/floor"
echo "- the game's renderer: ${renderer:-unknown} (SDL's own report in an untimed run)"
declare -a game_s=() floor_s=() ratio=()
for ((i = 0; i < PAIRS; i++)); do
  timed_run "$GAME_BIN"
  game_t=$RUN_SECONDS
  timed_run "$TEST_TMP/floor"
  floor_t=$RUN_SECONDS
  game_s+=("$game_t")
  floor_s+=("$floor_t")
  ratio+=("$(awk -v g="$game_t" -v f="$floor_t" 'BEGIN { printf "%.2f", g / f }')")
  echo "- pair $((i + 1)): game $game_t s, floor $floor_t s, ratio ${ratio[-1]}"
done
game_median=$(printf '%s\n' "${game_s[@]}" | median)
floor_median=$(printf '%s\n' "${floor_s[@]}" | median)
ratio_median=$(printf '%s\n' "${ratio[@]}" | median)
ratio_min=$(printf '%s\n' "${ratio[@]}" | sort -g | head -n 1)
ratio_max=$(printf '%s\n' "${ratio[@]}" | sort -g | tail -n 1)

echo
echo "## Summary"
echo
echo "| screen | game CPU % of a core | X server CPU % | peak RSS MiB | RSS MiB |"
echo "|---|---|---|---|---|"
printf '%s\n' "${ROWS[@]}"
echo
echo "| one-frame run, median of $PAIRS pairs | game s | floor s | game / floor (min–max) |"
echo "|---|---|---|---|"
printf '| TILVORA_QUIT_AFTER_FRAMES=1 | %.2f | %.2f | %.2f (%.2f–%.2f) |\n' \
  "$game_median" "$floor_median" "$ratio_median" "$ratio_min" "$ratio_max"
echo
echo "- renderer: ${renderer:-unknown}; CPU over $SECONDS_MEASURED s per screen;" \
  "$(uptime | sed 's/.*load average/load average/') at the end"
