# KDE Plasma on Wayland: KWin as a Wayland compositor on a virtual framebuffer, X programs on its
# Xwayland. Sourced by test-session.sh.
start_wayland_runtime
start_session_bus
export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
kwin=$(command -v kwin_wayland) || { echo "kwin_wayland is not installed" >&2; exit 1; }
# Debian gives kwin_wayland a file capability (cap_sys_resource); where the session may not hold it
# (a container), the kernel refuses to run the file. A copy carries no capability and runs the same.
if ! "$kwin" --version >/dev/null 2>&1; then
  cp "$kwin" "$session_dir/kwin_wayland"
  kwin="$session_dir/kwin_wayland"
fi
HALCYRA_DISPLAY_REPORT="$display_report" with_own_settings \
  "$kwin" --virtual --xwayland --width "$screen_width" --height "$screen_height" \
  --socket halcyra-wayland "$desktops_dir/report-display.sh" >"$session_dir/kwin.log" 2>&1 &
session_pids+=($!)
read_display_report kwin
wait_for_window_manager kwin
