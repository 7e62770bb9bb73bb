#!/bin/bash
# Installs what is missing, builds the suite with its tests under ASan and UBSan
# and runs every test through ctest; then builds a Release tree with the
# benchmarks and the end-to-end tests and runs those tests optimised too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
# Paths relative to the checkout so that a fresh clone elsewhere hits the cache;
# the sloppiness lets ccache cache compilations that use the precompiled header.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
cmake --build "$root/build/test" -j "$jobs"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
cmake --build "$root/build/bench" -j "$jobs" --target velmora_benchmarks velmora_e2e_tests
cd "$root/build/test"
ctest --output-on-failure -j "$jobs" "$@"
cd "$root/build/bench"
ctest --output-on-failure -j "$jobs" -L e2e "$@"
