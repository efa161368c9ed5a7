#!/usr/bin/env bash
# Installs what is missing, builds the desktop host and runs it on a bundled
# sample puzzle.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target dapplo
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
./build/release/tools/dapplo/dapplo info --data-dir "$data" samples/*.xml
./build/release/tools/dapplo/dapplo solve --data-dir "$data" samples/dapplo-10x10.xml
# A scripted session through the real surface and board view: a tap on the
# heart's middle cell, then the board drawn into build/tap-and-render.png.
./build/release/tools/dapplo/dapplo run --data-dir "$data" samples/scripts/tap-and-render.txt
mv tap-and-render.png build/
echo "board drawn into build/tap-and-render.png"
