#!/usr/bin/env bash
# Fails when a C++ source is not laid out as .clang-format says; "--fix" formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests tools \( -name '*.h' -o -name '*.cpp' \) -not -path '*/corpus/*' | sort)
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2> /tmp/tilvora-format.$$; then
  grep -E '^[^ ].*: error:' /tmp/tilvora-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  rm -f /tmp/tilvora-format.$$
  echo "run scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/tilvora-format.$$
echo "format: every source matches .clang-format"
