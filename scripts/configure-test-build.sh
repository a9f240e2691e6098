#!/usr/bin/env bash
# Configures build/ as the tests' build, which ./test.sh, ./soak.sh and ./screens.sh
# share: AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and line
# tables only for debug information (all the sanitizers' reports need, and the
# compiler's and linker's work on the test programs is a tenth less).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJUNCTIVA_SANITIZE=ON -DJUNCTIVA_TESTS=ON -DJUNCTIVA_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" > /dev/null
