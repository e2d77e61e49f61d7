#!/usr/bin/env bash
# Builds the Debian package of this build tree once, for the tests that need it (the validators
# and the real-window install test): TILVORA_PACKAGE_DIR/tilvora_1.0.0.0_amd64.deb.
set -euo pipefail
: "${TILVORA_BUILD_DIR:?}" "${TILVORA_PACKAGE_DIR:?}"
rm -rf "$TILVORA_PACKAGE_DIR"
mkdir -p "$TILVORA_PACKAGE_DIR"
if ! cpack --config "$TILVORA_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$TILVORA_PACKAGE_DIR" \
  >"$TILVORA_PACKAGE_DIR/cpack.log" 2>&1; then
  cat "$TILVORA_PACKAGE_DIR/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
rm -rf "$TILVORA_PACKAGE_DIR/_CPack_Packages"  # the staged copy; the package is all that is used
deb="$TILVORA_PACKAGE_DIR/tilvora_1.0.0.0_amd64.deb"
[[ -f "$deb" ]] || { echo "FAIL: no $deb; cpack made: $(ls "$TILVORA_PACKAGE_DIR")" >&2; exit 1; }
echo "package: $(du -h "$deb" | cut -f1) $deb"
