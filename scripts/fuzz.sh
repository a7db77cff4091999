#!/usr/bin/env bash
# Runs every libFuzzer target for a longer time than CI does (outside CI),
# one after the other, and prints for each one how many inputs it ran, its
# speed in the first and in the last minute, and its peak resident memory.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    seconds per target (default 600);
#                                            all targets, or the ones named
#
# Builds the fuzz targets with clang in build/fuzz (as scripts/test.sh does).
# Each target's corpus is kept in build/fuzz/corpus/<target>, so the next run
# goes on from what this one found; the seeds in fuzz/corpus/<target> and the
# reproducers in fuzz/regressions/<target> are read as well. A target that
# finds a crash leaves its reproducer in build/fuzz/artifacts/ and the script
# exits non-zero after the last target: copy the reproducer into
# fuzz/regressions/<target>/ once the fault is mended.
#
# The speed comes from the lines every target prints every ten seconds
# (fuzz/common/FuzzSupport.h); "cpu" is the share of one core the target
# had in that minute, so that a busy machine is told from a slower target.
# Inputs of every length up to the limit are tried from the start
# (-len_control=0): libFuzzer would otherwise raise the limit slowly, and the
# longer inputs of the later minutes would hide whether the target itself
# slows down.
# Where the system allows it, every target runs in a network namespace of
# its own: no fuzz target can reach the machine's interfaces.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac
shift || true
jobs=${JOBS:-2}

CC=clang CXX=clang++ cmake -S "$root" -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQ7_FUZZ=ON -DQ7_BUILD_GUI=OFF >/dev/null
if [ $# -gt 0 ]; then
  fuzzers="$*"
else
  fuzzers=$(cd build/fuzz && ninja -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | grep -v "_autogen" | sort -u)
fi
if [ -z "$fuzzers" ]; then
  echo "fuzz.sh: no fuzz targets"
  exit 0
fi
# shellcheck disable=SC2086
cmake --build build/fuzz -j"$jobs" --target $fuzzers

isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
fi

# Figures of one run from its log: inputs, first and last minute, peak RSS.
figures() {
  awk '
    /^q7fuzz: / { n++; t[n] = $2; in_[n] = $4; cpu[n] = $6 }
    /^stat::number_of_executed_units:/ { runs = $2 }
    /^stat::peak_rss_mb:/ { rss = $2 }
    function rate(a, b) { return t[b] > t[a] ? (in_[b] - in_[a]) / (t[b] - t[a]) : 0 }
    function share(a, b) { return t[b] > t[a] ? 100 * (cpu[b] - cpu[a]) / (t[b] - t[a]) : 0 }
    END {
      if (runs == "") runs = (n ? in_[n] : "?")
      if (rss == "") rss = "?"
      if (n == 0) { printf "%12s inputs   (no progress lines)   peak RSS %s MB", runs, rss; exit }
      # The first minute: from the start to the first line at 60 s or later.
      f = n; for (i = 1; i <= n; i++) if (t[i] >= 60) { f = i; break }
      t[0] = 0; in_[0] = 0; cpu[0] = 0
      # The last minute: from the last line at least 60 s before the end.
      l = 0; for (i = n; i >= 1; i--) if (t[i] <= t[n] - 60) { l = i; break }
      printf "%12s inputs   first minute %9.0f/s (cpu %3.0f%%)   last minute %9.0f/s (cpu %3.0f%%)   peak RSS %s MB",
        runs, rate(0, f), share(0, f), rate(l, n), share(l, n), rss
    }' "$1"
}

mkdir -p build/fuzz/artifacts
summary=()
failed=0
for f in $fuzzers; do
  corpus="build/fuzz/corpus/$f"
  mkdir -p "$corpus"
  seeds=()
  for d in "$root/fuzz/corpus/$f" "$root/fuzz/regressions/$f"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  log="build/fuzz/$f.log"
  echo "-- $f, $seconds s"
  if ! "${isolate[@]}" build/fuzz/bin/"$f" -max_total_time="$seconds" -len_control=0 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$f-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    failed=1
    tail -n 30 "$log"
  fi
  summary+=("$(printf '%-22s %s' "$f" "$(figures "$log")")")
done

echo
echo "fuzz.sh: $seconds s per target"
printf '  %s\n' "${summary[@]}"
exit "$failed"
