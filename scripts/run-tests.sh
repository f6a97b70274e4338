#!/usr/bin/env bash
# Builds everything from scratch in build-tests/ and runs every test under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build run test
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYRA_TESTS=ON \
  -DHALCYRA_BENCHMARKS=ON -DHALCYRA_DEMO_COURSE=ON -DHALCYRA_SANITIZER_BUILD=ON -DHALCYRA_WINDOWS_BUILD=ON >/dev/null
cmake --build build-tests

HALCYRA_OWN_DISPLAY=1 HALCYRA_TEST_PRINTER=1 source scripts/test-session.sh
cd build-tests
# GUI tests depend on a window manager and a sound server under load; one that fails is run once more.
ctest --output-on-failure --timeout 300 -j2 --repeat until-pass:2
