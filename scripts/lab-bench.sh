#!/usr/bin/env bash
# Runs the protocol benchmark: it builds its own private lab (two namespaces
# on a veth link, q7sim and an echo peer in one, the engine in the other) and
# deletes it at the end. Needs root. Usage: scripts/lab-bench.sh [BUILD_DIR] [--seconds S]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
if [ ! -x "$build/bin/bench_protocol" ] || [ ! -x "$build/bin/q7sim" ]; then
  cmake --build "$build" --target bench_protocol q7sim -j2
fi
Q7_SOURCE_DIR=$(pwd) Q7_BIN_DIR=$(pwd)/$build/bin "$build/bin/bench_protocol" "$@"
