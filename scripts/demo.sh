#!/usr/bin/env bash
# The console against three simulated processors in a private network.
#
#   bash scripts/demo.sh
#
# Installs what is missing, builds the console and the simulator (build/demo),
# then makes a private network (scripts/lab.sh) holding a "pc" and three
# processors on one LAN:
#   p1 192.168.60.10  with an Ethernet-output board at 192.168.60.11 (upgrade port,
#                     RTSP preview streams :654/h264 and :554/h264)
#   p2 192.168.60.20  \ both answer the search with the same address: the
#   p3 192.168.60.20  / console moves one of them to a free address
# and starts the console inside the "pc" namespace on your display. The
# console searches, resolves the clash, reads the first processor's whole
# configuration and opens on the OUTPUT view showing it; the COMM. page lists
# all three.
#
# Needs root, or an ordinary user where the system allows unprivileged user
# namespaces (the demo then runs itself under "scripts/lab.sh rootless"), and
# an X display reachable through its
# socket under /tmp/.X11-unix (DISPLAY=:N; a TCP display such as an SSH
# forwarding "localhost:10" cannot be reached from inside the namespace).
# Without a display (DISPLAY unset) the demo starts its own virtual X server
# (Xvfb) and saves a screenshot of the console to build/demo/demo-logs/.
#
# Ctrl-C, or closing the console, stops the processors and deletes the
# network. Logs: build/demo/demo-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  if [ -z "${Q7_DEPS_CHECKED:-}" ] && bash scripts/lab.sh rootless-check; then
    bash scripts/install-deps.sh
    exec bash scripts/lab.sh rootless env Q7_DEPS_CHECKED=1 bash "$0" "$@"
  fi
  echo "demo.sh: run as root: the demo builds a private network with network namespaces" \
       "(this system refuses them to ordinary users)" >&2
  exit 2
fi
case "${DISPLAY:-}" in
  "") ;;
  :*|unix:*) ;;
  *) echo "demo.sh: DISPLAY=$DISPLAY is not a local display (:N); the console runs in a private" \
          "network and reaches the X server only through /tmp/.X11-unix" >&2 ;;
esac

[ -n "${Q7_DEPS_CHECKED:-}" ] || bash scripts/install-deps.sh

# No display: a virtual one, with a screenshot once the console has read
# the first processor.
virtual_display=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { virtual_display=":$n"; break; }
  done
  [ -n "$virtual_display" ] || { echo "demo.sh: no free X display number" >&2; exit 2; }
fi
cmake -S "$root" -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/demo -j"${JOBS:-2}" --target LED-Q7200 q7sim q7rtsp

bin=$root/build/demo/bin
logs=$root/build/demo/demo-logs
mkdir -p "$logs"
lab=$(bash scripts/lab.sh id demo)
pids=()
if [ -n "$virtual_display" ]; then
  Xvfb "$virtual_display" -screen 0 1600x900x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY=$virtual_display
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${virtual_display#:}" ] && break; sleep 0.1; done
  echo "demo.sh: no DISPLAY given, using a virtual display $DISPLAY"
fi

cleanup() {
  trap - EXIT INT TERM HUP
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  bash scripts/lab.sh down "$lab"
  echo "demo.sh: processors stopped, network $lab deleted"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

bash scripts/lab.sh gc
bash scripts/lab.sh up "$lab" \
  lan:pc:192.168.60.1/24 \
  lan:p1:192.168.60.10/24,192.168.60.11/24 \
  lan:p2:192.168.60.20/24 \
  lan:p3:192.168.60.20/24

sim() {
  local host=$1; shift
  ip netns exec "$lab-$host" "$bin/q7sim" --no-announce "$@" >"$logs/$host.log" 2>&1 &
  pids+=($!)
}
sim p1 --bind 192.168.60.10 --mac 02:00:5e:10:00:01 --eth-board 192.168.60.11
# The second processor answers with one short frame per datagram, as some
# processors do, instead of batch frames.
sim p2 --bind 192.168.60.20 --mac 02:00:5e:10:00:02 --single-frames
sim p3 --bind 192.168.60.20 --mac 02:00:5e:10:00:03
# The first processor's Ethernet-output board streams a moving test picture.
ip netns exec "$lab-p1" "$bin/q7rtsp" --bind 192.168.60.11 --port 654 --port 554 >"$logs/rtsp.log" 2>&1 &
pids+=($!)
sleep 1

echo "demo.sh: console on $DISPLAY in network $lab (pc 192.168.60.1); Ctrl-C ends the demo"
ip netns exec "$lab-pc" env DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
  "$bin/LED-Q7200" >"$logs/console.log" 2>&1 &
console=$!
pids+=("$console")
if [ -n "$virtual_display" ]; then
  sleep 12
  shot=$logs/console-screenshot.png
  if import -display "$DISPLAY" -window root "$shot" 2>/dev/null; then
    echo "demo.sh: screenshot of the console: $shot"
  fi
fi
wait "$console" || true
echo "demo.sh: the console has closed"
