#!/usr/bin/env bash
# The test session itself, run twice in a row as the test command runs it: the machine's default
# printer, its print queues and the processes running are the same afterwards as before.
set -euo pipefail
cd "$(dirname "$0")/../.."

machine_printers() { # the machine's own spooler, whatever the caller's session points at
  env -u CUPS_SERVER lpstat -d 2>&1 || true
  env -u CUPS_SERVER lpstat -v 2>&1 || true
}
processes() { ps -eo pid= | sort -n; }
# (a fresh machine may have no display at all, nor the sockets' folder)
x_displays() {
  { ls -a /tmp/.X11-unix/ /tmp/ 2>/dev/null || true; } | { grep -E '^(X[0-9]+|\.X[0-9]+-lock)$' || true; } | sort
}

printers_before=$(machine_printers)
processes_before=$(processes)
displays_before=$(x_displays)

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
  )
done

printers_after=$(machine_printers)
if [ "$printers_before" != "$printers_after" ]; then
  echo "the machine's printers changed:"
  diff <(echo "$printers_before") <(echo "$printers_after") || true
  exit 1
fi
if [ "$displays_before" != "$(x_displays)" ]; then
  echo "an X display's socket or lock file was left behind:"
  diff <(echo "$displays_before") <(x_displays) || true
  exit 1
fi
# Processes started since and still running are what the sessions left behind (a session bus
# that a program autolaunched among them).
sleep 1
left=()
for pid in $(comm -13 <(echo "$processes_before") <(processes)); do
  [ "$pid" -eq $$ ] && continue
  state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
  parent=$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ' || true)
  # ended processes not yet reaped (state Z), the kernel's own threads (children of kthreadd, 2)
  # and this script's own commands are not what a session leaves
  if [ -n "$state" ] && [ "${state:0:1}" != Z ] && [ "$parent" != 2 ] && [ "$parent" != $$ ]; then
    left+=("$pid $(ps -o args= -p "$pid")")
  fi
done
if [ ${#left[@]} -gt 0 ]; then
  printf 'left running: %s\n' "${left[@]}"
  exit 1
fi
echo "two sessions in a row left the printers and the processes as they were"
