#!/usr/bin/env bash
# The installed game, as a player gets it: `cmake --install` into a prefix, the tree moved to
# another folder, and the Debian package unpacked with dpkg-deb -x. Each one starts under Xvfb
# with /LOG, finds its packs in share/tilvora/ beside its own folder, loads every asset, shows
# its icon on the window, reaches the main menu (where Escape ends the game normally) and saves
# to the per-user folder, never into the installed tree.
set -euo pipefail
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
source "$TILVORA_TEST_LIB"
: "${TILVORA_PACKAGE_DIR:?the package test builds it}"

# files_of DIR: every file and folder below DIR with its size and modification time.
files_of() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }

# run_installed BIN: starts the installed game from a folder of its own, checks its log, its
# window, the main menu and where it saved, and that the installed tree did not change.
run_installed() {
  local bin=$1 tree log window
  tree=$(dirname "$(dirname "$bin")")
  export HOME="$TEST_TMP/home-$RANDOM"
  mkdir -p "$HOME" "$TEST_TMP/cwd"
  files_of "$tree" >"$TEST_TMP/before"

  pushd "$TEST_TMP/cwd" >/dev/null
  start_program "$bin" /LOG
  popd >/dev/null
  wait_for_log_line "^TileSize: " 60
  log=$(game_log)
  grep -qxF "GameDir:"$'\t\t'"$(dirname "$bin")/" "$log" || fail "GameDir is not the game's folder: $(grep GameDir "$log")"
  grep -qxF "SaveTo:"$'\t\t'"$HOME/.brackwyn game studio/Tilvora/" "$log" || fail "$(grep SaveTo "$log")"
  grep -q $'^Load language (.*):\t\tOK$' "$log" || fail "the language pack did not load"
  grep '^Load asset (' "$log" >"$TEST_TMP/assets"
  [[ $(wc -l <"$TEST_TMP/assets") -ge 55 ]] || fail "only $(wc -l <"$TEST_TMP/assets") asset lines"
  if grep -v $'\t\tOK$' "$TEST_TMP/assets"; then fail "an asset did not load from $tree"; fi

  window=$(wait_for_game_window 20)
  # SDL hands the icon to the window manager as a property, which xprop reads back as a picture.
  xprop -id "$window" _NET_WM_ICON >"$TEST_TMP/icon.txt"
  grep -q 'Icon (64 x 64):' "$TEST_TMP/icon.txt" ||
    fail "the window has no 64-pixel icon: $(head -c 120 "$TEST_TMP/icon.txt")"
  # The launcher entry's StartupWMClass names the window's class.
  [[ "$(xprop -id "$window" WM_CLASS)" == *'"tilvora"'* ]] ||
    fail "window class: $(xprop -id "$window" WM_CLASS)"

  # Escape does nothing on the splash and ends the game from the main menu, saving on the way.
  local deadline=$((SECONDS + 60))
  while game_running && ((SECONDS < deadline)); do key Escape; sleep 0.3; done
  [[ "$(wait_for_exit 20)" == 0 ]] || fail "the installed game did not end normally: $(game_output)"
  [[ -s "$HOME/.brackwyn game studio/Tilvora/Tilvora.prefs" ]] || fail "no settings saved under HOME"
  [[ -s "$HOME/.brackwyn game studio/Tilvora/Tilvora.scores" ]] || fail "no progress saved under HOME"

  files_of "$tree" >"$TEST_TMP/after"
  diff "$TEST_TMP/before" "$TEST_TMP/after" || fail "the game changed its installed tree"
  [[ -z "$(ls -A "$TEST_TMP/cwd")" ]] || fail "the game wrote into its working folder"
  rm -rf "$TEST_TMP/cwd"
}

start_xvfb 1280x720

# --- cmake --install into a prefix, then the tree moved elsewhere ---
cmake --install "$TILVORA_BUILD_DIR" --prefix "$TEST_TMP/prefix" >"$TEST_TMP/install.log" ||
  fail "cmake --install: $(cat "$TEST_TMP/install.log")"
mv "$TEST_TMP/prefix" "$TEST_TMP/moved"
[[ -x "$TEST_TMP/moved/bin/tilvora" && -f "$TEST_TMP/moved/share/tilvora/Tilvora.data" ]] ||
  fail "the installed tree lacks bin/tilvora or share/tilvora/Tilvora.data"
run_installed "$TEST_TMP/moved/bin/tilvora"

# --- the Debian package, unpacked into a root of its own ---
dpkg-deb -x "$TILVORA_PACKAGE_DIR/tilvora_1.0.0.0_amd64.deb" "$TEST_TMP/root"
[[ ! -e "$TEST_TMP/root/usr/bin" ]] || fail "the package has /usr/bin as well as /usr/games"
run_installed "$TEST_TMP/root/usr/games/tilvora"
echo "install: the moved tree and the unpacked package run to the main menu"
