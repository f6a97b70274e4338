#!/usr/bin/env bash
# Runs one command on a desktop session of its own, ended with the command: the tests that depend
# on the window manager run on each desktop of scripts/desktops/.
# usage: on-desktop.sh DESKTOP COMMAND [ARGUMENT...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 DESKTOP COMMAND [ARGUMENT...]" >&2; exit 2; }
desktop=$1
shift
HALCYRA_OWN_DISPLAY=1 HALCYRA_DESKTOP=$desktop source "$(dirname "$0")/test-session.sh"
# The display the command must run on: the window tests check that they took it.
export HALCYRA_DESKTOP_DISPLAY="$DISPLAY"
status=0
"$@" || status=$?
exit "$status"
