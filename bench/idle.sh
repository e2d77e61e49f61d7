#!/usr/bin/env bash
# idle.sh -- what the release game costs while the player does nothing: it builds the game (or
# takes a built one), runs it full screen under a private Xvfb with the renderer it picks itself,
# drives it with xdotool to the main menu, the level select and level 1, and prints for each the
# CPU of one core over a few seconds and the peak and current RSS, a memory breakdown of the main
# menu from /proc/PID/smaps, the frame times of the splash slide and of level 1's deal, and the
# wall and CPU time of one-frame runs (TILVORA_QUIT_AFTER_FRAMES=1) against a tiny SDL program
# that presents one cleared full-screen frame (bench/floor.c). The idle screens are set beside
# the music floor: the same program's full-screen window with the menu music playing through
# SDL_mixer, waking every 16 ms, measured in the same run before the game starts and after it
# ends. Without --size it does all that at 1920 x 1080 and at 3840 x 2160 and ends with one table
# of both. Nothing of the player's is touched: home and game directory are copies in a temp dir,
# removed on exit with every process started here.
#
#   bench/idle.sh [--size WxH] [--game DIR] [--build-dir DIR] [--pairs N] [--seconds S]
#                 [--music FILE]
#
#   --size WxH       one screen size only (default: 1920x1080, then 3840x2160)
#   --game DIR       measure the game in DIR (Tilvora, Tilvora.data, Tilvora.languages), for
#                    example an older build, instead of building this tree
#   --build-dir DIR  where this tree's release build goes (default: build-bench in the tree)
#   --pairs N        one-frame runs of the game and of the floor, alternating (default 7)
#   --seconds S      how long the CPU is measured on each screen (default 10)
#   --music FILE     the music the floor plays (default: the build's generated music0.ogg, the
#                    main menu's; without one the music floor is left out)
#
# KEEP_TEST_TMP=1 keeps the temp dir (the game's output, log and screenshots) for a look.
# Needs what the real-window tests need (xvfb xdotool x11-utils imagemagick) and libsdl2-dev.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR="$ROOT/build-bench"
GAME_FROM=""
PAIRS=7
SECONDS_MEASURED=10
SIZE=""
MUSIC=""

usage() { sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'; }

while (($#)); do
  case $1 in
    --size) SIZE=${2:?--size needs WxH} && shift 2 ;;
    --game) GAME_FROM=$(cd "${2:?--game needs a directory}" && pwd) && shift 2 ;;
    --build-dir) BUILD_DIR=$(realpath -m "${2:?--build-dir needs a directory}") && shift 2 ;;
    --pairs) PAIRS=${2:?--pairs needs a number} && shift 2 ;;
    --seconds) SECONDS_MEASURED=${2:?--seconds needs a number} && shift 2 ;;
    --music) MUSIC=$(realpath "${2:?--music needs a file}") && shift 2 ;;
    -h | --help) usage && exit 0 ;;
    *) echo "idle.sh: unknown argument $1 (see --help)" >&2 && exit 2 ;;
  esac
done
[[ $PAIRS =~ ^[1-9][0-9]*$ ]] || { echo "idle.sh: --pairs wants a positive number" >&2; exit 2; }
[[ $SECONDS_MEASURED =~ ^[1-9][0-9]*$ ]] ||
  { echo "idle.sh: --seconds wants a positive number" >&2; exit 2; }
