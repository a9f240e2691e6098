#!/usr/bin/env bash
# Pictures of every screen of the game, the editor and jqxsetup at 1024 x 768, played
# headless by the picture tool, with an index page to look through:
#   ./screens.sh                  # build-release/pictures/index.html
#   ./screens.sh --renew-goldens  # the golden pictures the tests compare, taken again
#                                 # by the tests' own build (after a deliberate change)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [[ "${1:-}" == "--renew-goldens" ]]; then
  ./scripts/configure-test-build.sh
  cmake --build build --parallel "$(nproc)" --target screens data
  exec build/screens --renew tests/screens/goldens build build/screens-golden
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DJUNCTIVA_TESTS=OFF > /dev/null
cmake --build build-release --parallel "$(nproc)" --target screens window_shot jqxsetup data
out=build-release/pictures
mkdir -p "$out"
# jqxsetup draws with GTK on an X server: a virtual one, its settings in a folder of
# their own. The window is pictured, then the program is ended. Then once more with a
# file where its settings folder goes, after "Save configuration and quit": the box
# that says the save failed.
setup_shot() {
  XDG_CONFIG_HOME="$1" xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
    'build-release/jqxsetup & setup=$!; build-release/window_shot $2 "$1"; kill "$setup"' sh "$2" "${3:-}" || true
}
if command -v xvfb-run > /dev/null; then
  settings=$(mktemp -d)
  setup_shot "$settings" "$out/jqxsetup.png"
  touch "$settings/junctiva"
  setup_shot "$settings" "$out/jqxsetup-save-fails.png" --save-first
  rm -rf "$settings"
else
  echo "screens.sh: no xvfb-run, so no picture of jqxsetup (scripts/install-deps.sh installs xvfb)"
fi
build-release/screens build-release "$out"
