#!/usr/bin/env bash
# Installs every Debian 12 package the console, its tests and its demo need.
# Installs only what is missing, so a second run is quick.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libboost-dev libboost-system-dev libusb-1.0-0-dev
  libvlc-dev libvlccore-dev vlc-plugin-base vlc-plugin-video-output
  clang libclang-rt-14-dev
  iproute2 procps util-linux xvfb xauth x11-apps xdotool imagemagick fonts-noto-cjk
  tshark tcpdump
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
