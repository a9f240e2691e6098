#!/usr/bin/env bash
# Builds the optimised game, makes the sample data and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DJUNCTIVA_TESTS=OFF > /dev/null
cmake --build build-release --parallel "$(nproc)"
if [[ -x build-release/kexarion ]]; then
  cd build-release && exec ./kexarion "$@"
fi
echo "The game program does not exist yet: the libraries that exist are built in build-release/."
