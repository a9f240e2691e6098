#!/usr/bin/env bash
# Builds the tests (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors)
# and runs every one, the fuzz targets' seeds and regression inputs among them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
./scripts/configure-test-build.sh
cmake --build build --parallel "$jobs"
# A test that fails runs once more before it counts as failed; one that passes the
# second time is listed at the end as unsteady, so that it gets mended rather than
# passing unseen. A test that fails both runs fails the script.
failed_log=build/Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log"
if ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600; then
  exit 0
fi
if [ ! -s "$failed_log" ]; then
  exit 1
fi
cp "$failed_log" build/Testing/Temporary/FirstRunFailed.log
status=0
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600 --rerun-failed || status=$?
if [ "$status" -eq 0 ]; then
  rm -f "$failed_log"
fi
unsteady=$(sort build/Testing/Temporary/FirstRunFailed.log | comm -23 - <(sort "$failed_log" 2>/dev/null || true))
if [ -n "$unsteady" ]; then
  echo
  echo "Passed only on their second run (unsteady; mend them):"
  echo "$unsteady" | sed 's/^[0-9]*:/  /'
fi
exit "$status"
