# GNOME on X11: mutter as the window manager and compositor of a virtual X display, with the
# session bus a GNOME session has. Sourced by test-session.sh.
start_virtual_display
start_session_bus
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11
with_own_settings mutter --x11 --replace --sm-disable >"$session_dir/mutter.log" 2>&1 &
session_pids+=($!)
wait_for_window_manager mutter
