#!/usr/bin/env bash
# Soaks the whole program: builds the sanitizer build as ./test.sh does, then runs
# seeded soaks of the game and the editor on every core until the minutes are up
# (default 10), seeds counting up from the one given (default: from the clock). Each
# failing seed leaves in soak-out/ its event list, its output and the list cut down
# to the events that still fail (<mode>-<seed>.min.events), ready to become a
# regression file in tests/soak/.
#
#   ./soak.sh [minutes] [seed]      (SOAK_JOBS runs, default one per core; SOAK_EVENTS events a run, default 400)
set -euo pipefail
cd "$(dirname "$0")"
minutes=${1:-10}
first_seed=${2:-$(date +%s)}
events=${SOAK_EVENTS:-400}
./scripts/install-deps.sh
./scripts/configure-test-build.sh
cmake --build build --target soak data
soak=$PWD/build/tests/soak/soak
out=$PWD/soak-out
mkdir -p "$out"
# The tests' environment: offscreen video, null sound, the sanitizers' settings.
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LC_ALL=C LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
end=$(($(date +%s) + minutes * 60))
workers=${SOAK_JOBS:-$(nproc)}

worker() {
  local index=$1 seed mode name
  for ((seed = first_seed + index; $(date +%s) < end; seed += workers)); do
    mode=$([ $((seed % 2)) -eq 0 ] && echo editor || echo game)
    name=$out/$mode-$seed
    if "$soak" run "$mode" "$seed" "$events" "$name.events" > "$name.log" 2>&1; then
      grep '^soak: mode .* events' "$name.log" || true
      rm -f "$name.log"
    else
      echo "FAIL $mode seed $seed: $name.events"
      "$soak" reduce "$name.events" "$name.min.events" >> "$name.log" 2>&1 || true
    fi
  done
}

for ((i = 0; i < workers; ++i)); do
  worker "$i" &
done
wait
failures=$(find "$out" -name '*.log' | wc -l)
echo "soak: $failures failing seeds (lists in $out)"
[ "$failures" -eq 0 ]
