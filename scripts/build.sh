#!/usr/bin/env bash
# Configures and builds one tree. Usage: scripts/build.sh BUILD_DIR [--target T...] [cmake options...]
set -eu
dir=$1; shift
targets=()
while [ $# -gt 0 ] && [ "$1" = "--target" ]; do targets+=(--target "$2"); shift 2; done
cd "$(dirname "$0")/.."
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
