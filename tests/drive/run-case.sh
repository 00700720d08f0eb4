#!/usr/bin/env bash
# Plays one case: its game/ folder (or GAME_FOLDER) copied to a fresh temporary folder, script.txt
# run there with the driver, the report compared with expected.txt, in which %GAME% stands for the
# game folder.
#   run-case.sh DRIVER CASE_FOLDER [GAME_FOLDER]
set -eu
driver=$1
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=${3:-$case_dir/game}
mkdir -p "$work/game"
[ -d "$game" ] && cp -R "$game/." "$work/game/"
(cd "$work/game" && "$driver" "$case_dir/script.txt" > "$work/actual.txt")
sed "s|%GAME%|$work/game|g" "$case_dir/expected.txt" > "$work/expected.txt"
diff -u "$work/expected.txt" "$work/actual.txt"
