#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-webengine-dev qt6-multimedia-dev libqt6opengl6-dev
  libgl-dev libxcb1-dev libxcb-ewmh-dev libcpp-httplib-dev libcups2-dev
  libgtest-dev googletest libbenchmark-dev clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix wine64
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  python3 python3-pil ffmpeg espeak-ng fonts-dejavu-core
  xvfb openbox pulseaudio x11-utils xdotool imagemagick poppler-utils
  cups cups-client
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
