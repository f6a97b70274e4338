#!/usr/bin/env bash
# A trainee's note as a screen reader meets it: a session bus and an accessibility bus of this
# test's own, and notes_reader_check.py starting the real program on the demo course twice, typing
# a note through the X server in the first run and reading it through AT-SPI in the second.
# Everything started here is ended by its process id.
# usage: notes-reader.sh BUILD_DIR     (DISPLAY set, with a window manager)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/halcyra-notes-a11y.XXXXXX")
chmod 700 "$work"
pids=()

finish() {
  local pid child
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    # the accessibility bus and its registry, started by the launcher
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do kill "$child" 2>/dev/null || true; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

mkdir -p "$work/appdata" "$work/config" "$work/runtime" "$work/state"
chmod 700 "$work/runtime"
export HALCYRA_COURSE="$build/demo-course" APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/config" \
  XDG_CONFIG_DIRS="$work/no-system-config" XDG_RUNTIME_DIR="$work/runtime" \
  XDG_STATE_HOME="$work/state" HALCYRA_SESSION="notes$$" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/bin/python3 "$here/notes_reader_check.py" "$build/bin/halcyra-viewer" "$work/viewer.log"
