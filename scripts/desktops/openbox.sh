# The lightweight desktop: openbox managing a virtual X display. Sourced by test-session.sh.
start_virtual_display
with_own_settings openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
session_pids+=($!)
wait_for_window_manager openbox
