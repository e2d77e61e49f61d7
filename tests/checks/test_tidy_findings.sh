#!/usr/bin/env bash
# clang-tidy with the root's .clang-tidy, through the script ./test.sh runs, on a small tree with
# one planted fault a file: each must fail and be named with its check, the clean file must pass,
# and a second run checks only what was not clean. This tree has no build of its own, so a header
# that changes brings every file back.
set -euo pipefail
source_dir=${TILVORA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/build"
cp -r "$source_dir/scripts" "$source_dir/.clang-tidy" "$tree/"

# file | the check it must fail | its text
plants=(
  'naming_variable|readability-identifier-naming|int count() { int Bad_name = 2; return Bad_name; }'
  'naming_private|readability-identifier-naming|class Counter { public: int get() const { return count; } private: int count = 0; };'
  'naming_type|readability-identifier-naming|struct tile_pos { int column = 0; };'
  'naming_reserved|readability-identifier-naming|int count(int __total) { int _Left = __total; return _Left; }'
  'naming_in_header|readability-identifier-naming|#include "bad_names.h"\nint twice() { return twoTimes(2); }'
  'use_after_move|bugprone-use-after-move|#include <string>\n#include <utility>\nstd::size_t f(std::string s) { std::string t = std::move(s); return s.size() + t.size(); }'
  'integer_division|bugprone-integer-division|double half(int a) { return a / 2 * 1.5; }'
  'widening|bugprone-implicit-widening-of-multiplication-result|#include <cstddef>\nstd::size_t area(int w, int h) { return w * h; }'
  'range_copy|performance-for-range-copy|#include <string>\n#include <vector>\nstd::size_t total(const std::vector<std::string>& v) { std::size_t n = 0; for (const auto s : v) n += s.size(); return n; }'
  'clean|-|#include <string>\nclass Counter {\n public:\n  int get() const { return count_; }\n\n private:\n  int count_ = 0;\n};\nconstexpr int FrameMs = 16;\nint twice(int value) { constexpr int factor = 2; return value * factor + FrameMs - FrameMs; }'
)
printf 'inline int twoTimes(int Value) { return Value * 2; }\n' > "$tree/src/bad_names.h"
entries=()
for plant in "${plants[@]}"; do
  IFS='|' read -r name check text <<< "$plant"
  printf '%b\n' "$text" > "$tree/src/$name.cpp"
  entries+=("{\"directory\": \"$tree/build\", \"file\": \"$tree/src/$name.cpp\", \"command\": \"clang++ -std=c++20 -I$tree/src -c $tree/src/$name.cpp -o $name.o\"}")
done
(IFS=,; printf '[%s]\n' "${entries[*]}") > "$tree/build/compile_commands.json"

status=0
run() { python3 "$tree/scripts/check-tidy.py" --build "$tree/build" --stamp "$tree/build/tidy.stamp" > "$tree/out" 2>&1 || status=$?; }
fail() { echo "FAIL: $*"; cat "$tree/out"; exit 1; }

run
[ "$status" = 1 ] || fail "the planted tree passed (status $status)"
for plant in "${plants[@]}"; do
  IFS='|' read -r name check _ <<< "$plant"
  if [ "$check" = - ]; then
    ! grep -q "src/$name.cpp" "$tree/out" || fail "$name.cpp is clean and was named"
  elif [ "$name" = naming_in_header ]; then
    grep -q "src/bad_names.h:.*\[$check" "$tree/out" || fail "the bad name in a header was not found"
  else
    grep -q "src/$name.cpp:.*\[$check" "$tree/out" || fail "$name.cpp was not named with $check"
  fi
done

# The clean file is not checked again; the faulty ones are.
status=0
run
[ "$status" = 1 ] || fail "the second run passed"
grep -q '9 of 9 sources checked have findings' "$tree/out" || fail "the second run checked more than the faulty files"

# Mending the header lets the file that includes it pass.
printf 'inline int twoTimes(int value) { return value * 2; }\n' > "$tree/src/bad_names.h"
status=0
run
grep -q '8 of 10 sources checked have findings' "$tree/out" || fail "a mended header did not bring its file back"
echo "every planted finding failed, the clean file passed"
