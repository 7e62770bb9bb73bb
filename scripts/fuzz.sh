#!/bin/bash
# Builds one libFuzzer target with clang (installing what is missing) and runs it
# under ASan and UBSan, then replays the corpus it ends with under the leak
# check:  ./scripts/fuzz.sh fuzz_qmixframe [seconds, default 300]
# The seeds of fuzz/corpus/ are read, never written: new inputs go to
# build/fuzz/corpus/<name>, crash files to build/fuzz/found/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: $0 fuzz_<name> [seconds]}"
seconds="${2:-300}"
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" "$root/scripts/fuzz-packages.txt"
source "$root/scripts/ccache-env.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF
cmake --build "$root/build/fuzz" --target "$target"
name="${target#fuzz_}"
mkdir -p "$root/build/fuzz/corpus/$name" "$root/build/fuzz/found"
# Leaks of the system libraries Qt loads (fonts) are not the target's, as in the tests.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
corpora=("$root/build/fuzz/corpus/$name" "$root/fuzz/corpus/$name")
# An input that runs longer than this is a hang, reported with the input that
# made it (libFuzzer's own bound is 20 minutes); the slowest targets take a
# second or two on an input.
hang=10
# The leak check after every input slows the targets that allocate much by
# 12-31 times: the run goes without it, and the corpus it ends with is
# replayed once with it (-runs=0 runs each input once, checking for leaks).
"$root/build/fuzz/fuzz/$target" -detect_leaks=0 -max_total_time="$seconds" -timeout="$hang" -print_final_stats=1 \
  -artifact_prefix="$root/build/fuzz/found/" "${corpora[@]}"
echo "Replaying the corpus with the leak check"
exec "$root/build/fuzz/fuzz/$target" -detect_leaks=1 -runs=0 -timeout="$hang" \
  -artifact_prefix="$root/build/fuzz/found/" "${corpora[@]}"
