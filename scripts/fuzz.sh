#!/usr/bin/env bash
# Builds the sanitizer tree and runs every fuzz target for a while (default 60 s each) over its
# seeds and the demo course's data files; stops at the first target that finds something.
# usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/deps.sh build run test
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYRA_TESTS=ON \
  -DHALCYRA_BENCHMARKS=ON -DHALCYRA_DEMO_COURSE=ON -DHALCYRA_SANITIZER_BUILD=ON -DHALCYRA_WINDOWS_BUILD=ON >/dev/null
cmake --build build-tests --target sanitized demo_course
for target in files_zr words_zr history_log command_line narration_channel served_path; do
  seeds=()
  case $target in
    files_zr | history_log) seeds=(build-tests/bin/files.zr) ;;
    words_zr) seeds=(build-tests/bin/words.zr) ;;
  esac
  echo "== $target, ${seconds} s"
  bash fuzz/run-target.sh "build-tests/sanitized/bin/fuzz-$target" "$seconds" \
    "fuzz/corpus/$target" "${seeds[@]}"
done
