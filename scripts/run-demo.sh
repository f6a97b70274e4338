#!/usr/bin/env bash
# Builds the viewer and opens it on the bundled demo course.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYRA_DEMO_COURSE=ON >/dev/null
cmake --build build --target halcyra-viewer demo_course halcyra-sim halcyra-practice

source scripts/test-session.sh
export HALCYRA_COURSE="$PWD/build/demo-course"
# The companion simulators of the demo are the stand-in.
export ProgramFiles="$PWD/build/demo-programs"
exec_status=0
./build/bin/halcyra-viewer "$@" || exec_status=$?
exit "$exec_status"
