#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libsdl2-ttf-dev libx11-dev libxi-dev libasound2-dev libarchive-dev libvorbis-dev
          libogg-dev libcairo2-dev
          # Unicode's rules of case and line breaking by language (the text role)
          libicu-dev
          # sd-bus, which reads the desktop portal's contrast and motion settings
          libsystemd-dev
          # the translations: msgfmt checks and compiles po/, xgettext and msgmerge keep the
          # template and the PO files current
          gettext)
if [[ "${1:-}" == "test" ]]; then
  packages+=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool
             x11-utils xfonts-base imagemagick clang-format
             # a sound server that a test kills and starts again, and its recorder
             pulseaudio pulseaudio-utils
             # the checks of the sources: clang-tidy (scripts/check-tidy.py)
             clang-tidy
             # a window manager for the real-window tests of windows on small desktops, and
             # wmctrl to ask it for full screen (tests/xvfb/test_desktop_fit.sh)
             openbox wmctrl
             # a Wayland compositor nested in Xvfb, with XWayland, for the game on native
             # Wayland and through XWayland (tests/xvfb/test_wayland.sh), and zenity, which
             # SDL runs to show its message box under Wayland
             weston xwayland zenity
             # the layer check, the g++ pass and the clang-tidy run
             python3
             # a private session bus and a small desktop portal on it, written in Python with
             # Debian's D-Bus binding (tests/xvfb/test_accessibility.sh)
             dbus-daemon python3-dbus python3-gi
             # the installed game and its Debian package: CPack's computed dependencies and
             # the checkers of the desktop files, the manual page and the package
             dpkg-dev file desktop-file-utils appstream man-db lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
