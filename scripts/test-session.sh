#!/usr/bin/env bash
# Starts what the GUI and sound tests need, each only for this session and ended by its process id
# when the session ends: a virtual display with a window manager (unless a display is there and
# HALCYRA_OWN_DISPLAY is not 1; the desktop named by HALCYRA_DESKTOP, one of scripts/desktops/,
# openbox unless named), a sound server with a null sink (unless one answers), and with
# HALCYRA_TEST_PRINTER=1 a print spooler of its own whose default printer keeps every job as a PDF
# file in $HALCYRA_PRINTED_DIR. Everything lives in a private folder removed at the end; the
# machine's own display, sound server, printers and default printer are never touched. Sourced by
# the run scripts; exports DISPLAY (WAYLAND_DISPLAY on a Wayland desktop, and CUPS_SERVER,
# PULSE_SERVER where it starts them).
set -euo pipefail

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/halcyra-session.XXXXXX")
chmod 755 "$session_dir"
session_pids=()
# The sockets and lock files of this session's own X servers, each with its identity as its server
# made it ("PATH INODE CHANGE-TIME"): once the server has ended, another program's server may take
# the number and make files of the same names, which are not the session's.
session_display_files=()

file_identity() { stat -c '%i %z' "$1" 2>/dev/null || true; }
remember_display_files() { # display number
  local path
  for path in "/tmp/.X11-unix/X$1" "/tmp/.X$1-lock"; do
    [ ! -e "$path" ] || session_display_files+=("$path $(file_identity "$path")")
  done
}

