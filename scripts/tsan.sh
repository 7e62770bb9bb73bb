#!/bin/bash
# Builds the tests labelled "threads" (decoder thread, receiver link, bus,
# session) with ThreadSanitizer into build/tsan and runs them there. ctest
# arguments given are passed on (for example -R biu_link).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TSAN=ON
cd "$root/build/tsan"
cmake --build . -j "$jobs" --target velmora_threads_tests
ctest --output-on-failure -j "$jobs" -L threads "$@"
