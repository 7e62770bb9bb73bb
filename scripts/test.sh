#!/bin/bash
# Installs what is missing, builds the suite with its tests under ASan and UBSan
# and runs every test through ctest; then builds a Release tree with the
# benchmarks and the end-to-end tests and runs those tests optimised too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
cmake --build "$root/build/test" -j "$jobs"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
cmake --build "$root/build/bench" -j "$jobs" --target velmora_benchmarks velmora_e2e_tests
cd "$root/build/test"
ctest --output-on-failure -j "$jobs" "$@"
cd "$root/build/bench"
ctest --output-on-failure -j "$jobs" -L e2e "$@"
