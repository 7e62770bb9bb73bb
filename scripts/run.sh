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
  # No desktop: the program runs all the same, on a virtual screen of its own.
  echo "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set): $program runs"
  echo "on a virtual screen (Xvfb), where only a screenshot shows its window."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$exe" "$@"
fi
exec "$exe" "$@"
