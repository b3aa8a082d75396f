#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh release|asan [cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
# A compiler cache, where the machine has one, makes rebuilds after a branch
# switch or in a second checkout cheap; the build is the same without it.
if command -v ccache >/dev/null 2>&1; then
  set -- -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
fi
case "$flavour" in
  release) cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKVX_WERROR=ON "$@" ;;
  asan) cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKVX_WERROR=ON -DKVX_SANITIZE=ON -DKVX_BUILD_BENCH=OFF "$@" ;;
  *) echo "usage: scripts/build.sh release|asan" >&2; exit 2 ;;
esac
cmake --build "build/$flavour" -j "$jobs"
