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
# The targets of fuzz/targets.txt: a name, then the demo course's files it also starts from.
while read -r -u 3 target seeds; do
  [[ -n $target && $target != \#* ]] || continue
  read -ra demo_seeds <<<"$seeds"
  echo "== $target, ${seconds} s"
  bash fuzz/run-target.sh "build-tests/sanitized/bin/fuzz-$target" "$seconds" \
    "fuzz/corpus/$target" "${demo_seeds[@]/#/build-tests/}"
done 3<fuzz/targets.txt
