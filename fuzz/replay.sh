#!/bin/sh
# Runs a fuzz target once over every file of the given folders (missing or
# empty folders are skipped): the reproducers of mended faults in
# fuzz/regressions/<target>/ and the seeds in fuzz/corpus/<target>/. Exits
# non-zero when an input makes the target fail.
#
#   replay.sh TARGET-EXECUTABLE FOLDER...
#
# Allocation stacks are kept here (the long runs leave them out), so that a
# failing reproducer says where its block was allocated and freed.
set -eu
target=$1
shift
list=$(mktemp)
trap 'rm -f "$list"' EXIT
for folder in "$@"; do
  [ -d "$folder" ] && find "$folder" -type f ! -name '.*' ! -name 'README*' | sort >>"$list"
done
count=$(wc -l <"$list")
if [ "$count" -eq 0 ]; then
  echo "replay: no inputs for $(basename "$target")"
  exit 0
fi
echo "replay: $count input(s) through $(basename "$target")"
# Where the system allows it, in a network namespace of its own.
isolate=""
if unshare -n true 2>/dev/null; then
  isolate="unshare -n"
fi
ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=30} \
  xargs -d '\n' $isolate "$target" -runs=1 <"$list"
