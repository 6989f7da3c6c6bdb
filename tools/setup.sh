#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# This is the only place the project's dependencies are listed.
set -euo pipefail

PACKAGES=(
  # toolchain; lld links the test programs and benchmarks many times faster
  # than GNU ld (CMakeLists.txt uses it when present)
  build-essential cmake pkg-config ninja-build lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing: Clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # window, input, GL context, audio
  libsdl2-dev libsdl2-mixer-dev
  # OpenGL loader and Mesa's software GL for headless runs
  libepoxy-dev libgl1-mesa-dri libegl-mesa0 libgl-dev
  # maths, text, images, JSON
  libglm-dev libfreetype-dev libstb-dev nlohmann-json3-dev
  # key-value store, HTTP, crypto
  libsqlite3-dev libcurl4-openssl-dev libssl-dev ca-certificates
  # loopback game server for tests
  libcpp-httplib-dev
  # 2D physics
  libbox2d-dev
  # fonts copied into the built-in resources and packed into the vehicle bundles;
  # WenQuanYi Micro Hei draws the level editor's Chinese messages
  fonts-dejavu-core fonts-font-awesome fonts-wqy-microhei
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
