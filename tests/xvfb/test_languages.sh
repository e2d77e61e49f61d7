#!/usr/bin/env bash
# The real game's language steps: with LANG=de_DE.UTF-8 and no settings file it lists the 21
# languages of the pack in the log, loads German, and keeps it in the settings it saves. Without
# a language pack it still starts, on English ids, with the load logged as failed.
set -euo pipefail
source "$TILVORA_TEST_LIB"

start_xvfb 1920x1080
make_game_dir
userdir="$HOME/.brackwyn game studio/Tilvora"
export LANG=de_DE.UTF-8
# The first start reads these before LANG, as gettext does.
unset LANGUAGE LC_ALL LC_MESSAGES

start_game /LOG
wait_for_log_line "^TileSize: " 60
log=$(game_log)
grep -qx $'Language:\t\tde_DE' "$log" || fail "initial language is not de_DE"
# The list follows the hash buckets of the display names, not the archive order.
# Dansk and Suomi share a bucket: the one read later (Suomi) stands first.
expected=$(printf 'Language:\t\t%s\n' Nederlands English Magyar "Русский" "Norsk bokmål" Suomi \
  Dansk "Ελληνικά" "Português (Portugal)" "Türkçe" "Română" Italiano "Español" "Čeština" Polski \
  "Português (Brasil)" "Français" "Українська" "日本語" Deutsch Svenska)
listed=$(sed -n '/^\[AVAILABLE LANGUAGES\]$/,/^$/p' "$log" | grep '^Language:' || true)
[[ "$listed" == "$expected" ]] || fail "available languages:"$'\n'"$listed"
grep -qx $'Load language (de_DE):\t\tOK' "$log" || fail "de_DE was not loaded"
kill -TERM "$GAME_PID"
wait_for_exit 30 >"$TEST_TMP/status"
[[ "$(cat "$TEST_TMP/status")" == 0 ]] || fail "the game ended with $(cat "$TEST_TMP/status")"
grep -q '^Language = de_DE$' "$userdir/Tilvora.prefs" || fail "settings do not keep de_DE"

# --- no language pack: English is asked for, the load fails, the game runs on ---
rm -rf "$userdir" "$GAME_DIR/Tilvora.languages"
start_game /LOG
wait_for_log_line "^TileSize: " 60
log=$(game_log)
grep -qx $'Load language (en_GB):\t\tFAILED' "$log" || fail "missing pack did not fall back"
sed -n '/^\[AVAILABLE LANGUAGES\]$/,/^\[STARTING GAME\]$/p' "$log" | grep -q '^Language:' &&
  fail "languages listed without a pack"
kill -TERM "$GAME_PID"
wait_for_exit 30 >"$TEST_TMP/status"
[[ "$(cat "$TEST_TMP/status")" == 0 ]] || fail "the game ended with $(cat "$TEST_TMP/status")"
echo "languages: OK"
# The clean-up kills every game it started; the ones that already ended must not fail the test.
set +e
