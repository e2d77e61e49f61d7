#!/usr/bin/env bash
# The files of the Debian package through the desktop's own checkers: the launcher entry
# (desktop-file-validate), the AppStream metadata (appstreamcli validate --no-net), the manual page
# (man --warnings), the package itself (lintian, no errors); and the names that tie them
# together: command, desktop id, icon names and the version.
set -euo pipefail
: "${TILVORA_PACKAGE_DIR:?}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvora-validate.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb="$TILVORA_PACKAGE_DIR/tilvora_1.0.0.0_amd64.deb"
[[ -f "$deb" ]] || fail "no package $deb"
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
id=com.example.tilvora
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
manual="$root/usr/share/man/man6/tilvora.6.gz"
for f in "$desktop" "$metainfo" "$manual" "$root/usr/games/tilvora" \
  "$root/usr/share/tilvora/Tilvora.data" "$root/usr/share/tilvora/Tilvora.languages" \
  "$root/usr/share/doc/tilvora/copyright" "$root/usr/share/doc/tilvora/TitanOne-OFL.txt" \
  "$root/usr/share/doc/tilvora/MPLUSRounded1c-OFL.txt"; do
  [[ -f "$f" ]] || fail "the package has no ${f#"$root"}"
done

desktop-file-validate "$desktop" >"$tmp/out" 2>&1 || true
[[ ! -s "$tmp/out" ]] || fail "desktop-file-validate: $(cat "$tmp/out")"

appstreamcli validate --no-net "$metainfo" >"$tmp/out" 2>&1 ||
  fail "appstreamcli validate: $(cat "$tmp/out")"

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" >"$tmp/page" 2>"$tmp/err" ||
  fail "man could not render the page: $(cat "$tmp/err")"
[[ ! -s "$tmp/err" ]] || fail "man --warnings: $(cat "$tmp/err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" "$tmp/page" || fail "the manual page has no $section section"
done

# Errors fail the test; warnings and notes are shown.
lintian --fail-on error "$deb" >"$tmp/out" 2>&1 ||
  fail "lintian: $(cat "$tmp/out")"
grep -v '^running with root' "$tmp/out" || true

# The package's fields.
[[ "$(dpkg-deb -f "$deb" Package)" == tilvora ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Section)" == games ]] || fail "section $(dpkg-deb -f "$deb" Section)"
[[ "$(dpkg-deb -f "$deb" Depends)" == *libsdl2-2.0-0* ]] ||
  fail "the dependencies were not computed from the linked libraries: $(dpkg-deb -f "$deb" Depends)"
# ICU's case and line rules are linked: its library is a dependency too.
[[ "$(dpkg-deb -f "$deb" Depends)" == *libicu* ]] ||
  fail "the package does not depend on ICU: $(dpkg-deb -f "$deb" Depends)"
# sd-bus, for the desktop's accessibility settings
[[ "$(dpkg-deb -f "$deb" Depends)" == *libsystemd0* ]] ||
  fail "no dependency on libsystemd0: $(dpkg-deb -f "$deb" Depends)"

# The names that tie the files together.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ "$exec_line" == tilvora ]] || fail "Exec=$exec_line"
[[ "$(sed -n 's/^Icon=//p' "$desktop")" == "$id" ]] || fail "Icon= is not $id"
for size in 16 24 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ "$(identify -format '%wx%h' "$png" 2>/dev/null)" == "${size}x${size}" ]] ||
    fail "icon ${size}x${size}: $(identify "$png" 2>&1)"
done
svg="$root/usr/share/icons/hicolor/scalable/apps/$id.svg"
grep -q '<svg [^>]*viewBox="0 0 512 512"' "$svg" && grep -q '<path ' "$svg" ||
  fail "the scalable icon is not a drawn SVG"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -q '<binary>tilvora</binary>' "$metainfo" || fail "the metadata does not provide tilvora"
version=$(ASAN_OPTIONS=detect_leaks=0 "$root/usr/games/tilvora" --version) ||
  fail "the packaged game does not run"
[[ "$version" == "Tilvora $(dpkg-deb -f "$deb" Version)" ]] ||
  fail "the package's version differs from the game's: $version"
grep -q "<release version=\"${version#Tilvora }\"" "$metainfo" ||
  fail "the metadata has no release ${version#Tilvora }"
echo "validators: OK"
