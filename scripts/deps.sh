#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; as a non-root user it names the missing ones.
set -eu
pkgs=(cmake ninja-build g++ clang pkg-config libclang-rt-14-dev
      libsdl2-dev libsdl2-mixer-dev libenet-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev
      libfreetype-dev fonts-dejavu-core
      libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev xvfb xauth
      xdotool imagemagick libgtk-3-dev libcurl4-openssl-dev libkissfft-dev
      nftables vde2 iproute2 python3 strace)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
