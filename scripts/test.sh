#!/usr/bin/env bash
# The test command: installs what is missing, builds the optimised build that
# users build (Release, -O3) and an AddressSanitizer+UBSan build (warnings
# are errors in both) and runs the tests in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0
# The suites labelled "system" start real daemons and run the release
# build's programs end to end; they run once, in the release pass.
for flavour in release asan; do
  echo "=== $flavour build ==="
  scripts/build.sh "$flavour"
  echo "=== $flavour tests ==="
  log="build/$flavour/ctest-summary.log"
  labels=()
  if [ "$flavour" = asan ]; then labels=(-LE system); fi
  ctest --test-dir "build/$flavour" --output-on-failure -j "$jobs" "${labels[@]}" | tee "$log"
  # ctest's summary: "100% tests passed, 0 tests failed out of 412"
  summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  bad=$(sed -E 's/.*, ([0-9]+) tests failed.*/\1/' <<<"$summary")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
if [ -x scripts/fuzz-smoke.sh ]; then
  scripts/fuzz-smoke.sh
fi
# One closing line over both builds.
echo "${passed} passed, ${failed} failed"
