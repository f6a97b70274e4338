#!/bin/sh
# A Wayland compositor's first program: writes the displays the compositor gave it where the
# session script reads them ($HALCYRA_DISPLAY_REPORT), then stays as long as the compositor runs
# (mutter ends with its first program): a watch on the root window of the compositor's Xwayland,
# which ends when the display does.
set -e
{
  echo "DISPLAY=$DISPLAY"
  echo "WAYLAND_DISPLAY=$WAYLAND_DISPLAY"
  echo "XAUTHORITY=${XAUTHORITY:-}"
} >"$HALCYRA_DISPLAY_REPORT.part"
mv "$HALCYRA_DISPLAY_REPORT.part" "$HALCYRA_DISPLAY_REPORT"
exec xprop -root -spy _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
