#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says, and that no tracked
# file holds what a merge left half-done (a conflict marker at the start of a line).
# usage: scripts/check-format.sh [CLANG_FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
git ls-files '*.cpp' '*.h' '*.c' ':!third_party' | xargs "$clang_format" --dry-run --Werror
if conflicts=$(git grep -nIE '^(<<<<<<<|=======|>>>>>>>)( |$)' -- . ':!third_party'); then
  echo "Merge-conflict markers in tracked files:" >&2
  echo "$conflicts" >&2
  exit 1
fi
