#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says.
# usage: scripts/check-format.sh [CLANG_FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
git ls-files '*.cpp' '*.h' '*.c' ':!third_party' | xargs "$clang_format" --dry-run --Werror
