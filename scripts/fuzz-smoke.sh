#!/usr/bin/env bash
# The fuzz part of the test command: builds the fuzz build once and runs each
# fuzz target for a short time (KVX_FUZZ_SMOKE_SECONDS, default 20). For long
# runs use scripts/fuzz.sh TARGET SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${KVX_FUZZ_SMOKE_SECONDS:-20}
echo "=== fuzz smoke (${seconds} s per target) ==="
first=1
for target in spool_file_fuzzer record_fuzzer decode_fuzzer; do
  if [ "$first" = 1 ]; then
    scripts/fuzz.sh "$target" "$seconds"
    first=0
  else
    KVX_FUZZ_SKIP_BUILD=1 scripts/fuzz.sh "$target" "$seconds"
  fi
done