stop_session() {
  local pid lock holder
  # An X server ended by force, or with the compositor that made its sockets, can leave its socket
  # and lock file behind (mutter holds two displays, only one of which it reports): besides the
  # displays reported, those whose lock names a process of the session's, while it still runs.
  for lock in /tmp/.X*-lock; do
    [ -f "$lock" ] || continue
    holder=$(tr -d ' ' <"$lock")
    for pid in "${session_pids[@]:-}"; do
      [ "$holder" != "$pid" ] || remember_display_files "$(basename "$lock" | tr -dc 0-9)"
    done
  done
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    pid=${session_pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${session_pids[@]:-}"; do
    [ -n "$pid" ] || continue
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  done
  local entry
  for entry in "${session_display_files[@]:-}"; do
    [ -n "$entry" ] || continue
    [ "$(file_identity "${entry%% *}")" != "${entry#* }" ] || rm -f "${entry%% *}"
  done
  rm -rf "$session_dir"
}
trap stop_session EXIT

wait_for() { # tries a command for up to five seconds
  for _ in $(seq 1 50); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# Waits for a daemon just started (its process id) to do what the command given checks, trying it
# every tenth of a second for as long as the daemon runs: a machine busy with builds may take many
# seconds to start a compositor, while a daemon that ended has failed at once. A minute without
# either is a daemon that hangs. A check that hangs itself (a client of a display that does not
# answer) is given up after ten seconds, and tried again.
wait_for_daemon() { # pid command...
  local pid=$1
  shift
  for _ in $(seq 1 600); do
    timeout 10 "$@" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  timeout 10 "$@" >/dev/null 2>&1
}

if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR="$session_dir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# What the desktop scripts share: a virtual X display, a window manager's sign of life, a session
# bus, and a private folder for a window manager's own settings and caches.
start_virtual_display() {
  exec {display_fd}<> <(:)
  # -noreset: an X server resets as its last client leaves, refusing clients meanwhile; the check
  # below is such a client, and the window manager that came right after it was refused.
  Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp -noreset \
    >"$session_dir/xvfb.log" 2>&1 &
  session_pids+=($!)
  read -r -t 20 display_number <&"$display_fd" || { echo "Xvfb did not start" >&2; exit 1; }
  remember_display_files "$display_number"
  export DISPLAY=":$display_number"
  # A window manager that cannot open the display gives up at once: it starts only once a client
  # has got through.
  wait_for_daemon "${session_pids[-1]}" xdpyinfo ||
    { cat "$session_dir/xvfb.log" >&2; echo "Xvfb took no client" >&2; exit 1; }
}
wait_for_window_manager() { # name; the window manager is the process started last
  wait_for_daemon "${session_pids[-1]}" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { cat "$session_dir/$1.log" "$session_dir/xvfb.log" >&2 2>/dev/null; echo "$1 did not start" >&2; exit 1; }
}
# The session's programs reach a bus of the session's own: none of them autolaunches one (as
# dbus-x11's dbus-launch would, where it is installed) that would outlive the session.
start_session_bus() {
  [ -z "${session_bus_started:-}" ] || return 0
  session_bus_started=1
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$session_dir/bus" \
    >"$session_dir/bus.log" 2>&1 &
  session_pids+=($!)
  wait_for test -S "$session_dir/bus" || { echo "the session bus did not start" >&2; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$session_dir/bus"
}
window_manager_home="$session_dir/window-manager"
mkdir -p "$window_manager_home"/{config,cache,data}
# Becomes the command, with settings and caches in the session folder: run as a background job,
# whose process id is then the window manager's own.
with_own_settings() {
  XDG_CONFIG_HOME="$window_manager_home/config" XDG_CACHE_HOME="$window_manager_home/cache" \
    XDG_DATA_HOME="$window_manager_home/data" exec "$@"
}

# A Wayland compositor's socket and its Xwayland's authority file go in a runtime folder of the
# session's own; the compositor reports its displays through report-display.sh.
start_wayland_runtime() {
  export XDG_RUNTIME_DIR="$session_dir/wayland-runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  display_report="$session_dir/displays"
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
}
read_display_report() { # name; the compositor is the process started last
  local name value
  wait_for_daemon "${session_pids[-1]}" test -s "$display_report" || { cat "$session_dir/$1.log" >&2; echo "$1 did not start" >&2; exit 1; }
  while IFS='=' read -r name value; do
    [ -z "$value" ] || export "$name=$value"
  done <"$display_report"
  # The socket by its whole path: programs that the tests start with a runtime folder of their
  # own still find the compositor, as every program of a real session does.
  [[ $WAYLAND_DISPLAY == /* ]] || export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
  if [ -n "${DISPLAY:-}" ]; then
    local number=${DISPLAY#:}
    remember_display_files "${number%%.*}"
  fi
}

if [ -z "${DISPLAY:-}" ] || [ "${HALCYRA_OWN_DISPLAY:-0}" = 1 ]; then
  screen=${HALCYRA_SCREEN:-1920x1080x24}
  screen_width=${screen%%x*} screen_height=${screen#*x} screen_height=${screen_height%%x*}
  desktops_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/desktops"
  desktop=${HALCYRA_DESKTOP:-openbox}
  desktop_script="$desktops_dir/$desktop.sh"
  [ -f "$desktop_script" ] || { echo "no desktop named $desktop (scripts/desktops/)" >&2; exit 2; }
  # A session started inside another (a desktop's run of a test) has its own displays only.
  unset HALCYRA_DISPLAYS
  source "$desktop_script"
  # On openbox, more displays like the first, each with a window manager of its own, so that window
  # tests can run side by side (HALCYRA_EXTRA_DISPLAYS=N): each test takes a display of
  # HALCYRA_DISPLAYS to itself while it runs (tests/gui/GuiTestMain.cpp), by a lock in
  # HALCYRA_DISPLAY_LOCKS.
  if [ "${HALCYRA_EXTRA_DISPLAYS:-0}" -gt 0 ] && [ "$desktop" = openbox ]; then
    first_display=$DISPLAY displays=$DISPLAY
    for _ in $(seq 1 "$HALCYRA_EXTRA_DISPLAYS"); do
      source "$desktop_script"
      displays+=" $DISPLAY"
    done
    export DISPLAY=$first_display HALCYRA_DISPLAYS=$displays
  fi
  export HALCYRA_DISPLAY_LOCKS="$session_dir"
fi

start_session_bus

if ! pactl info >/dev/null 2>&1; then
  # A sound server of this session's own, on a socket in its own folder.
  export PULSE_RUNTIME_PATH="$session_dir/pulse"
  mkdir -m 700 "$PULSE_RUNTIME_PATH"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm -n \
    --load="module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native" \
    --load="module-null-sink sink_name=halcyra_null" --load="module-always-sink" \
    >"$session_dir/pulse.log" 2>&1 &
  session_pids+=($!)
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  wait_for_daemon "${session_pids[-1]}" pactl info ||
    { cat "$session_dir/pulse.log" >&2; echo "the sound server did not start" >&2; exit 1; }
  pactl set-default-sink halcyra_null >/dev/null 2>&1 || true
fi

if [ "${HALCYRA_TEST_PRINTER:-0}" = 1 ]; then
  # A spooler of this session's own (as CUPS's own tests run one): its configuration, spool, logs
  # and socket in the session folder, reached through CUPS_SERVER. Its one queue, HalcyraPDF,
  # keeps each job as a PDF file (tests/printer), so what prints can be read back.
  cups="$session_dir/cups"
  export HALCYRA_PRINTED_DIR="$session_dir/printed"
  mkdir -p "$cups"/{spool/tmp,cache,state,log,bin/backend} "$HALCYRA_PRINTED_DIR"
  chmod 1777 "$HALCYRA_PRINTED_DIR"
  for part in /usr/lib/cups/*; do
    [ "$(basename "$part")" = backend ] || ln -s "$part" "$cups/bin/"
  done
  install -m 0700 "$(dirname "${BASH_SOURCE[0]}")/../tests/printer/halcyra-pdf-folder" "$cups/bin/backend/"
  if [ "$(id -u)" -eq 0 ]; then
    cups_user=lp cups_group=lp
  else
    cups_user=$(id -un) cups_group=$(id -gn)
  fi
  cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
ServerBin $cups/bin
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
User $cups_user
Group $cups_group
SystemGroup $(id -gn)
EOF
  cat >"$cups/cupsd.conf" <<EOF
Listen $cups/cups.sock
LogLevel warn
Browsing No
WebInterface No
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  chown -R "$cups_user" "$cups/spool" 2>/dev/null || true
  /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
  session_pids+=($!)
  export CUPS_SERVER="$cups/cups.sock"
  wait_for_daemon "${session_pids[-1]}" sh -c 'lpstat -r | grep -q "is running"' ||
    { cat "$cups/log/"* >&2; echo "the print spooler did not start" >&2; exit 1; }
  lpadmin -p HalcyraPDF -E -v "halcyra-pdf-folder:$HALCYRA_PRINTED_DIR" \
    -P "$(dirname "${BASH_SOURCE[0]}")/../tests/printer/halcyra-pdf.ppd" 2>/dev/null
  # The session's default printer, for this session's programs only: the spooler's own setting
  # stays as it was.
  export PRINTER=HalcyraPDF LPDEST=HalcyraPDF
fi

# The media framework's plugin registry of this session's own, made before the first test: made
# at a program's first video instead, on a fresh machine, it held that video up for seconds (and
# it would be left in the user's cache).
export GST_REGISTRY="$session_dir/gstreamer-registry.bin"
gst-inspect-1.0 >/dev/null 2>&1 || true

# The programs' log files in the session folder, never in the user's own state folder.
export XDG_STATE_HOME="$session_dir/state"

# The web engine refuses to run as root with its sandbox; everyone else keeps it.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
