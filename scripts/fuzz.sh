#!/usr/bin/env bash
# Runs every libFuzzer target for a longer time than CI does (outside CI),
# one after the other, and prints how many inputs each one ran.
#
#   scripts/fuzz.sh [SECONDS]     seconds per target (default 600)
#
# Builds the fuzz targets with clang in build/fuzz (as scripts/test.sh does).
# Each target's corpus is kept in build/fuzz/corpus/<target>, so the next run
# goes on from what this one found; the seeds in fuzz/corpus/<target> are read
# as well. A target that finds a crash leaves its reproducer in
# build/fuzz/artifacts/ and the script exits non-zero after the last target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac
jobs=${JOBS:-2}

CC=clang CXX=clang++ cmake -S "$root" -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQ7_FUZZ=ON -DQ7_BUILD_GUI=OFF >/dev/null
fuzzers=$(cd build/fuzz && ninja -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | grep -v "_autogen" | sort -u)
if [ -z "$fuzzers" ]; then
  echo "fuzz.sh: no fuzz targets"
  exit 0
fi
# shellcheck disable=SC2086
cmake --build build/fuzz -j"$jobs" --target $fuzzers

mkdir -p build/fuzz/artifacts
summary=()
failed=0
for f in $fuzzers; do
  corpus="build/fuzz/corpus/$f"
  mkdir -p "$corpus"
  seeds="$root/fuzz/corpus/$f"
  [ -d "$seeds" ] || seeds=""
  log="build/fuzz/$f.log"
  echo "-- $f, $seconds s"
  # shellcheck disable=SC2086
  if ! build/fuzz/bin/$f -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$f-" "$corpus" $seeds >"$log" 2>&1; then
    failed=1
    tail -n 30 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  summary+=("$(printf '%-24s %12s inputs %8s inputs/s' "$f" "${runs:-?}" "${rate:-?}")")
done

echo
echo "fuzz.sh: $seconds s per target"
printf '  %s\n' "${summary[@]}"
exit "$failed"
