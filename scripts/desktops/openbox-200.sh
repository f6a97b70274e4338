# A 4K screen at 200 %: openbox on a 3840 x 2160 virtual display whose Xft.dpi is 192, as GNOME's
# and KDE's scaling set it for X programs. The setting lives on this display's root window only,
# set once the window manager holds the display (a display without clients forgets it).
# Sourced by test-session.sh.
screen=3840x2160x24 screen_width=3840 screen_height=2160
start_virtual_display
with_own_settings openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
session_pids+=($!)
wait_for_window_manager openbox
echo "Xft.dpi: 192" | xrdb -nocpp -merge
