#!/usr/bin/env bash
# Builds the viewer and opens it on the bundled demo course, with the stand-in as the simulators.
# On a machine without a display it runs on a virtual one and saves a screenshot of the demo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYRA_DEMO_COURSE=ON >/dev/null
cmake --build build --target halcyra-viewer demo_course halcyra-sim halcyra-practice

export HALCYRA_COURSE="$PWD/build/demo-course"
export HALCYRA_PROGRAMS="$PWD/build/demo-programs" # the stand-in, as the three simulators

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1 # the web engine refuses its sandbox to root
  fi
  exec ./build/bin/halcyra-viewer "$@"
fi

echo "There is no display here: the demo runs on a virtual display of its own."
bash scripts/deps.sh display
source scripts/test-session.sh
screenshot="$PWD/build/demo-screenshot.png"
log="$session_dir/viewer.log"
./build/bin/halcyra-viewer "$@" >"$log" 2>&1 &
viewer=$!
session_pids+=("$viewer")
for _ in $(seq 1 300); do
  grep -q "completed zrg.zr" "$log" && break
  kill -0 "$viewer" 2>/dev/null || break
  sleep 0.1
done
sleep 4 # the first showing settles (within three seconds)
import -window root "$screenshot"
echo "The demo runs on the virtual display $DISPLAY; a screenshot of it is in $screenshot."
echo "To look at it live, connect a viewer to that display (for example: x11vnc -display $DISPLAY)."
echo "Press Ctrl+C to end it."
wait "$viewer" || true
