#!/bin/bash
# Installs what is missing, builds the suite with its tests under ASan and UBSan,
# runs every test through ctest, and builds the benchmarks in Release.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
export CCACHE_DIR="${CCACHE_DIR:-$root/build/ccache}"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
cmake --build "$root/build/test" -j "$jobs"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
cmake --build "$root/build/bench" -j "$jobs"
cd "$root/build/test"
ctest --output-on-failure -j "$jobs" "$@"
