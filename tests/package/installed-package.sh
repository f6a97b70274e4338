#!/usr/bin/env bash
# The packages as a user gets them: made by CPack from the build tree, checked by lintian, unpacked
# into a staging root of their own, their desktop entry and metainfo validated, and the installed
# program run on the installed demo course: it opens the contents page and answers a second copy.
# usage: installed-package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
viewer_pid=
finish() {
  if [ -n "$viewer_pid" ]; then
    kill "$viewer_pid" 2>/dev/null || true
    wait "$viewer_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

(cd "$build" && cpack -G DEB -B "$work/packages" >/dev/null)
root=$work/root
debs=("$work"/packages/halcyra-viewer_*.deb "$work"/packages/halcyra-viewer-demo_*.deb)
# Debian's own checker: no error and no warning (its informational tags are shown, not counted).
lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}"
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$root"
done
# Read whole first: grep -q ends at its match, and a writer cut off by that fails the pipeline.
control=$(dpkg-deb -I "$work"/packages/halcyra-viewer_*.deb)
grep -q 'Depends:.*libqt6webenginewidgets6' <<<"$control" ||
  { echo "the package does not depend on the web engine"; exit 1; }

desktop-file-validate "$root/usr/share/applications/org.halcyra.HalcyraViewer.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.halcyra.HalcyraViewer.metainfo.xml"
grep -q '^StartupWMClass=Halcyra$' "$root/usr/share/applications/org.halcyra.HalcyraViewer.desktop"

export HALCYRA_SESSION="pkg$$" XDG_RUNTIME_DIR="$work/run" APPDATA="$work/appdata"
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/no-system-config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/halcyra-viewer-demo" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
for _ in $(seq 1 300); do
  grep -q "completed zrg.zr" "$work/viewer.log" && break
  kill -0 "$viewer_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "completed zrg.zr" "$work/viewer.log" || { cat "$work/viewer.log"; echo "no contents page"; exit 1; }
# The installed program serves the installed course and reads its data from the staged program folder.
grep -q "serving $root/usr/bin/../share/halcyra-viewer/demo-course" "$work/viewer.log" ||
  { cat "$work/viewer.log"; echo "not the installed course"; exit 1; }

timeout 20 "$root/usr/bin/halcyra-viewer"
kill -0 "$viewer_pid" # the course runs on
echo "installed program: contents page shown, second copy answered"
