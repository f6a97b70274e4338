#!/usr/bin/env bash
# Installs the Debian packages of the sets named (build, run, test); packages already present are
# left alone. It says which packages it is about to install before it asks for sudo.
# usage: bash scripts/deps.sh build [run] [test] [display] [bench]
set -euo pipefail

declare -A sets
# Building the program, and generating the demo course.
sets[build]="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libqt6opengl6-dev libgl-dev
  libxcb1-dev libxcb-ewmh-dev libxcb-xinput-dev libssl-dev libboost-dev libcups2-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libsqlite3-dev
  python3 python3-pil ffmpeg espeak-ng fonts-dejavu-core"
# Running it: what is loaded at run time beside the libraries it links.
sets[run]="qt6-qpa-plugins libqt6svg6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  gstreamer1.0-x libsqlite3-0"
# Testing it: the test frameworks, the sanitizer and Windows builds, the test session's display,
# sound and print spooler, X input and inspection, the screen reader and its speech server (which
# speaks through its silent dummy module in the tests), the package tools and Debian's checker of
# packages, and the desktops the window manager's tests run on besides openbox (mutter, KWin,
# their Xwayland, and the toolkit's Wayland plugin, so that the program's choice of Xwayland is
# put to the test).
sets[test]="libgtest-dev googletest libbenchmark-dev libxcb-xtest0-dev clang clang-format libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix wine64
  xvfb openbox pulseaudio x11-utils xdotool imagemagick poppler-utils cups cups-client cups-filters
  dbus-daemon dbus-bin x11-xserver-utils openssl gstreamer1.0-tools at-spi2-core python3-pyatspi orca speech-dispatcher
  dpkg-dev desktop-file-utils appstream lintian
  mutter kwin-wayland xwayland qt6-wayland"
# The demo on a machine without a display: a virtual display, its window manager and sound, and
# the screenshot.
sets[display]="xvfb openbox pulseaudio x11-utils imagemagick"
# Benchmarking it (bench/, never the tests): the web servers the course server is measured beside,
# and the load generator; the full-text engine the search is measured beside (its indexer and its
# library for the queries) and the real manual both index.
sets[bench]="nginx lighttpd h2o wrk xapian-omega python3-xapian python3.11-doc"

[ $# -gt 0 ] || { echo "usage: $0 build|run|test|display|bench ..." >&2; exit 2; }
wanted=()
for set in "$@"; do
  [ -n "${sets[$set]:-}" ] || { echo "no package set named $set (build, run, test, display, bench)" >&2; exit 2; }
  read -r -a packages <<<"$(echo ${sets[$set]})"
  wanted+=("${packages[@]}")
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "About to install (sets: $*): ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
