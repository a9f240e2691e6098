#!/bin/sh
# own_home.sh <folder> <program> [<arguments>...]
# Runs the program with a home of its own: a new empty folder made under <folder>, which
# holds its settings (XDG_CONFIG_HOME), cache and data folders and those of the libraries
# it loads, so that nothing the person running it keeps is read or written, and its
# temporary folder (TMPDIR). The folder is removed when the program ends, with whatever
# the program left there: a death test's child, which exits without unwinding, cannot
# remove the temporary folders it made itself. The program's exit status is the
# script's.
homes=$1
shift
mkdir -p "$homes" || exit 1
home=$(mktemp -d "$homes/home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
HOME=$home
XDG_CONFIG_HOME=$home/.config
XDG_CACHE_HOME=$home/.cache
XDG_DATA_HOME=$home/.local/share
XDG_STATE_HOME=$home/.local/state
TMPDIR=$home/tmp
mkdir "$TMPDIR" || exit 1
export HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME TMPDIR
"$@"
