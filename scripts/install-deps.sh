#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the game need.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    fonts-quicksand fonts-cantarell fonts-dotgothic16 fonts-dejavu-core
    libmp3lame-dev lame librsvg2-bin
    clang-14 libclang-rt-14-dev clang-format
    # Optional for the game: the desktop's notifications and speech; the install check validates the entry.
    libnotify-bin speech-dispatcher desktop-file-utils
    graphviz # draws the story map (--story-map FILE.dot); the game runs without it
    # The OpenGL renderer's test draws in windows on a virtual X server, where OpenGL is Mesa's llvmpipe.
    xvfb libgl1 libglx-mesa0 libgl1-mesa-dri libegl1 libegl-mesa0
    imagemagick # scripts/compare-screens.sh compares two builds' frames with its `compare`
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
