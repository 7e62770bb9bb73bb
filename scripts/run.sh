#!/bin/bash
# Installs what is missing, builds the suite and starts velmora.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build "$root/build/release"
exe="$root/build/release/app/velmora"
if [[ ! -x "$exe" ]]; then
  echo "Everything built, but velmora itself is not there yet: its main window has not been written."
  exit 0
fi
exec "$exe" "$@"
