#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and UBSan)
# in build-fuzz/ and runs them:
#   ./fuzz.sh                 every target for 60 seconds each
#   ./fuzz.sh image 600       one target for ten minutes
#   ./fuzz.sh all 600         every target for ten minutes each
# Each target starts from fuzz/<target>/ (seeds and regression inputs) and the
# sample data's files of its kind. New inputs go to build-fuzz/corpus/<target>/, a
# crashing input to build-fuzz/findings/<target>/ and the run's output to
# build-fuzz/logs/<target>.log; once the reader is mended, add the input to
# fuzz/<target>/ so that ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh fuzz

target=${1:-all}
seconds=${2:-60}
# Absolute, for the targets that work in their program folder.
build=$PWD/build-fuzz
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: ./fuzz.sh [target|all] [seconds]" >&2; exit 2; }

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DJUNCTIVA_TESTS=OFF -DJUNCTIVA_FUZZ=ON > /dev/null
mapfile -t lines < "$build/fuzz/targets.txt"
names=()
for line in "${lines[@]}"; do names+=("${line%% *}"); done
if [[ "$target" != all ]]; then
  [[ " ${names[*]} " == *" $target "* ]] || { echo "no fuzz target '$target' (targets: ${names[*]})" >&2; exit 2; }
  names=("$target")
fi
cmake --build "$build" --parallel "$(nproc)" --target "${names[@]/#/fuzz_}"

# The sample data tree, made as ./run.sh makes it when no build has it yet.
data=""
for candidate in build-release/DATA build/DATA; do
  [[ -d "$candidate" ]] && { data=$candidate; break; }
done
if [[ -z "$data" ]]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DJUNCTIVA_TESTS=OFF > /dev/null
  cmake --build build-release --parallel "$(nproc)" --target data
  data=build-release/DATA
fi
# The scene target reads the DATA tree beside its program, as the game does.
[[ -e "$build/DATA" ]] || ln -s "$(realpath "$data")" "$build/DATA"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LC_ALL=C LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# Larger sample files would make every generated input as large, and the search slow.
kLargestSample=$((256 * 1024))
failed=()
for line in "${lines[@]}"; do
  name=${line%% *}
  [[ " ${names[*]} " == *" $name "* ]] || continue
  read -r -a patterns <<< "${line#* }"
  corpus=$build/corpus/$name samples=$build/samples/$name findings=$build/findings/$name
  mkdir -p "$corpus" "$findings" "$build/logs"
  rm -rf "$samples" && mkdir -p "$samples"
  for pattern in "${patterns[@]}"; do
    [[ "$pattern" == "$name" ]] && continue
    find "$data" -type f -iname "$pattern" -size -$((kLargestSample / 1024))k -exec cp -t "$samples" {} + 2>/dev/null || true
  done
  echo "fuzzing $name for $seconds s ($(ls "$samples" | wc -l) sample files)"
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -close_fd_mask=3 -artifact_prefix="$findings/" "$corpus" "$PWD/fuzz/$name" "$samples" > "$build/logs/$name.log" 2>&1; then
    echo "  $name: no finding; $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/logs/$name.log" || true)"
  else
    echo "  $name: FINDING, see $build/logs/$name.log and $findings/"
    failed+=("$name")
  fi
done
((${#failed[@]} == 0)) || { echo "findings in: ${failed[*]}"; exit 1; }
