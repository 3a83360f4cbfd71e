#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, and
# only those that are missing. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libepoxy-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev
  libsqlite3-dev
  nlohmann-json3-dev
  libimgui-dev libstb-dev
  libcpp-httplib-dev libhiredis-dev
  libpng-dev libjpeg62-turbo-dev
  libtinygltf-dev
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  redis-server                  # the leaderboard tests run it when it is there
  clang libclang-rt-14-dev      # the sanitizer and fuzzing gates of .ci/run
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: not root and no sudo; please install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
