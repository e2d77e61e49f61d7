#!/usr/bin/env bash
# The layer check on a copy of the tree with one forbidden include planted at a time: every
# spelling of an include that points up (angle brackets, "../", a macro) and every outside
# library's header in game code must make it fail, and the untouched copy must pass.
set -euo pipefail
source_dir=${TILVORA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp -r "$source_dir/src" "$source_dir/scripts" "$tree/"

# file | planted lines (\n between lines) | what the check must say
plants=(
  'src/base/log.cpp|#include <ui/game_context.h>|ui is a layer above base'
  'src/base/log.cpp|#include "base/../ui/game_context.h"|ui is a layer above base'
  'src/base/log.cpp|#define TILVORA_UP "ui/game_context.h"\n#include TILVORA_UP|ui is a layer above base'
  'src/store/settings.cpp|#include <assets/manifest.h>|the leaves store and assets'
  'src/ui/panel.cpp|#include "../platform/zip_reader.h"|ui takes only these roles of the platform'
  'src/store/settings.cpp|#include "platform/video.h"|store takes only these roles of the platform'
  'src/base/log.cpp|#include <platform/platform.h>|base takes only these roles of the platform'
  'src/display/layout.cpp|#include "platform/sounds.h"|display takes only these roles'
  'src/game/board.cpp|#include "platform/input.h"|game takes only these roles of the platform'
  'src/game/board.cpp|#include <SDL.h>|only src/platform/ and main.cpp use outside libraries'
  'src/i18n/text_table.cpp|#include <archive.h>|only src/platform/ and main.cpp use outside libraries'
  'src/assets/catalogue.cpp|#include <vorbis/vorbisfile.h>|only src/platform/ and main.cpp use outside libraries'
  'src/ui/panel.cpp|#include <cairo.h>|only src/platform/ and main.cpp use outside libraries'
  'src/display/layout.cpp|#include <GL/gl.h>|only src/platform/ and main.cpp use outside libraries'
)

targets=()
for plant in "${plants[@]}"; do targets+=("${plant%%|*}"); done
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)
if ! "$tree/scripts/check-layers.sh" "${targets[@]}"; then
  echo "FAIL: the check fails on the untouched tree" >&2
  exit 1
fi

failures=0
for plant in "${plants[@]}"; do
  IFS='|' read -r file lines expected <<< "$plant"
  cp "$source_dir/$file" "$tree/$file.orig"
  { printf '%b\n' "$lines"; cat "$tree/$file.orig"; } > "$tree/$file"
  rm "$tree/$file.orig"
  if "$tree/scripts/check-layers.sh" "$file" > "$tree/out" 2>&1; then
    echo "FAIL: $file with '$lines' passes the check" >&2
    failures=$((failures + 1))
  elif ! grep -qF "$expected" "$tree/out"; then
    echo "FAIL: $file with '$lines' fails, but not with '$expected':" >&2
    cat "$tree/out" >&2
    failures=$((failures + 1))
  else
    echo "ok: $file with '$lines': $(grep -F "$expected" "$tree/out" | head -1)"
  fi
  cp "$source_dir/$file" "$tree/$file"
done

# A stamp of a passing check lets the next one skip only while nothing has changed: a planted
# include is found again, and the failure takes the stamp away.
stamp="$tree/stamp"
file=src/base/log.cpp
"$tree/scripts/check-layers.sh" --stamp "$stamp" "${targets[@]}" > /dev/null
grep -q . "$stamp" || { echo "FAIL: a passing check left no stamp" >&2; failures=$((failures + 1)); }
"$tree/scripts/check-layers.sh" --stamp "$stamp" "${targets[@]}" | grep -q "nothing changed" ||
  { echo "FAIL: an unchanged tree was checked again" >&2; failures=$((failures + 1)); }
{ echo '#include <ui/game_context.h>'; cat "$source_dir/$file"; } > "$tree/$file"
if "$tree/scripts/check-layers.sh" --stamp "$stamp" "${targets[@]}" > /dev/null 2>&1; then
  echo "FAIL: a stamp hid a planted include" >&2
  failures=$((failures + 1))
elif [ -e "$stamp" ]; then
  echo "FAIL: a failing check left its stamp" >&2
  failures=$((failures + 1))
else
  echo "ok: a stamp does not hide a planted include"
fi
cp "$source_dir/$file" "$tree/$file"
[ "$failures" -eq 0 ]
