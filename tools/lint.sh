#!/usr/bin/env bash
# Checks formatting (clang-format) and the clang-tidy rules over our sources.
# Usage: tools/lint.sh [--fix]   (needs a configured build: cmake --preset debug)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
build=build/debug
[ -f "$build/compile_commands.json" ] || cmake --preset debug >/dev/null
# The browser twins (*.web.cpp) are not in the desktop build's compile commands.
mapfile -t units < <(git ls-files 'src/*.cpp' ':!:src/*.web.cpp')
findings=$(printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
  grep -E '(warning|error):' | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  exit 1
fi
echo "lint: clean"
