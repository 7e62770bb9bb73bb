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
# Each run writes its results with the tests' output, for the list of skipped
# tests and their reasons at the end; ctest's status decides.
junit=Testing/ctest-junit.xml
rm -f "$root/build/test/$junit" "$root/build/bench/$junit"
status=0
cd "$root/build/test"
ctest --output-on-failure --output-junit "$junit" -j "$jobs" "$@" || status=$?
if ((status == 0)); then
  cd "$root/build/bench"
  ctest --output-on-failure --output-junit "$junit" -j "$jobs" -L e2e "$@" || status=$?
fi
# A tree whose tests never ran (its run not reached) fails the report as well.
report=0
"$root/scripts/skipped-tests.py" "$root/build/test" "$root/build/bench" || report=$?
((status)) || status=$report
exit "$status"
