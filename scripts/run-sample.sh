#!/usr/bin/env bash
# Installs what is missing, builds the desktop host and runs it on a bundled
# sample puzzle: in a window when there is a display, otherwise a few of its
# commands on the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target dapplo
# With a display: the sample in a window, played as on the phone; progress
# is kept in the player's data directory, so running this again carries on.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/tools/dapplo/dapplo play samples/dapplo-10x10.xml
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
./build/release/tools/dapplo/dapplo info --data-dir "$data" samples/*.xml
./build/release/tools/dapplo/dapplo solve --data-dir "$data" samples/dapplo-10x10.xml
# A scripted session through the real surface and board view: a tap on the
# heart's middle cell, then the board drawn into build/tap-and-render.png.
./build/release/tools/dapplo/dapplo run --data-dir "$data" samples/scripts/tap-and-render.txt
mv tap-and-render.png build/
echo "board drawn into build/tap-and-render.png"
