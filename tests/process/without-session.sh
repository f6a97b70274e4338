#!/usr/bin/env bash
# Runs a command with HALCYRA_SESSION unset, in a mount namespace of its own whose /dev/shm and
# /tmp are empty file systems of its own, and with a runtime folder there: the channels and the
# instance lock take the names the simulators and a course without a session name use, and no
# course of the machine can meet them. As root (as CI runs) a mount namespace; as another user a
# user namespace besides, the command running as that user again. Where the system allows neither,
# it says so and ends with status 77, which CTest reports as skipped.
# usage: without-session.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
mark=/dev/shm/halcyra-tests-own-namespace # tests/support/TestSessionName.h

# In the new namespace, as root there: its own /dev/shm and /tmp; then the command, as the caller's
# own user again (a user namespace within this one) where the caller is not root.
if [ "$1" = --inside ]; then
  user=$2 group=$3
  shift 3
  mount -t tmpfs -o mode=1777 halcyra-shm /dev/shm
  mount -t tmpfs -o mode=1777 halcyra-tmp /tmp
  touch "$mark"
  unset HALCYRA_SESSION TMPDIR
  export XDG_RUNTIME_DIR=/tmp/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  [ "$user" -eq 0 ] || exec unshare --user --map-user="$user" --map-group="$group" "$@"
  exec "$@"
fi

if [ "$(id -u)" -eq 0 ]; then
  namespace=(unshare --mount --propagation private)
else
  namespace=(unshare --user --map-root-user --mount --propagation private)
fi
if ! "${namespace[@]}" mount -t tmpfs halcyra-probe /dev/shm 2>/dev/null; then
  echo "skipped: this system allows no mount namespace with a /dev/shm of its own here" \
    "(${namespace[*]})"
  exit 77
fi
exec "${namespace[@]}" "$0" --inside "$(id -u)" "$(id -g)" "$@"
