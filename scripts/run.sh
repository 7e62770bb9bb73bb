#!/bin/bash
# Installs what is missing, builds the suite and starts velmora.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build "$root/build/release"
exe="$root/build/release/app/velmora"
if [[ ! -x "$exe" ]]; then
  echo "Everything built, but velmora itself is not there yet: its main window has not been written."
  exit 0
fi
exec "$exe" "$@"
