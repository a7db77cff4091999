#!/usr/bin/env bash
# Private network labs for the console, the processor simulator and the tests.
#
# Every lab is a set of network namespaces named "<ID>-<name>": one per host
# (the PC, each simulated processor) and one per LAN, holding a bridge br0.
# A host joins a LAN through a veth pair whose LAN end is a port of br0.
# Nothing is created in the caller's namespace, so parallel labs never clash
# and no datagram can reach a real interface.
#
#   lab.sh check                    exit 0 when namespaces can be made here
#   lab.sh id [TAG [PID]]           print a lab id (q7-<PID>[-TAG]) owned by process PID,
#                                   by default the caller; gc deletes it once PID has ended
#   lab.sh up ID NET...            build a lab; NET = LAN:HOST:ADDR/PFX[,ADDR/PFX...]
#                                   (HOST gets one adapter on LAN carrying the addresses;
#                                    ADDR may be "-" for an adapter without address)
#   lab.sh down ID                  delete every namespace of lab ID
#   lab.sh ns ID HOST               print the namespace name of HOST
#   lab.sh exec ID HOST CMD...      run CMD inside HOST's namespace
#   lab.sh gc                       delete labs whose creating process is gone
#   lab.sh run NET... -- CMD...    build a lab, run CMD with Q7LAB_ID set (use
#                                   "ip netns exec $Q7LAB_ID-pc ..." inside), delete
#                                   the lab on exit, even after a failure or a signal
#   lab.sh rootless CMD...          run CMD where labs can be made without sudo: as root it
#                                   simply runs; an ordinary user gets a user + network +
#                                   mount namespace of its own (root inside it, its own /run
#                                   for "ip netns", the display still at /tmp/.X11-unix)
#   lab.sh rootless-check           exit 0 when that namespace can be made here
#
# Example:
#   scripts/lab.sh run lan:pc:192.168.60.1/24 lan:p1:192.168.60.10/24 -- \
#     sh -c 'ip netns exec $Q7LAB_ID-p1 q7sim & ip netns exec $Q7LAB_ID-pc LED-Q7200'
set -euo pipefail

die() { echo "lab.sh: $*" >&2; exit 2; }

# Lab ids are "q7-<pid>" or "q7-<pid>-<tag>": gc finds the owner by the pid.
lab_id() { echo "q7-${2:-$$}${1:+-$1}"; }

namespaces_of() {
  ip netns list 2>/dev/null | awk '{print $1}' | grep -E "^$1-[^-]+\$" || true
}

ensure_ns() {
  local ns=$1
  if ! ip netns list | awk '{print $1}' | grep -qx -- "$ns"; then
    ip netns add "$ns"
    ip -n "$ns" link set lo up
  fi
}

ensure_lan() {
  local ns=$1
  ensure_ns "$ns"
  if ! ip -n "$ns" link show br0 >/dev/null 2>&1; then
    ip -n "$ns" link add br0 type bridge
    ip -n "$ns" link set br0 up
  fi
}

# Next free interface name "<prefix><n>" inside a namespace.
free_ifname() {
  local ns=$1 prefix=$2 n=0
  while ip -n "$ns" link show "$prefix$n" >/dev/null 2>&1; do n=$((n + 1)); done
  echo "$prefix$n"
}

cmd_up() {
  local id=$1; shift
  [ $# -gt 0 ] || die "up: no host given"
  local net lan host addrs lanns hostns a b addr
  for net in "$@"; do
    IFS=: read -r lan host addrs <<<"$net"
    [ -n "$lan" ] && [ -n "$host" ] && [ -n "$addrs" ] || die "bad net '$net' (LAN:HOST:ADDR/PFX)"
    lanns="$id-$lan"; hostns="$id-$host"
    ensure_lan "$lanns"
    ensure_ns "$hostns"
    a=$(free_ifname "$hostns" eth)
    b=$(free_ifname "$lanns" port)
    # Both ends are created directly inside their namespaces.
    ip link add "$a" netns "$hostns" type veth peer name "$b" netns "$lanns"
    ip -n "$lanns" link set "$b" master br0
    ip -n "$lanns" link set "$b" up
    IFS=, read -r -a list <<<"$addrs"
    for addr in "${list[@]}"; do
      [ "$addr" = "-" ] && continue
      ip -n "$hostns" addr add "$addr" dev "$a"
    done
    ip -n "$hostns" link set "$a" up
  done
}

cmd_down() {
  local id=$1 ns
  for ns in $(namespaces_of "$id"); do
    # Processes still inside keep the namespace alive until they end; the
    # name disappears at once all the same.
    ip netns del "$ns" 2>/dev/null || true
  done
}

cmd_gc() {
  local ns pid
  for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep -E '^q7-[0-9]+-' || true); do
    pid=${ns#q7-}; pid=${pid%%-*}
    if ! kill -0 "$pid" 2>/dev/null; then
      ip netns del "$ns" 2>/dev/null || true
    fi
  done
}

cmd_check() {
  local probe
  probe="$(lab_id probe)-x"
  ip netns add "$probe" >/dev/null 2>&1 || return 1
  ip netns del "$probe" >/dev/null 2>&1 || true
  return 0
}

# The namespace of "rootless": the user is root inside it, over its own
# network namespaces only; nothing in it reaches the machine's adapters.
rootless_enter() {
  unshare --user --map-root-user --net --mount --propagation private -- \
    bash -c 'mount -t tmpfs -o mode=0755 q7run /run && mkdir -p /run/netns && ip link set lo up && exec "$@"' \
    q7lab "$@"
}

cmd_rootless_check() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v unshare >/dev/null 2>&1 || return 1
  rootless_enter bash -c 'ip netns add q7-probe && ip -n q7-probe link add br0 type bridge' >/dev/null 2>&1
}

cmd_rootless() {
  [ $# -gt 0 ] || die "rootless: no command"
  [ "$(id -u)" -eq 0 ] && exec "$@"
  cmd_rootless_check || die "rootless: this system refuses unprivileged user namespaces; run as root"
  rootless_enter "$@"
  exit $?
}

cmd_run() {
  local specs=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do specs+=("$1"); shift; done
  [ "${1:-}" = "--" ] || die "run: missing -- before the command"
  shift
  [ $# -gt 0 ] || die "run: no command"
  local id
  id=$(lab_id run)
  # shellcheck disable=SC2064
  trap "cmd_down '$id'" EXIT
  trap 'exit 130' INT TERM HUP
  cmd_gc
  cmd_up "$id" "${specs[@]}"
  Q7LAB_ID=$id "$@"
}

[ $# -gt 0 ] || die "no command (check, id, up, down, ns, exec, gc, run, rootless, rootless-check)"
cmd=$1; shift
case "$cmd" in
  check) cmd_check ;;
  id) lab_id "${1:-}" "${2:-$PPID}" ;;
  up) [ $# -ge 2 ] || die "up ID NET..."; cmd_up "$@" ;;
  down) [ $# -eq 1 ] || die "down ID"; cmd_down "$1" ;;
  ns) [ $# -eq 2 ] || die "ns ID HOST"; echo "$1-$2" ;;
  exec) [ $# -ge 3 ] || die "exec ID HOST CMD..."; id=$1 host=$2; shift 2
        exec ip netns exec "$id-$host" "$@" ;;
  gc) cmd_gc ;;
  run) cmd_run "$@" ;;
  rootless) cmd_rootless "$@" ;;
  rootless-check) cmd_rootless_check ;;
  -h|--help|help) sed -n '2,31p' "$0" | sed 's/^# \{0,1\}//' ;;
  *) die "unknown command '$cmd'" ;;
esac
