#!/usr/bin/env bash
# Builds everything from scratch in build-tests/ and runs every test under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build run test
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYRA_TESTS=ON \
  -DHALCYRA_BENCHMARKS=ON -DHALCYRA_DEMO_COURSE=ON -DHALCYRA_SANITIZER_BUILD=ON -DHALCYRA_WINDOWS_BUILD=ON >/dev/null
cmake --build build-tests

# Three displays, so that three window tests run side by side: most of a window test's time is
# waiting (for a window, a page, a second), not computing.
HALCYRA_OWN_DISPLAY=1 HALCYRA_TEST_PRINTER=1 HALCYRA_EXTRA_DISPLAYS=2 source scripts/test-session.sh
cd build-tests
ctest --output-on-failure --timeout 300 -j3
