#!/usr/bin/env bash
# The viewer as a blind trainee meets it, with the real screen reader: Orca, speaking through
# speech-dispatcher's silent output module, on a session bus and an accessibility bus of this
# test's own and on the test display. The viewer starts with nothing set for accessibility: it
# learns from the bus that a screen reader runs, as it does on a desktop. orca_check.py sends keys
# through the X server and reads what Orca said from its debug file. Where Orca cannot run here the
# test says why and ends with 77, which CTest reports as skipped. Everything started here is ended
# by its process id.
# usage: orca.sh BUILD_DIR     (DISPLAY set, a display of the test session's own, with a window manager)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "skipped: $*"
  exit 77
}
command -v orca >/dev/null || skip "Orca is not installed (bash scripts/deps.sh test)"
command -v speech-dispatcher >/dev/null || skip "speech-dispatcher is not installed"
dummy_module=/usr/lib/speech-dispatcher-modules/sd_dummy
[ -x "$dummy_module" ] || skip "speech-dispatcher has no dummy output module ($dummy_module)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core's bus launcher is not installed"
# Orca sets the keyboard map of the display it runs on (its modifier keys): only on a display the
# test session started, never on a desktop's own.
[ -n "${HALCYRA_DISPLAY_LOCKS:-}" ] || skip "no display of the test session's own (HALCYRA_OWN_DISPLAY=1)"
# Orca refuses to start beside another Orca of the same user, anywhere on the machine (another
# engineer's run of this test): it is waited for, for a while.
for _ in $(seq 1 120); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 1
done
! pgrep -u "$(id -u)" -x orca >/dev/null || skip "another Orca of this user runs on the machine"

work=$(mktemp -d "${TMPDIR:-/tmp}/halcyra-orca.XXXXXX")
chmod 700 "$work"
pids=()
finish() {
  local pid ended member
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    # with what each started itself: the accessibility bus and its registry, the speech module,
    # Orca under `script`
    local group=("$pid")
    mapfile -t -O 1 group < <(ps -o pid= --ppid "$pid" 2>/dev/null | tr -d ' ')
    kill "${group[@]}" 2>/dev/null || true
    # Orca may not end on the request while a bus it speaks to is going: it is made to.
    for _ in $(seq 1 50); do
      ended=1
      for member in "${group[@]}"; do kill -0 "$member" 2>/dev/null && ended=0; done
      [ "$ended" = 1 ] && break
      sleep 0.1
    done
    kill -9 "${group[@]}" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "${keep_log:-0}" = 1 ]; then
    echo "--- the viewer's log"
    tail -n 40 "$work/viewer.log" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
# Settings in memory (the accessibility switches Orca turns on), programs' files in this folder:
# the user's own desktop settings are neither read nor changed.
export GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_CONFIG_DIRS="$work/no-system-config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$work"/{config,data,cache,runtime,appdata,speech/modules}
chmod 700 "$work/runtime"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)

# speech-dispatcher on a socket of its own, in the foreground, with the dummy module only.
cat >"$work/speech/speechd.conf" <<EOF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
  --socket-path "$work/speech.sock" --config-dir "$work/speech" --log-dir "$work/speech" \
  >"$work/speech.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S "$work/speech.sock" ] && break; sleep 0.1; done
[ -S "$work/speech.sock" ] || { cat "$work/speech.log"; skip "speech-dispatcher did not start"; }
export SPEECHD_ADDRESS="unix_socket:$work/speech.sock"

# Orca writes its debug file through a buffer that holds the last few thousand characters back,
# except to a terminal, which it writes line by line: its file is a terminal of its own, which
# `script` copies into the log as it comes.
printf -v orca_command 'exec orca --user-prefs %q --debug-file /dev/tty' "$work/orca"
script --quiet --flush --command "$orca_command" "$work/orca.log" </dev/null >/dev/null 2>&1 &
pids+=($!)
export HALCYRA_ORCA_LOG="$work/orca.log"
# Orca is ready once it has said so.
for _ in $(seq 1 300); do
  grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.log" 2>/dev/null && break
  kill -0 "${pids[-1]}" 2>/dev/null || break
  sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.log" 2>/dev/null ||
  { tail -n 20 "$work/orca.log" 2>/dev/null; skip "Orca did not start on this machine"; }

export HALCYRA_VIEWER_LOG="$work/viewer.log" HALCYRA_COURSE="$build/demo-course"
APPDATA="$work/appdata" HALCYRA_SESSION="orca$$" "$build/bin/halcyra-viewer" >"$work/viewer.log" 2>&1 &
pids+=($!)

keep_log=1
/usr/bin/python3 "$here/orca_check.py"
keep_log=0
