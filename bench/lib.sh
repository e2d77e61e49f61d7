# lib.sh -- what the benchmark scripts share: the game they measure.

# bench_game NAME ROOT BUILD_DIR GAME_FROM: prints the folder of the game to measure. Without
# GAME_FROM, that is this tree's release build in BUILD_DIR, built now (its log shown only when the
# build fails); with it, GAME_FROM itself. Either must hold the game and its two packs. NAME is the
# script's, for its messages.
bench_game() {
  local name=$1 root=$2 build_dir=$3 game=$4 build_log f
  if [[ -z "$game" ]]; then
    build_log=$(mktemp "${TMPDIR:-/tmp}/tilvora-bench-build.XXXXXX")
    if ! { nice cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTILVORA_TESTS=OFF && nice cmake --build "$build_dir" --target Tilvora; } >"$build_log" 2>&1; then
      tail -n 40 "$build_log" >&2
      rm -f "$build_log"
      echo "$name: the release build failed" >&2
      return 1
    fi
    rm -f "$build_log"
    game=$build_dir
  fi
  for f in Tilvora Tilvora.data Tilvora.languages; do
    [[ -e "$game/$f" ]] || { echo "$name: no $f in $game" >&2; return 1; }
  done
  echo "$game"
}
