#!/bin/bash
# Installs what is missing, builds the suite and starts one of its programs:
#   ./scripts/run.sh              starts velmora
#   ./scripts/run.sh NAME [args]  starts the utility NAME (zuberan, ...) with its arguments
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Each program and the folder it is built in.
declare -A folders=([velmora]=app [quobrin]=testutil [tamrisk]=memutil [zuberan]=boxserver [orrimex]=firmware)
program=velmora
if [[ $# -gt 0 && -n "${folders[$1]:-}" ]]; then
  program="$1"
  shift
fi
"$root/scripts/install-deps.sh"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build "$root/build/release"
exe="$root/build/release/${folders[$program]}/$program"
if [[ ! -x "$exe" ]]; then
  echo "$program is not part of this build yet."
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "$program is built ($exe), but there is no display to show its window on:"
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run it on a desktop, or under"
  echo "a virtual one, for example: xvfb-run $exe"
  exit 1
fi
exec "$exe" "$@"
