#!/usr/bin/env bash
# The layer check on a copy of the tree with one forbidden include planted at a time: every
# spelling of an include that points up (angle brackets, "../", a macro, %:, comments and a
# backslash inside the directive), one under any #if, one in a file of any name an include leads
# to, a role reached through another header, and every outside library's or the system's header
# in game code must make it fail, naming the file that holds the fault; the untouched copy must
# pass.
set -euo pipefail
source_dir=${TILVORA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
# The include folders of the build that runs this test, when there is one.
build=()
if [ -n "${TILVORA_BUILD_DIR:-}" ]; then build=(--build "$TILVORA_BUILD_DIR"); fi
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp -r "$source_dir/src" "$source_dir/scripts" "$tree/"

# file checked | what the check must say, naming the file at fault | plantings...
# A planting is lines (\n between lines) put at the top of the file checked, or FILE=LINES at the
# top of FILE, or FILE+=LINES at its end; a FILE that is not in the tree is made.
plants=(
  # Spellings of an include that points up.
  'src/base/log.cpp|src/base/log.cpp:1 includes ui/game_context.h: ui is a layer above base|#include <ui/game_context.h>'
  'src/base/log.cpp|src/base/log.cpp:1 includes ui/game_context.h: ui is a layer above base|#include "base/../ui/game_context.h"'
  'src/base/log.cpp|src/base/log.cpp:2 includes TILVORA_UP: a header named by a macro|#define TILVORA_UP "ui/game_context.h"\n#include TILVORA_UP'
  'src/base/log.cpp|src/base/log.cpp:1 includes ui/game_context.h: ui is a layer above base|%:include <ui/game_context.h>'
  'src/base/log.cpp|src/base/log.cpp:1 includes ui/game_context.h: ui is a layer above base|  # /* a comment */ include /* another */ "ui/game_context.h"'
  'src/base/log.cpp|src/base/log.cpp:1 includes ui/game_context.h: ui is a layer above base|#inc\\\nlude <ui/\\\ngame_context.h>'
  'src/base/log.cpp|src/base/log.cpp:2 includes ui/game_context.h: ui is a layer above base|/* a comment\n   of two lines */ #include <ui/game_context.h>'
  # The leaves and the roles of the platform.
  'src/store/settings.cpp|src/store/settings.cpp:1 includes assets/manifest.h: the leaves store and assets|#include <assets/manifest.h>'
  'src/ui/panel.cpp|src/ui/panel.cpp:1 includes platform/zip_reader.h: ui takes only these roles of the platform|#include "../platform/zip_reader.h"'
  'src/store/settings.cpp|src/store/settings.cpp:1 includes platform/video.h: store takes only these roles of the platform|#include "platform/video.h"'
  'src/base/log.cpp|src/base/log.cpp:1 includes platform/platform.h: base takes only these roles of the platform|#include <platform/platform.h>'
  'src/display/layout.cpp|src/display/layout.cpp:1 includes platform/sounds.h: display takes only these roles|#include "platform/sounds.h"'
  'src/game/board.cpp|src/game/board.cpp:1 includes platform/input.h: game takes only these roles of the platform|#include "platform/input.h"'
  # A role reached through a header that may include it itself.
  'src/game/board.cpp|src/game/board.cpp reaches platform/video.h through display/screen.h: game takes only these roles of the platform|#include "display/screen.h"'
  # Outside libraries in game code.
  'src/game/board.cpp|src/game/board.cpp:1 includes /usr/include/SDL2/SDL.h: only src/platform/ and main.cpp use outside libraries|#include <SDL.h>'
  'src/i18n/text_table.cpp|src/i18n/text_table.cpp:1 includes /usr/include/archive.h: only src/platform/ and main.cpp use outside libraries|#include <archive.h>'
  'src/assets/catalogue.cpp|src/assets/catalogue.cpp:1 includes /usr/include/vorbis/vorbisfile.h: only src/platform/ and main.cpp use outside libraries|#include <vorbis/vorbisfile.h>'
  'src/ui/panel.cpp|src/ui/panel.cpp:1 includes /usr/include/cairo/cairo.h: only src/platform/ and main.cpp use outside libraries|#include <cairo.h>'
  'src/display/layout.cpp|src/display/layout.cpp:1 includes /usr/include/GL/gl.h: only src/platform/ and main.cpp use outside libraries|#include <GL/gl.h>'
  # The system's own headers in game code, wherever they stand in the file.
  'src/game/board.cpp|src/game/board.cpp:1 includes <unistd.h>: not one of the C++ standard library|#include <unistd.h>'
  'src/assets/pack_reader.cpp|src/assets/pack_reader.cpp:1 includes <sys/mman.h>: not one of the C++ standard library|#include <sys/mman.h>'
  'src/core/loop.cpp|src/core/loop.cpp:1 includes <malloc.h>: not one of the C++ standard library|#include <malloc.h>'
  'src/store/settings.cpp|src/store/settings.cpp:1 includes <fcntl.h>: not one of the C++ standard library|#include <fcntl.h>'
  'src/i18n/text_table.cpp|src/i18n/text_table.cpp:1 includes <dlfcn.h>: not one of the C++ standard library|#include <dlfcn.h>'
  'src/ui/panel.cpp|src/ui/panel.cpp:1 includes <stdlib.h>: not one of the C++ standard library|#include <stdlib.h>'
  'src/base/log.cpp|src/base/log.cpp:1 includes <filesystem>: not one of the C++ standard library|#include <filesystem>'
  # The standard headers above it have brought in <pthread.h> by then, so the preprocessor
  # opens it no more and its list of headers would not show this one.
  'src/game/board.cpp|includes <pthread.h>: not one of the C++ standard library|src/game/board.cpp+=#include <pthread.h>'
  # The system's header reached through a header of ours that may include it itself.
  'src/game/board.cpp|src/assets/manifest.h reaches <sys/time.h> through platform/types.h: not one of the C++ standard library|src/platform/types.h=#include <sys/time.h>'
  # Under any condition: ones that no build meets (both builds define NDEBUG), and ones that only
  # some builds or none of the preprocessor's own runs meet.
  'src/base/log.cpp|src/base/log.cpp:2 includes ui/game_context.h: ui is a layer above base|#if 0\n#include "ui/game_context.h"\n#endif'
  'src/game/board.cpp|src/game/board.cpp:2 includes ui/game_context.h: ui is a layer above game|#ifndef NDEBUG\n#include "ui/game_context.h"\n#endif'
  'src/game/play.cpp|src/game/play.cpp:4 includes platform/video.h: game takes only these roles|#ifndef NDEBUG\n#include <string>\n#else\n#include "platform/video.h"\n#endif'
  'src/store/settings.cpp|src/store/settings.cpp:2 includes platform/video.h: store takes only these roles|#if defined(__OPTIMIZE__)\n#include "platform/video.h"\n#else\n#include <string>\n#endif'
  'src/store/progress.cpp|src/store/progress.cpp:4 includes platform/video.h: store takes only these roles|#if !__OPTIMIZE__\n#include <string>\n#else\n#include "platform/video.h"\n#endif'
  'src/assets/catalogue.cpp|src/assets/catalogue.cpp:2 includes <sys/mman.h>: not one of the C++ standard library|#ifdef __SANITIZE_ADDRESS__\n#include <sys/mman.h>\n#endif'
  # In a file of any name that an include leads to, judged by its own folder.
  'src/game/board.cpp|src/game/board_moves.inc:1 includes ui/game_context.h: ui is a layer above game|#include "game/board_moves.inc"|src/game/board_moves.inc=#include "ui/game_context.h"'
  'src/display/layout.cpp|src/display/layout_rows.hpp:2 includes <unistd.h>: not one of the C++ standard library|#include "layout_rows.hpp"|src/display/layout_rows.hpp=#pragma once\n#include <unistd.h>'
  'src/ui/panel.cpp|src/ui/panel_parts.inc:1 includes platform/sdl_platform.h: ui takes only these roles|#include "ui/panel_parts.hpp"|src/ui/panel_parts.hpp=#include "panel_parts.inc"|src/ui/panel_parts.inc=#include "platform/sdl_platform.h"'
)

targets=()
for plant in "${plants[@]}"; do targets+=("${plant%%|*}"); done
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)
if ! "$tree/scripts/check-layers.sh" "${build[@]}" "${targets[@]}"; then
  echo "FAIL: the check fails on the untouched tree" >&2
  exit 1
