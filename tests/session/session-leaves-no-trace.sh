#!/usr/bin/env bash
# The test session itself, run twice in a row as the test command runs it, leaves nothing of its
# own behind: no process, no socket or lock file of a display of its own, no print queue or default
# printer on the machine's own spooler. What else starts and ends on the machine meanwhile (a build,
# another engineer's test run) is not the session's, and never counts: the session's processes are
# those that descend from it, kept below a reaper (Reaper.cpp) even when they fork twice, start a
# session of their own and empty their environment. A session that leaves a daemon (a session bus
# autolaunched by a program, an X server) is shown to fail the check first.
# usage: session-leaves-no-trace.sh REAPER
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/../.."

if [ "${1:-}" = --sessions ]; then # below the reaper: the two sessions, their displays recorded
  record=$2
  for run in 1 2; do
    (
      unset CUPS_SERVER PULSE_SERVER PULSE_RUNTIME_PATH
      HALCYRA_OWN_DISPLAY=1 HALCYRA_TEST_PRINTER=1 source scripts/test-session.sh
      lpstat -d | grep -q HalcyraPDF # the session's own spooler, with its default printer
      xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null
      pactl info >/dev/null
      # a program asking for the session bus, as the desktop's programs do: it must find the
      # session's own (where dbus-x11 is installed, one that finds none launches one)
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetId >/dev/null
      # A display whose only client has left is not reset (which would refuse the next client, the
      # window manager, for a moment): what that client left on the root window is still there.
      start_virtual_display
      xprop -root -f HALCYRA_KEPT 8s -set HALCYRA_KEPT kept
      xprop -root HALCYRA_KEPT | grep -q kept
      printf '%s\n' "${session_display_files[@]}" >>"$record"
    )
  done
  exit 0
fi
if [ "${1:-}" = --leaky-session ]; then # below the reaper: a session that leaves two daemons
  HALCYRA_OWN_DISPLAY=1 source scripts/test-session.sh
  # a session bus as a program autolaunches one: forked twice, in a session of its own, with an
  # empty environment
  env -i dbus-daemon --session --fork --address="unix:path=$session_dir/autolaunched-bus" >/dev/null
  # an X server the session does not know of
  Xvfb -displayfd 1 -nolisten tcp >/dev/null 2>&1 &
  exit 0
fi

[ $# -eq 1 ] || { echo "usage: $0 REAPER" >&2; exit 2; }
reaper=$1
work=$(mktemp -d)
trap 'kill "${beside:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

file_identity() { stat -c '%i %z' "$1" 2>/dev/null || true; } # as test-session.sh tells them
# The files of a record of display files ("PATH INODE CHANGE-TIME" a line) still there as they were:
# a file made again under the same name is another program's, whose X server took the number once
# the session's had ended.
displays_left() { # record
  local path identity
  while read -r path identity; do
    [ "$(file_identity "$path")" != "$identity" ] || echo "left behind: $path"
  done <"$1"
}
# What of the machine's own spooler a session could have made: its queue, its device, its default.
session_printers() {
  { env -u CUPS_SERVER lpstat -d 2>&1 || true; env -u CUPS_SERVER lpstat -v 2>&1 || true; } |
    { grep -E 'HalcyraPDF|halcyra-pdf-folder' || true; }
}

# The check of the displays, on files of its own: only what is still as the session made it counts.
for name in left made-again removed; do
  touch "$work/$name"
  echo "$work/$name $(file_identity "$work/$name")"
done >"$work/made"
touch "$work/new" && mv "$work/new" "$work/made-again" # another file of that name
rm "$work/removed"
if [ "$(displays_left "$work/made")" != "left behind: $work/left" ]; then
  echo "the check of the displays does not tell what the session left:"
  displays_left "$work/made"
  exit 1
fi

# A session that leaves daemons fails the check, which names them (and ends them).
status=0
"$reaper" "$self" --leaky-session >"$work/leaky" 2>&1 || status=$?
if [ "$status" -ne 3 ] || ! grep -q '^left running: [0-9]* dbus-daemon --session --fork' "$work/leaky" ||
  ! grep -q '^left running: [0-9]* Xvfb -displayfd' "$work/leaky"; then
  echo "a session that left a session bus and an X server passed the check ($status):"
  cat "$work/leaky"
  exit 1
fi

# Programs of the machine start and end beside the sessions, one of them still running at the end.
bash -c 'exec -a halcyra-beside-the-session sleep 300' &
beside=$!
printers_before=$(session_printers)
status=0
"$reaper" "$self" --sessions "$work/displays" || status=$?
kill "$beside" && beside=""
if [ "$status" -ne 0 ]; then
  [ "$status" -ne 3 ] || echo "the sessions left those running"
  exit 1
fi
printers_after=$(session_printers)
if [ "$printers_before" != "$printers_after" ]; then
  echo "the sessions changed the machine's printers:"
  diff <(echo "$printers_before") <(echo "$printers_after") || true
  exit 1
fi
left=$(displays_left "$work/displays")
if [ -n "$left" ]; then
  echo "$left"
  exit 1
fi
grep -q '^/tmp/.X11-unix/X' "$work/displays" || { echo "the sessions' displays were not recorded"; exit 1; }
echo "two sessions in a row left no process, display or printer of their own"
