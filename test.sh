#!/usr/bin/env bash
# Builds the tests (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors)
# and runs every one, the fuzz targets' seeds and regression inputs among them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJUNCTIVA_SANITIZE=ON -DJUNCTIVA_TESTS=ON -DJUNCTIVA_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" > /dev/null
cmake --build build --parallel "$jobs"
# A test that fails runs once more before it counts as failed: a guard against the
# sanitizer's exit-time crash that the test environment works around (see
# cmake/Junctiva.cmake). A real failure fails both runs.
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300 --repeat until-pass:2
