#!/usr/bin/env bash
# Installs every Debian 12 package the console, its tests and its demo need.
# Installs only what is missing, so a second run is quick.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libboost-dev libboost-system-dev libusb-1.0-0-dev
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstrtspserver-1.0-dev
  gir1.2-gst-rtsp-server-1.0 umockdev libumockdev-dev
  clang libclang-rt-14-dev
  iproute2 procps util-linux xvfb xauth x11-apps xdotool imagemagick fonts-noto-cjk
  tshark tcpdump liblo-tools
  file lintian
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
