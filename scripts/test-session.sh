#!/usr/bin/env bash
# Starts what the GUI and sound tests need, when it is not running already: a virtual display
# with a window manager and a sound server with a null sink; with HALCYRA_TEST_PRINTER=1, also a
# print spooler whose default printer keeps every job as a PDF file in $HALCYRA_PRINTED_DIR. Sourced by the run scripts; exports
# DISPLAY and registers the clean-up.
set -euo pipefail

session_pids=()
stop_session() {
  for pid in "${session_pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  [ -n "${session_pulse:-}" ] && pulseaudio --kill 2>/dev/null || true
  [ -n "${session_cups:-}" ] && $session_sudo pkill -x cupsd 2>/dev/null || true
}
trap stop_session EXIT

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/halcyra-run.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"

if [ -z "${DISPLAY:-}" ] || [ "${HALCYRA_OWN_DISPLAY:-0}" = 1 ]; then
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${HALCYRA_SCREEN:-1920x1080x24}" -nolisten tcp \
    >/tmp/halcyra-xvfb.log 2>&1 &
  session_pids+=($!)
  read -r -t 20 display_number <&"$fd" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display_number"
  openbox >/tmp/halcyra-openbox.log 2>&1 &
  session_pids+=($!)
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

if ! pactl info >/dev/null 2>&1; then
  pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit \
    --load="module-null-sink sink_name=halcyra_null" >/tmp/halcyra-pulse.log 2>&1 || true
  session_pulse=1
  pactl set-default-sink halcyra_null >/dev/null 2>&1 || true
fi

session_sudo=""
[ "$(id -u)" -eq 0 ] || session_sudo="sudo"
if [ "${HALCYRA_TEST_PRINTER:-0}" = 1 ]; then
  # The default printer keeps each job as a PDF file (tests/printer): what prints can be read back.
  export HALCYRA_PRINTED_DIR=/tmp/halcyra-printed
  mkdir -p "$HALCYRA_PRINTED_DIR"
  chmod 1777 "$HALCYRA_PRINTED_DIR" 2>/dev/null || true
  $session_sudo install -m 0700 "$(dirname "${BASH_SOURCE[0]}")/../tests/printer/halcyra-pdf-folder" \
    /usr/lib/cups/backend/halcyra-pdf-folder
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    $session_sudo /usr/sbin/cupsd
    session_cups=1
    for _ in $(seq 1 50); do
      lpstat -r 2>/dev/null | grep -q "is running" && break
      sleep 0.1
    done
  fi
  $session_sudo lpadmin -p HalcyraPDF -E -v "halcyra-pdf-folder:$HALCYRA_PRINTED_DIR" \
    -P "$(dirname "${BASH_SOURCE[0]}")/../tests/printer/halcyra-pdf.ppd" 2>/dev/null
  $session_sudo lpadmin -d HalcyraPDF
fi

# The web engine refuses to run as root with its sandbox; everyone else keeps it.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
