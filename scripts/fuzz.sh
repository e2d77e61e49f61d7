#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# their own build directory and runs each for the given time from its checked-in corpus
# (tests/fuzz/corpus/<target>), one core each and at most two at once, at the lowest priority.
# Prints for each target the executions, the coverage (libFuzzer's cov and ft) and any finding.
#
#   scripts/fuzz.sh [seconds] [target...]     seconds per target, 600 when not given
#
# New inputs go to <build>/fuzz-runs/<target>/corpus, never into the checked-in corpus (copy a
# small set by hand if they are worth keeping). Crashes, leaks, timeouts and slow inputs go to
# <build>/fuzz-runs/<target>/findings; after a crash the target starts again for the time left,
# at most four times. The full libFuzzer output is in <build>/fuzz-runs/<target>/run-N.log.
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_JOBS (default 2), FUZZ_KEEP=1 to start
# from the inputs the last run found as well (otherwise its work corpus is cleared first).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
[[ $# -gt 0 ]] && shift
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-2}
runs=$build/fuzz-runs
max_restarts=4

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for target in "${targets[@]}"; do
  if [[ ! -f tests/fuzz/$target.cpp ]]; then
    echo "no fuzz target $target (tests/fuzz/$target.cpp)" >&2
    exit 2
  fi
done

if [[ ! -f $build/CMakeCache.txt ]]; then
  nice cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTILVORA_SANITIZE=ON \
    -DTILVORA_BENCH=OFF > /dev/null
fi
nice cmake --build "$build" --target "${targets[@]}"

# Runs one target for the whole time, starting it again after a crash; writes its summary line.
fuzz_one() {
  local target=$1 dir=$runs/$1
  local corpus=tests/fuzz/corpus/$target
  if [[ ${FUZZ_KEEP:-0} != 1 ]]; then rm -rf "$dir"; fi
  mkdir -p "$dir/corpus" "$dir/findings"
  rm -f "$dir"/run-*.log
  local start=$SECONDS left=$seconds run=0 executions=0 status
  while ((left > 0 && run <= max_restarts)); do
    run=$((run + 1))
    local log=$dir/run-$run.log
    status=0
    nice -n 19 "$build/$target" -max_total_time="$left" -print_final_stats=1 \
      -rss_limit_mb=2048 -timeout=25 -report_slow_units=5 \
      -artifact_prefix="$dir/findings/" "$dir/corpus" "$corpus" > "$log" 2>&1 || status=$?
    local n
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [[ -z $n ]]; then n=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#'); fi
    executions=$((executions + ${n:-0}))
    ((status == 0)) && break
    left=$((seconds - (SECONDS - start)))
  done
  local last cov ft corp findings
  last=$(grep -E ' cov: [0-9]+ ft: [0-9]+' "$dir/run-$run.log" | tail -1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+) .*/\1/p' <<< "$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+) .*/\1/p' <<< "$last")
  corp=$(find "$dir/corpus" -type f | wc -l)
  findings=$(cd "$dir/findings" && ls | tr '\n' ' ')
  printf '%-22s %12s %7s %7s %9s  %s\n' "$target" "$executions" "${cov:-?}" "${ft:-?}" \
    "$corp" "${findings:-none}" > "$dir/summary"
}

echo "fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  echo "$(date +%T) start $target"
  fuzz_one "$target" &
done
wait

printf '\n%-22s %12s %7s %7s %9s  %s\n' target executions cov ft "new units" findings
found=0
for target in "${targets[@]}"; do
  cat "$runs/$target/summary"
  for file in "$runs/$target"/findings/*; do
    [[ -e $file ]] || continue
    found=1
    echo "  $file"
  done
done
((found == 0)) || exit 1
