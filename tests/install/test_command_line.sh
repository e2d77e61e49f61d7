#!/usr/bin/env bash
# --help and --version answer without a display: they print their text and exit 0 before
# anything starts (no window, no settings read, no per-user folder made).
set -euo pipefail
: "${TILVORA_BIN:?}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvora-cli.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

export HOME="$tmp/home"
mkdir -p "$HOME"
# No display at all: a game that tried to open its window would fail and end with status 1.
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

"$TILVORA_BIN" --version >"$tmp/out" 2>"$tmp/err" || fail "--version ended with status $?"
[[ "$(cat "$tmp/out")" == "Tilvora 1.0.0.0" ]] || fail "--version printed: $(cat "$tmp/out")"
[[ ! -s "$tmp/err" ]] || fail "--version wrote to stderr: $(cat "$tmp/err")"

"$TILVORA_BIN" --help >"$tmp/out" 2>"$tmp/err" || fail "--help ended with status $?"
[[ ! -s "$tmp/err" ]] || fail "--help wrote to stderr: $(cat "$tmp/err")"
bindir=$(dirname "$(readlink -f "$TILVORA_BIN")")
# Each folder on a line of its own, in the order the game looks in them: its own folder first,
# then share/tilvora/ beside it; the build's data folder comes last.
expected=("Usage: tilvora" "/LOG" "--no-sound" "--help" "--version" "HOME" "LANGUAGE" "LC_MESSAGES" "LANG" "TILVORA_RENDERER"
          "Tilvora.data" "Tilvora.languages" "Tilvora.prefs" "Tilvora.scores"
          "$HOME/.brackwyn game studio/Tilvora/")
for text in "${expected[@]}"; do
  grep -qF -- "$text" "$tmp/out" || fail "--help does not mention '$text'"
done
folders=$(sed -n 's/^ *\(\/.*\/\)$/\1/p' "$tmp/out")
[[ "$(sed -n 1p <<<"$folders")" == "$bindir/" ]] || fail "first folder: $(sed -n 1p <<<"$folders")"
[[ "$(sed -n 2p <<<"$folders")" == "$(dirname "$bindir")/share/tilvora/" ]] ||
  fail "second folder: $(sed -n 2p <<<"$folders")"
[[ "$(sed -n 3p <<<"$folders")" == */share/tilvora/ ]] || fail "third folder: $(sed -n 3p <<<"$folders")"

[[ -z "$(ls -A "$HOME")" ]] || fail "--help or --version wrote into HOME: $(ls -A "$HOME")"

# Without a display anything else is the game itself, which cannot open its window.
status=0
ASAN_OPTIONS=detect_leaks=0 timeout 30 "$TILVORA_BIN" --HELP >"$tmp/out" 2>&1 || status=$?
[[ $status == 1 ]] || fail "an unknown argument without a display ended with $status, not 1"
echo "command line: OK"
