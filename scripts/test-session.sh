#!/usr/bin/env bash
# Starts what the GUI and sound tests need, when it is not running already: a virtual display
# with a window manager and a sound server with a null sink. Sourced by the run scripts; exports
# DISPLAY and registers the clean-up.
set -euo pipefail

session_pids=()
stop_session() {
  for pid in "${session_pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  [ -n "${session_pulse:-}" ] && pulseaudio --kill 2>/dev/null || true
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

# The web engine refuses to run as root with its sandbox; everyone else keeps it.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
