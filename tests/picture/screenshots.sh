#!/usr/bin/env bash
# Screenshots of the PICTURE page in the mosaic and the backup working mode:
# the console and one simulated processor in a private network (scripts/lab.sh),
# the console on a virtual display.
#
#   bash tests/picture/screenshots.sh [BUILD_DIR] [OUT_DIR] [DISPLAY_NUMBER]
#
# Needs root (network namespaces), Xvfb, xdotool and ImageMagick's import.
# Writes OUT_DIR/picture-mosaic.png and OUT_DIR/picture-backup.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=$(realpath "${1:-build}")
out=$(realpath "${2:-docs}")
display=":${3:-32}"
bin=$build/bin
work=$(mktemp -d)
lab=$(bash scripts/lab.sh id picshots)
pids=()

cleanup() {
  trap - EXIT INT TERM HUP
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  bash scripts/lab.sh down "$lab" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display

bash scripts/lab.sh up "$lab" lan:pc:192.168.61.1/24 lan:p1:192.168.61.10/24 >/dev/null

# A processor configuration for the backup mode, from the simulator's defaults.
ip netns exec "$lab-p1" "$bin/q7sim" --bind 127.0.0.1 --port 61299 --no-broadcast --no-announce \
  --dump-project "$work/mosaic.MPrj" >"$work/defaults.log" 2>&1 &
defaults=$!
for _ in $(seq 50); do [ -s "$work/mosaic.MPrj" ] && break; sleep 0.1; done
kill "$defaults"; wait "$defaults" 2>/dev/null || true
sed -e 's#<SYSTEMWORK>0</SYSTEMWORK>#<SYSTEMWORK>4</SYSTEMWORK>#' \
    -e 's#<BRIGHTLEVEL>64</BRIGHTLEVEL>#<BRIGHTLEVEL>17</BRIGHTLEVEL>#' \
    -e 's#<GAMMAMODE>8</GAMMAMODE>#<GAMMAMODE>3</GAMMAMODE>#' "$work/mosaic.MPrj" >"$work/backup.MPrj"
# Mosaic: level 12, and the first layer with a custom colour temperature.
sed -i -e 's#<BRIGHTLEVEL>64</BRIGHTLEVEL>#<BRIGHTLEVEL>12</BRIGHTLEVEL>#' \
    -e '0,/<CONTRAST>50</ s#<CONTRAST>50<#<CONTRAST>64<#' \
    -e '0,/<COLORTEMPMODE>0</ s#<COLORTEMPMODE>0<#<COLORTEMPMODE>8<#' \
    -e '0,/<COLORTEMPR>128</ s#<COLORTEMPR>128<#<COLORTEMPR>140<#' \
    -e '0,/<COLORTEMPG>128</ s#<COLORTEMPG>128<#<COLORTEMPG>120<#' \
    -e '0,/<COLORTEMPB>128</ s#<COLORTEMPB>128<#<COLORTEMPB>200<#' "$work/mosaic.MPrj"

shoot() {  # mode project
  local mode=$1 project=$2
  ip netns exec "$lab-p1" "$bin/q7sim" --bind 192.168.61.10 --no-announce --heartbeat-ms 0 \
    --project "$project" >"$work/sim-$mode.log" 2>&1 &
  local sim=$!
  pids+=("$sim")
  sleep 1
  ip netns exec "$lab-pc" env DISPLAY="$DISPLAY" "$bin/LED-Q7200" >"$work/console-$mode.log" 2>&1 &
  local console=$!
  pids+=("$console")
  local win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "LED-Q7200" 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.2
  done
  sleep 8   # search, clash rule and the full inquiry
  # The PICTURE navigation button (top left of the main window).
  xdotool mousemove --window "$win" 90 70 click 1
  sleep 2
  import -display "$DISPLAY" -window "$win" "$out/picture-$mode.png"
  echo "screenshots.sh: $out/picture-$mode.png"
  kill "$console" "$sim" 2>/dev/null || true
  wait "$console" "$sim" 2>/dev/null || true
}

mkdir -p "$out"
shoot mosaic "$work/mosaic.MPrj"
shoot backup "$work/backup.MPrj"
