#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build with all tests (CTest);
#   2. an address+undefined sanitizer build of the core and the widgets,
#      running the tests labelled "parsing" and "threads" and the page,
#      main-window and device suites (label "pages", offscreen), with the
#      leak check (scripts/lsan.supp names the leaks outside our code);
#   3. a thread sanitizer build of the core, running the "threads" tests;
#   4. each libFuzzer target over its reproducers and seeds (CTest label
#      "fuzz"), then for a bounded time (FUZZ_SECONDS, default 60), in a
#      network namespace of its own where the system allows one.
# The tests that open sockets make private network namespaces: run as root,
# or as an ordinary user where the system allows unprivileged user
# namespaces (the script then runs itself under "scripts/lab.sh rootless").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}

if [ -z "${Q7_DEPS_CHECKED:-}" ]; then
  bash scripts/install-deps.sh
  if [ "$(id -u)" -ne 0 ] && bash scripts/lab.sh rootless-check; then
    exec bash scripts/lab.sh rootless env Q7_DEPS_CHECKED=1 bash "$0" "$@"
  fi
fi

step() { printf '\n==== %s ====\n' "$*"; }

# Builds the test executables carrying a label, then runs them.
run_labelled() {
  local dir=$1 label=$2
  local names
  names=$(ctest --test-dir "$dir" -N -L "$label" | sed -n 's/^ *Test *#[0-9]*: *//p')
  if [ -z "$names" ]; then
    echo "no tests labelled $label"
    return 0
  fi
  # shellcheck disable=SC2086
  cmake --build "$dir" -j"$jobs" --target $names
  ctest --test-dir "$dir" -L "$label" --output-on-failure -j"$jobs"
}

step "full build and all tests"
cmake -S "$root" -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/ci -j"$jobs"
ctest --test-dir build/ci --output-on-failure -j"$jobs"

step "address and undefined behaviour sanitizers"
cmake -S "$root" -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQ7_SANITIZE=address >/dev/null
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 run_labelled build/asan 'parsing|threads|pages'

step "thread sanitizer"
cmake -S "$root" -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQ7_SANITIZE=thread \
  -DQ7_BUILD_GUI=OFF >/dev/null
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_labelled build/tsan threads

step "fuzz targets, ${fuzz_seconds} s each"
CC=clang CXX=clang++ cmake -S "$root" -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQ7_FUZZ=ON -DQ7_BUILD_GUI=OFF >/dev/null
fuzzers=$(cd build/fuzz && ninja -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | grep -v "_autogen" | sort -u)
if [ -n "$fuzzers" ]; then
  # shellcheck disable=SC2086
  cmake --build build/fuzz -j"$jobs" --target $fuzzers
  ctest --test-dir build/fuzz -L fuzz --output-on-failure
  isolate=""
  unshare -n true 2>/dev/null && isolate="unshare -n"
  for f in $fuzzers; do
    corpus="build/fuzz/corpus/$f"
    mkdir -p "$corpus"
    seeds="$root/fuzz/corpus/$f"
    [ -d "$seeds" ] || seeds=""
    echo "-- $f"
    # shellcheck disable=SC2086
    $isolate build/fuzz/bin/$f -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" $seeds 2>&1 | tail -n 12
  done
else
  echo "no fuzz targets"
fi

step "all tests passed"