fi

failures=0
for plant in "${plants[@]}"; do
  IFS='|' read -r -a fields <<< "$plant"
  file=${fields[0]}
  expected=${fields[1]}
  planted=()
  for planting in "${fields[@]:2}"; do
    into=$file
    where=top
    if [[ "$planting" =~ ^(src/[^=+]+)(\+?)=(.*)$ ]]; then
      into=${BASH_REMATCH[1]}
      [ -n "${BASH_REMATCH[2]}" ] && where=end
      planting=${BASH_REMATCH[3]}
    fi
    planted+=("$into")
    old=
    [ -e "$source_dir/$into" ] && old=$(cat "$source_dir/$into")
    if [ "$where" = top ]; then
      printf '%b\n%s\n' "$planting" "$old" > "$tree/$into"
    else
      printf '%s\n%b\n' "$old" "$planting" > "$tree/$into"
    fi
  done
  if "$tree/scripts/check-layers.sh" "${build[@]}" "$file" > "$tree/out" 2>&1; then
    echo "FAIL: $plant passes the check" >&2
    failures=$((failures + 1))
  elif ! grep -qF "$expected" "$tree/out"; then
    echo "FAIL: $plant fails, but not with '$expected':" >&2
    cat "$tree/out" >&2
    failures=$((failures + 1))
  else
    echo "ok: $(grep -F "$expected" "$tree/out" | head -1)"
  fi
  for into in "${planted[@]}"; do
    if [ -e "$source_dir/$into" ]; then cp "$source_dir/$into" "$tree/$into"; else rm -f "$tree/$into"; fi
  done
