#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, when one leaf includes
# another, or when anything but main.cpp reaches past platform.h into the platform layer.
# The order, from the bottom: platform, base, the leaves (store, i18n, assets, display), game,
# ui, core, and main.cpp on top.
set -euo pipefail
cd "$(dirname "$0")/.."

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

status=0
while IFS= read -r file; do
  from=${file#src/}
  from=${from%%/*}
  from_rank=$(rank "$from")
  if [ "$from_rank" -lt 0 ]; then
    echo "$file: folder '$from' has no place in the layer order" >&2
    status=1
    continue
  fi
  while IFS= read -r header; do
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
      [ "$header" != platform/platform.h ]; then
      echo "$file includes $header: only platform/platform.h is visible above the platform" >&2
      status=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"
