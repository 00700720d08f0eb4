#!/usr/bin/env bash
# Plays keys.txt in the terminal game over a copy of GAME_FOLDER and compares what it draws with
# expected.txt.
#   run-play.sh DRIVER CASE_FOLDER GAME_FOLDER
set -eu
driver=$1
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$3" "$work/game"
(cd "$work/game" && "$driver" --play < "$case_dir/keys.txt" > "$work/actual.txt")
diff -u "$case_dir/expected.txt" "$work/actual.txt"
