#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, when one leaf includes
# another, when a layer includes a header of the platform other than the roles it takes (main.cpp
# alone sees the SDL platform), when a role of the platform has more than 25 operations, or when
# anything outside src/platform/ and main.cpp includes an outside library's header (SDL,
# libarchive, Vorbis, Ogg, cairo, GL, X11, GTK, libpng, zlib).
# The order, from the bottom: platform, base, the leaves (store, i18n, assets, display), game,
# ui, core, and main.cpp on top.
#
# The includes are the ones the preprocessor itself follows (its -H list, first level), not the
# text of the #include lines: angle brackets, "../" and macros cannot hide a header.
#
#   scripts/check-layers.sh              every .h and .cpp under src/
#   scripts/check-layers.sh FILE...      only these (paths from the top of the tree)
#   scripts/check-layers.sh --stamp STAMP [FILE...]
#                                        the same, but nothing is checked again when none of what
#                                        the check reads has changed since it last passed and
#                                        wrote STAMP: the files, this script, the compiler and the
#                                        libraries' versions
#
# CXX picks the preprocessor (clang++ when unset, else c++).
set -euo pipefail
self=$(realpath "$0")
stamp=
if [ "${1:-}" = --stamp ]; then
  stamp=$(realpath -m "$2")
  shift 2
fi
cd "$(dirname "$0")/.."
root=$PWD

cxx=${CXX:-}
if [ -z "$cxx" ]; then
  if command -v clang++ > /dev/null; then cxx=clang++; else cxx=c++; fi
fi

work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
# The one generated header (main.cpp's install folder) as the build would write it.
mkdir -p "$work/gen/core"
cp src/core/install_paths.h.in "$work/gen/core/install_paths.h"

# The outside libraries' own include folders, so that their headers resolve to their real files
# (the ones the game does not use too, so that a planted one is seen for what it is).
# Each on its own: one that is not installed leaves the others' folders in.
lib_flags=
for lib in sdl2 SDL2_image SDL2_mixer SDL2_ttf libarchive vorbisfile cairo gl x11; do
  lib_flags+=" $(pkg-config --cflags "$lib" 2> /dev/null || true)"
done

if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find src -name '*.h' -o -name '*.cpp' | sort)
fi

key=
if [ -n "$stamp" ]; then
  key=$({
    cat "$self" src/core/install_paths.h.in
    "$cxx" --version
    for lib in sdl2 SDL2_image SDL2_mixer SDL2_ttf libarchive vorbisfile cairo gl x11; do
      echo "$lib $(pkg-config --modversion "$lib" 2> /dev/null || true)"
    done
    printf '%s\n' "${files[@]}"
    cat "${files[@]}"
  } | sha256sum | cut -d' ' -f1)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    echo "layers: every include points down (nothing changed since the last check)"
    exit 0
  fi
fi

# One file's first-level includes, one resolved path a line, in $work/deps/<n>; the
# preprocessor's complaints in $work/errors/<n>.
export cxx lib_flags work
preprocess() {
  local n=$1 file=$2 lang=c++
  case "$file" in *.h) lang=c++-header ;; esac
  # shellcheck disable=SC2086
  if ! "$cxx" -std=c++20 -x "$lang" -Isrc -I"$work/gen" $lib_flags -Wno-pragma-once-outside-header \
    -E -H "$file" -o /dev/null 2> "$work/raw/$n"; then
    grep -v '^\.' "$work/raw/$n" > "$work/errors/$n" || true
  fi
  sed -n 's/^\. //p' "$work/raw/$n" > "$work/deps/$n"
}
export -f preprocess
mkdir -p "$work/raw" "$work/deps" "$work/errors"
for i in "${!files[@]}"; do printf '%s\n%s\n' "$i" "${files[$i]}"; done |
  xargs -d '\n' -n 2 -P "$(nproc)" bash -c 'preprocess "$1" "$2"' _

rank() {
  case "$1" in
    platform) echo 0 ;;
    base) echo 1 ;;
    store | i18n | assets | display) echo 2 ;;
    game) echo 3 ;;
    ui) echo 4 ;;
    core) echo 5 ;;
    main.cpp) echo 6 ;;
    *) echo -1 ;;
  esac
}

