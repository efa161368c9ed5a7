#!/usr/bin/env bash
# Installs the Debian packages the build needs, but only those missing, so a
# machine that has everything is not touched (and needs no network).
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-dev
  libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcadical-dev # the hint benchmark compares a whole solve with a SAT solver's
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev zlib1g-dev
  openjdk-17-jdk-headless
  libcli11-dev nlohmann-json3-dev # the desktop host parses its command line and writes its JSON with them
  libsdl2-dev # the window of `dapplo play`
  xvfb openbox xdotool wmctrl # the play tests: an X server, a window manager, real input
  # The GL ES 2 renderer: GLESv2 and EGL to build against, and Mesa's EGL
  # with its software GL (llvmpipe) for the headless GL tests.
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  python3 # the desktop host's tests check its JSON lines with it
  # The ARM64 cross build and qemu-user to run its tests; the dependencies'
  # arm64 packages install beside the native ones (multiarch).
  g++-aarch64-linux-gnu qemu-user
  libpugixml-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libfreetype-dev:arm64 libfontconfig-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libsdl2-dev:arm64
  libegl-dev:arm64 libgles-dev:arm64 libegl-mesa0:arm64 libgl1-mesa-dri:arm64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
