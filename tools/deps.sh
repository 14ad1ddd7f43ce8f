#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (as root), or says what to install: the tests
# start a throwaway PostgreSQL, put HAProxy in front of two score servers and drive a headless Chromium for
# the score server (whose HTTP front is Boost.Beast: Debian's default Boost); ccache lets the 5x5 board
# build reuse the release build's objects below the game.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-dev pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev nlohmann-json3-dev libssl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libpq-dev libcli11-dev libboost-dev haproxy fonts-dejavu-core
  postgresql chromium python3-websocket ccache libstb-dev vorbis-tools)
# Scripts with needs of their own (the bench table's Xvfb and peer puzzle) name them here.
read -r -a extra <<< "${TILELOOP_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
