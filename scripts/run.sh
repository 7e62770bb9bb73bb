#!/bin/bash
# Installs what is missing, builds the suite and starts velmora, or the
# utility named first (`run.sh quobrin [test.qbs]`) with the other arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build "$root/build/release"
exe="$root/build/release/app/velmora"
case "${1:-}" in
  quobrin) exe="$root/build/release/testutil/quobrin"; shift ;;
esac
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "$(basename "$exe") is built ($exe), but there is no display to show its window on:"
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run it on a desktop, or under"
  echo "a virtual one, for example: xvfb-run $exe"
  exit 1
fi
exec "$exe" "$@"
