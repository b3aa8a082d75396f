#!/usr/bin/env bash
# The test command: installs what is missing, builds a normal and an
# AddressSanitizer+UBSan build (warnings are errors) and runs the tests in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc 2>/dev/null || echo 2)
for flavour in release asan; do
  echo "=== $flavour build ==="
  scripts/build.sh "$flavour"
  echo "=== $flavour tests ==="
  ctest --test-dir "build/$flavour" --output-on-failure -j "$jobs"
done
if [ -x scripts/fuzz-smoke.sh ]; then
  scripts/fuzz-smoke.sh
fi
