#!/usr/bin/env bash
# The platform contract on a real X server: the cases the unit tests run on SDL's dummy video
# driver, run again with SDL's X11 driver as the game uses it, beside the same cases on the fake.
set -euo pipefail
source "$TILVORA_TEST_LIB"

[[ -x "${TILVORA_SDL_TESTS:-}" ]] ||
  fail "TILVORA_SDL_TESTS is not an executable: ${TILVORA_SDL_TESTS:-unset}"
start_xvfb 1024x768
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$TILVORA_SDL_TESTS" \
  --gtest_filter='*Contract/*' --gtest_color=no >"$TEST_TMP/contract.out" 2>&1 || {
  cat "$TEST_TMP/contract.out" >&2
  fail "the platform contract does not hold under X11"
}
grep -q 'PASSED' "$TEST_TMP/contract.out" || fail "no contract case ran"
echo "platform contract under X11: OK"
