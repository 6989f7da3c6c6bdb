#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display the
# game runs headless (offscreen) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tornaval
exec ./build/tornaval "$@"