# The platform is seen above it only through its role headers (types.h holds the plain types they
# share; platform.h is every role at once), and each layer includes only the roles it takes.
roles() {
  case "$1" in
    base | store) echo "types files" ;;
    i18n) echo "types files host pictures" ;;
    assets) echo "types files pictures sounds" ;;
    display) echo "types video" ;;
    game) echo "types host pictures sounds" ;;
    ui | core) echo "types files host video pictures sounds input platform" ;;
  esac
}
takes_role() {
  local role=${2#platform/}
  role=${role%.h}
  [[ " $(roles "$1") " == *" $role "* ]]
}

outside_library='/(SDL2?|vorbis|ogg|cairo|GL|GLES[0-9]*|EGL|KHR|X11|gtk-[0-9.]+|gdk|gdk-pixbuf-[0-9.]+|pango-[0-9.]+|libpng[0-9]*)/|/(archive|archive_entry|png|pngconf|zlib|cairo)\.h$'

status=0
for i in "${!files[@]}"; do
  file=${files[$i]}
  if [ -s "$work/errors/$i" ]; then
    echo "$file: the preprocessor cannot follow its includes:" >&2
    sed 's/^/  /' "$work/errors/$i" >&2
    status=1
    continue
  fi
  from=${file#src/}
  from=${from%%/*}
  from_rank=$(rank "$from")
  if [ "$from_rank" -lt 0 ]; then
    echo "$file: folder '$from' has no place in the layer order" >&2
    status=1
    continue
  fi
  [ -s "$work/deps/$i" ] || continue
  while IFS= read -r path; do
    case "$path" in
      "$work/gen/"*) header=${path#"$work/gen/"} ;;
      "$root/src/"*) header=${path#"$root/src/"} ;;
      *)
        if [ "$from" != platform ] && [ "$from" != main.cpp ] && [[ "$path" =~ $outside_library ]]; then
          echo "$file includes $path: only src/platform/ and main.cpp use outside libraries" >&2
          status=1
        fi
        continue
        ;;
    esac
    to=${header%%/*}
    to_rank=$(rank "$to")
    if [ "$to_rank" -lt 0 ]; then
      echo "$file includes $header: folder '$to' has no place in the layer order" >&2
      status=1
    elif [ "$to_rank" -gt "$from_rank" ]; then
      echo "$file includes $header: $to is a layer above $from" >&2
      status=1
    elif [ "$to_rank" -eq 2 ] && [ "$from_rank" -eq 2 ] && [ "$to" != "$from" ]; then
      echo "$file includes $header: the leaves $from and $to know nothing of each other" >&2
      status=1
    elif [ "$to" = platform ] && [ "$from" != platform ] && [ "$from" != main.cpp ] &&
      ! takes_role "$from" "$header"; then
      echo "$file includes $header: $from takes only these roles of the platform: $(roles "$from")" >&2
      status=1
    fi
  done < <(xargs -d '\n' realpath -m < "$work/deps/$i")
done

# A role stays small enough to fake and to read: at most 25 operations each.
for role in files host video pictures sounds input; do
  count=$(awk -v class="${role^}" '
    $0 ~ "^class " class "( |$)" { inside = 1 }
    inside && /^[[:space:]]*(\[\[nodiscard\]\][[:space:]]*)?virtual [^~]/ { n++ }
    inside && /^};/ { inside = 0 }
    END { print n + 0 }' "src/platform/$role.h")
  if [ "$count" -gt 25 ]; then
    echo "src/platform/$role.h: ${role^} declares $count operations; a role has at most 25" >&2
    status=1
  fi
done

if [ "$status" -eq 0 ]; then
  echo "layers: every include points down"
  if [ -n "$stamp" ]; then
    mkdir -p "$(dirname "$stamp")"
    echo "$key" > "$stamp"
  fi
elif [ -n "$stamp" ]; then
  rm -f "$stamp"
fi
exit "$status"