[[ -z $SIZE || $SIZE =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] ||
  { echo "idle.sh: --size wants WxH, for example 3840x2160" >&2; exit 2; }

echo "# Tilvora idle benchmark"
echo
echo "- date: $(date '+%Y-%m-%d %H:%M:%S')"
echo "- machine: $(nproc) cores, $(uptime | sed 's/.*load average/load average/')"

# --- the game ---
if [[ -z "$GAME_FROM" ]]; then
  echo "- game: this tree, $(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo '?')," \
    "release build in $BUILD_DIR"
else
  echo "- game: $GAME_FROM"
fi
GAME_FROM=$(bench_game idle.sh "$ROOT" "$BUILD_DIR" "$GAME_FROM") || exit 1
if [[ -z $MUSIC && -f "$BUILD_DIR/generated/assets/music0.ogg" ]]; then
  MUSIC="$BUILD_DIR/generated/assets/music0.ogg"
fi

# Without a size: the whole run at each of the two sizes, then both side by side.
if [[ -z "$SIZE" ]]; then
  declare -A FIGURES=()
  for size in 1920x1080 3840x2160; do
    echo
    echo "# At $size"
    out=$("${BASH_SOURCE[0]}" --size "$size" --game "$GAME_FROM" --pairs "$PAIRS" \
      --seconds "$SECONDS_MEASURED" ${MUSIC:+--music "$MUSIC"} | tee /dev/stderr) || exit 1
    while read -r key value; do FIGURES[$size.$key]=$value; done < <(sed -n 's/^- figure //p' <<<"$out")
  done 2>&1
  f() { echo "${FIGURES[$1.$2]:-?}"; }
  echo
  echo "# Both sizes"
  echo
  echo "| | 1920 × 1080 | 3840 × 2160 |"
  echo "|---|---|---|"
  row() {
    printf '| %s | %s | %s |\n' "$1" "$2" "$3"
  }
  row "one-frame run, wall (median of $PAIRS pairs)" \
    "$(f 1920x1080 game_s) s = $(f 1920x1080 ratio) × floor (floor $(f 1920x1080 floor_s) s)" \
    "$(f 3840x2160 game_s) s = $(f 3840x2160 ratio) × floor (floor $(f 3840x2160 floor_s) s)"
  row "CPU of that run (median)" "$(f 1920x1080 game_cpu_s) s" "$(f 3840x2160 game_cpu_s) s"
  row "peak RSS" "$(f 1920x1080 peak_mib) MiB" "$(f 3840x2160 peak_mib) MiB"
  row "idle CPU, main menu / level select / level 1" \
    "$(f 1920x1080 idle_main) / $(f 1920x1080 idle_select) / $(f 1920x1080 idle_level) %" \
    "$(f 3840x2160 idle_main) / $(f 3840x2160 idle_select) / $(f 3840x2160 idle_level) %"
  row "music floor; idle above it, main menu / level select / level 1" \
    "$(f 1920x1080 music_floor) %; $(f 1920x1080 above_main) / $(f 1920x1080 above_select) / $(f 1920x1080 above_level) points" \
    "$(f 3840x2160 music_floor) %; $(f 3840x2160 above_main) / $(f 3840x2160 above_select) / $(f 3840x2160 above_level) points"
  row "frame time during the splash slide, median (longest)" \
    "$(f 1920x1080 slide_ms) ms ($(f 1920x1080 slide_max_ms) ms)" \
    "$(f 3840x2160 slide_ms) ms ($(f 3840x2160 slide_max_ms) ms)"
  row "frame time while level 1 is dealt, median (longest)" \
    "$(f 1920x1080 deal_ms) ms ($(f 1920x1080 deal_max_ms) ms)" \
    "$(f 3840x2160 deal_ms) ms ($(f 3840x2160 deal_max_ms) ms)"
  row "splash to the slide's first frame (100 frames: 1667 ms)" "$(f 1920x1080 splash_ms) ms" \
    "$(f 3840x2160 splash_ms) ms"
  exit 0
fi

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
cc -O2 -o "$TEST_TMP/floor" "$ROOT/bench/floor.c" $sdl_flags -lSDL2_mixer
# shellcheck disable=SC2086
cc -O2 -shared -fPIC -o "$TEST_TMP/show_renderer.so" "$ROOT/bench/show_renderer.c" $sdl_flags
# shellcheck disable=SC2086
cc -O2 -shared -fPIC -o "$TEST_TMP/frame_times.so" "$ROOT/bench/frame_times.c" $sdl_flags -ldl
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

# wait_for_new_screen NAME: a fresh screenshot every so often until the top of the screen, in
# the middle (sky, map or the level's bar), has another colour than on the last screen; it is
# then left to stand for three seconds. (A focus frame pulses and a level's time bar runs: the
# screen as a whole is never still.)
LAST_TOP=""
_top_of() { pixel_at "$1" $((${SIZE%x*} / 2)) $((${SIZE#*x} * 30 / 1080)); }
_screen_changed() {
  local top
  screenshot "$1" && top=$(_top_of "$1") && ! pixel_near "$top" "$LAST_TOP" 30
}
wait_for_new_screen() {
  local shot="$SHOTS/$1.bmp"
  wait_until 30 _screen_changed "$shot" ||
    fail "the $1 did not show (see KEEP_TEST_TMP=1 and $shot)" || return 1
  sleep 3
  LAST_TOP=$(_top_of "$shot")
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
  IDLE+=("$game_cpu")
}
declare -a IDLE=()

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
RUN_CPU=""
# children_cpu: sets CHILDREN_CPU to the user + system seconds of every child this shell has
# waited for (in this shell: a subshell would count its own children).
CHILDREN_CPU=0
children_cpu() {
  times >"$TEST_TMP/times"
  CHILDREN_CPU=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m");
    sub("s", "", p[2]); t += p[1] * 60 + p[2] } printf "%.3f", t }' "$TEST_TMP/times")
}
timed_run() {
  local cpu0
  children_cpu
  cpu0=$CHILDREN_CPU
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
  children_cpu
  RUN_CPU=$(awk -v a="$cpu0" -v b="$CHILDREN_CPU" 'BEGIN { printf "%.3f", b - a }')
}

# measure_music_floor: the CPU % of one core of the floor program playing the music in its
# full-screen window, over SECONDS_MEASURED once it has settled; appended to MUSIC_FLOOR.
declare -a MUSIC_FLOOR=()
measure_music_floor() {
  [[ -n $MUSIC ]] || return 0
  local pid cpu
  "$TEST_TMP/floor" --music "$MUSIC" >>"$TEST_TMP/floor.out" 2>&1 &
  pid=$!
  STARTED_PIDS+=("$pid")
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "the music floor ended: $(tail -n 3 "$TEST_TMP/floor.out")" ||
    return 1
  cpu=$(measure_cpu "$pid")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  STARTED_PIDS=("${STARTED_PIDS[@]:0:${#STARTED_PIDS[@]}-1}")
  MUSIC_FLOOR+=("${cpu% }")
  echo "- music floor: ${cpu% } % of a core"
}

# --- the three screens ---
echo
echo "## Screens"
echo
main_menu_points "${SIZE%x*}" "${SIZE#*x}"
measure_music_floor
: >"$TEST_TMP/frame-times"
: >"$TEST_TMP/key-times"
# Keys are stamped as they are taken, but not each frame's pump of the events: the idle figures
# are not to pay for a write a frame.
export FRAME_TIMES_FILE="$TEST_TMP/frame-times" KEY_TIMES_FILE="$TEST_TMP/key-times" PUMP_TIMES=0
export LD_PRELOAD="$TEST_TMP/frame_times.so"
start_game /LOG
unset FRAME_TIMES_FILE KEY_TIMES_FILE PUMP_TIMES LD_PRELOAD
wait_for_log_line "^TileSize: " 60
wait_for_game_window 20 >/dev/null
# After the splash and the slide, the main menu's beige panel.
wait_for_main_menu 60
screenshot "$SHOTS/main menu.bmp"
LAST_TOP=$(_top_of "$SHOTS/main menu.bmp")
sleep 2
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
sleep 1
key Return # PLAY
wait_for_new_screen "level select"
measure_screen "level select"

key space # level 1, the first open one
wait_for_new_screen "level 1"
measure_screen "level 1"
peak_kib=$(status_kib "$GAME_PID" VmHWM)
kill -KILL "$GAME_PID"
wait_for_exit 10 >/dev/null || true
# It has ended: its number may be anybody's now, so the clean-up must not kill it again.
kept=()
for pid in "${STARTED_PIDS[@]}"; do [[ $pid == "$GAME_PID" ]] || kept+=("$pid"); done
STARTED_PIDS=("${kept[@]}")
measure_music_floor
music_floor="?"
declare -a ABOVE=("?" "?" "?")
if ((${#MUSIC_FLOOR[@]})); then
  music_floor=$(printf '%s\n' "${MUSIC_FLOOR[@]}" | median)
  for i in 0 1 2; do
    ABOVE[i]=$(awk -v g="${IDLE[i]}" -v f="$music_floor" 'BEGIN { printf "%+.2f", g - f }')
  done
fi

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
declare -a game_s=() floor_s=() ratio=() game_cpu_s=()
for ((i = 0; i < PAIRS; i++)); do
  timed_run "$GAME_BIN"
  game_t=$RUN_SECONDS
  game_cpu_s+=("$RUN_CPU")
  timed_run "$TEST_TMP/floor"
  floor_t=$RUN_SECONDS
  game_s+=("$game_t")
  floor_s+=("$floor_t")
  ratio+=("$(awk -v g="$game_t" -v f="$floor_t" 'BEGIN { printf "%.2f", g / f }')")
  echo "- pair $((i + 1)): game $game_t s (CPU ${game_cpu_s[-1]} s), floor $floor_t s," \
    "ratio ${ratio[-1]}"
done
game_median=$(printf '%s\n' "${game_s[@]}" | median)
floor_median=$(printf '%s\n' "${floor_s[@]}" | median)
ratio_median=$(printf '%s\n' "${ratio[@]}" | median)
game_cpu_median=$(printf '%s\n' "${game_cpu_s[@]}" | median)
ratio_min=$(printf '%s\n' "${ratio[@]}" | sort -g | head -n 1)
ratio_max=$(printf '%s\n' "${ratio[@]}" | sort -g | tail -n 1)

# The splash stands still (nothing is put on the screen) and then slides away in 25 frames: the
# slide's frames are the first burst after a pause of half a second or more.
# The pause itself is the splash's 100 frames and whatever the slide's first frame took more.
read -r slide_ms slide_max_ms slide_frames splash_ms < <(awk '
  { t[NR] = $1 }
  END {
    for (i = 2; i <= NR; i++) if (t[i] - t[i - 1] > 5e8) { start = i; break }
    pause = start ? (t[start] - t[start - 1]) / 1e6 : 0
    n = 0
    for (i = start + 1; start && i <= NR && n < 24; i++) {
      d = t[i] - t[i - 1]
      if (d > 5e8) break
      v[++n] = d / 1e6
      if (v[n] > max) max = v[n]
    }
    if (n == 0) { print "? ? 0 ?"; exit }
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { x = v[j]; v[j] = v[j - 1]; v[j - 1] = x }
    printf "%.1f %.1f %d %.0f\n", (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, max, n + 1, pause
  }' "$TEST_TMP/frame-times")

# The deal: the frames put on the screen in the 65 frames (1083 ms) after the key that starts
# level 1 (Space, taken on its press).
read -r deal_ms deal_max_ms deal_frames < <(awk '
  FILENAME == ARGV[1] { if ($2 == "down" && $3 == "Space") key = $1; next }
  key && $1 > key && $1 <= key + 1083e6 { t[++n] = $1 }
  END {
    m = 0
    for (i = 2; i <= n; i++) { v[++m] = (t[i] - t[i - 1]) / 1e6; if (v[m] > max) max = v[m] }
    if (m == 0) { print "? ? 0"; exit }
    for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { x = v[j]; v[j] = v[j - 1]; v[j - 1] = x }
    printf "%.1f %.1f %d\n", (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2, max, n
  }' "$TEST_TMP/key-times" "$TEST_TMP/frame-times")

echo
echo "## Summary"
echo
echo "| screen | game CPU % of a core | X server CPU % | peak RSS MiB | RSS MiB |"
echo "|---|---|---|---|---|"
printf '%s\n' "${ROWS[@]}"
echo
echo "- music floor (floor.c playing $(basename "${MUSIC:-none}") in its full-screen window):" \
  "$music_floor % of a core (median of the runs before and after the game: ${MUSIC_FLOOR[*]:-none});" \
  "above it: main menu" \
  "${ABOVE[0]}, level select ${ABOVE[1]}, level 1 ${ABOVE[2]} points"
echo
echo "| one-frame run, median of $PAIRS pairs | game s | floor s | game / floor (min–max) |"
echo "|---|---|---|---|"
printf '| TILVORA_QUIT_AFTER_FRAMES=1 | %.2f | %.2f | %.2f (%.2f–%.2f) |\n' \
  "$game_median" "$floor_median" "$ratio_median" "$ratio_min" "$ratio_max"
echo
echo "- splash slide: $slide_frames frames, $slide_ms ms between frames (median), the longest" \
  "$slide_max_ms ms; the splash's frame to the slide's first $splash_ms ms (100 frames are 1667 ms)"
echo "- dealing level 1: $deal_frames frames, $deal_ms ms between frames (median), the longest" \
  "$deal_max_ms ms"
echo "- renderer: ${renderer:-unknown}; CPU over $SECONDS_MEASURED s per screen;" \
  "$(uptime | sed 's/.*load average/load average/') at the end"
echo
# One figure a line, for the table of both sizes.
printf -- '- figure %s %s\n' game_s "$(printf '%.2f' "$game_median")" \
  floor_s "$(printf '%.2f' "$floor_median")" ratio "$(printf '%.1f' "$ratio_median")" \
  game_cpu_s "$(printf '%.2f' "$game_cpu_median")" peak_mib "$(mib "$peak_kib")" \
  idle_main "${IDLE[0]}" idle_select "${IDLE[1]}" idle_level "${IDLE[2]}" \
  music_floor "$music_floor" above_main "${ABOVE[0]}" above_select "${ABOVE[1]}" \
  above_level "${ABOVE[2]}" \
  slide_ms "$slide_ms" slide_max_ms "$slide_max_ms" splash_ms "$splash_ms" \
  deal_ms "$deal_ms" deal_max_ms "$deal_max_ms"
