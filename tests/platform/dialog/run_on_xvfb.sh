#!/bin/sh
# Runs a test program on a virtual X server of its own (xvfb-run -a picks a free display
# number), 24-bit colour, without the accessibility bus GTK would look for. Ends with
# 77, which CTest counts as skipped, only when xvfb-run is not installed; a test that
# hangs is killed, with its X server, after the time limit.
if ! command -v xvfb-run > /dev/null 2>&1; then
  echo "xvfb-run is not installed (package xvfb): skipped"
  exit 77
fi
exec timeout -k 10 200 xvfb-run -a -s "-screen 0 1280x1024x24" env NO_AT_BRIDGE=1 GDK_BACKEND=x11 "$@"
