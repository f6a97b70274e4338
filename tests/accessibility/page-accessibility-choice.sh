#!/usr/bin/env bash
# The program's question to the accessibility bus at its start, against a session bus of this test's
# own: without the bus's launcher (which the question must not start: the bus's service file lets
# any plain call start it), and with the launcher and each of its two properties. Everything started
# here is ended by its process id.
# usage: page-accessibility-choice.sh PROBE
set -euo pipefail
probe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/halcyra-a11y-choice.XXXXXX")
chmod 700 "$work"
pids=()
finish() {
  local pid child
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do kill "$child" 2>/dev/null || true; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT
failures=0
expect() { # what, expected line, the probe's line
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: '$3', not '$2'"
    failures=$((failures + 1))
  fi
}
launcher_runs() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q "boolean true"
}
set_status() { # property value
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$1" "variant:boolean:$2" >/dev/null
}

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" GSETTINGS_BACKEND=memory \
  XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QTWEBENGINE_CHROMIUM_FLAGS DISPLAY

expect "no launcher on the bus: nothing" "accessible=0 flags=" "$("$probe")"
if launcher_runs; then
  echo "FAIL the question started the accessibility bus's launcher"
  failures=$((failures + 1))
else
  echo "ok   the question started no launcher"
fi

/usr/libexec/at-spi-bus-launcher >"$work/launcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do launcher_runs && break; sleep 0.1; done
expect "the launcher, no screen reader, accessibility off: nothing" "accessible=0 flags=" "$("$probe")"
set_status ScreenReaderEnabled true
expect "a screen reader runs: the flag" "accessible=1 flags=--force-renderer-accessibility" "$("$probe")"
expect "a screen reader runs, the user's flags: kept, the flag after them" \
  "accessible=1 flags=--disable-gpu --force-renderer-accessibility" \
  "$(QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu "$probe")"
set_status ScreenReaderEnabled false
set_status IsEnabled true
expect "the desktop asks for accessibility: the flag" "accessible=1 flags=--force-renderer-accessibility" "$("$probe")"
[ "$failures" -eq 0 ]