done

# A stamp of a passing check lets the next one skip only while nothing has changed: a planted
# include is found again, also in a file that no .h or .cpp names, and the failure takes the
# stamp away.
stamp="$tree/stamp"
"$tree/scripts/check-layers.sh" "${build[@]}" --stamp "$stamp" "${targets[@]}" > /dev/null
grep -q . "$stamp" || { echo "FAIL: a passing check left no stamp" >&2; failures=$((failures + 1)); }
"$tree/scripts/check-layers.sh" "${build[@]}" --stamp "$stamp" "${targets[@]}" | grep -q "nothing changed" ||
  { echo "FAIL: an unchanged tree was checked again" >&2; failures=$((failures + 1)); }
# The second time the include stands in a file that no .h or .cpp is, and only that file changes.
printf '#include "game/board_moves.inc"\n' >> "$tree/src/game/board.cpp"
printf '#include <string>\n' > "$tree/src/game/board_moves.inc"
for file in src/base/log.cpp src/game/board_moves.inc; do
  "$tree/scripts/check-layers.sh" "${build[@]}" --stamp "$stamp" "${targets[@]}" > /dev/null
  cp "$tree/$file" "$tree/$file.orig"
  { echo '#include <ui/game_context.h>'; cat "$tree/$file.orig"; } > "$tree/$file"
  if "$tree/scripts/check-layers.sh" "${build[@]}" --stamp "$stamp" "${targets[@]}" > /dev/null 2>&1; then
    echo "FAIL: a stamp hid an include planted in $file" >&2
    failures=$((failures + 1))
  elif [ -e "$stamp" ]; then
    echo "FAIL: a failing check left its stamp" >&2
    failures=$((failures + 1))
  else
    echo "ok: a stamp does not hide an include planted in $file"
  fi
  mv "$tree/$file.orig" "$tree/$file"
done
[ "$failures" -eq 0 ]
