#!/usr/bin/env bash
# Runs one fuzz target for a given time:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is spool_file_fuzzer, record_fuzzer or decode_fuzzer. Builds the fuzz build
# (build/fuzz: clang, libFuzzer, AddressSanitizer+UBSan) when it is missing or
# stale, writes the seed corpora with the library's own writer, and keeps the
# inputs that reach new code in fuzz/corpus-work/TARGET (git-ignored), so a
# later run goes on from there. A crashing input is saved in
# fuzz/corpus-work/TARGET-findings/ and the script fails. Prints the number of
# executions at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/fuzz.sh spool_file_fuzzer|record_fuzzer|decode_fuzzer SECONDS [libFuzzer options...]" >&2; exit 2; }
target=${1:-}
seconds=${2:-}
[ $# -ge 2 ] || usage
shift 2
case "$target" in spool_file_fuzzer|record_fuzzer|decode_fuzzer) ;; *) usage ;; esac
case "$seconds" in ''|*[!0-9]*) usage ;; esac

build=build/fuzz
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${KVX_FUZZ_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKVX_BUILD_FUZZ=ON -DKVX_BUILD_TESTS=OFF -DKVX_BUILD_BENCH=OFF -DKVX_SANITIZE=ON -DKVX_WERROR=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target kvx_fuzz_all
fi

# Each target its own seed folder, so that two targets can run at once.
seeds="$build/seeds-$target"
rm -rf "$seeds"
"$build/fuzz/make_seeds" "$seeds"

work="fuzz/corpus-work/$target"
findings="fuzz/corpus-work/$target-findings"
mkdir -p "$work" "$findings"
log="$build/$target.log"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# -malloc_limit_mb: no input of a few kilobytes may make the reader allocate
# that much; -timeout: one input must not take seconds.
status=0
"$build/fuzz/$target" "$work" "$seeds/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$@" >"$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
corpus=$(find "$work" -type f | wc -l)
echo "$target: ${executions:-?} executions in ${seconds} s, ${coverage:-cov: ?}, corpus $corpus inputs"
if [ "$status" != 0 ]; then
  echo "$target FAILED (exit $status); the end of $log:" >&2
  tail -n 60 "$log" >&2
  ls -l "$findings" >&2
  exit "$status"
fi
