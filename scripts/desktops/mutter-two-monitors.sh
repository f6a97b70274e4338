# Two monitors: mutter as a headless Wayland compositor with a 1920 x 1080 primary monitor and a
# 1280 x 1024 one to its right, X programs on its Xwayland. Sourced by test-session.sh.
start_wayland_runtime
start_session_bus
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
HALCYRA_DISPLAY_REPORT="$display_report" with_own_settings \
  mutter --headless --wayland --virtual-monitor 1920x1080 --virtual-monitor 1280x1024 \
  --wayland-display halcyra-wayland -- "$desktops_dir/report-display.sh" >"$session_dir/mutter.log" 2>&1 &
session_pids+=($!)
read_display_report mutter
wait_for_window_manager mutter
