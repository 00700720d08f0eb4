#!/usr/bin/env bash
# Builds the game folder of a playthrough case in TARGET, as run-case.sh describes: the shared game
# of tests/drive-base/, the case's game/ over it, then the paths of its remove.txt deleted.
#   make-game.sh CASE_FOLDER TARGET
set -eu
case_dir=$(cd "$1" && pwd)
target=$2
base=$(cd "$(dirname "$0")/../drive-base" && pwd)
mkdir -p "$target"
cp -R "$base/." "$target/"
if [ -d "$case_dir/game" ]; then cp -R "$case_dir/game/." "$target/"; fi
if [ -f "$case_dir/remove.txt" ]; then
  while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    # A stale line would leave the file it meant in place without anyone noticing.
    if [ ! -e "$target/$path" ]; then
      echo "$case_dir/remove.txt: $path is not in the game folder" >&2
      exit 1
    fi
    rm -rf "${target:?}/$path"
  done < "$case_dir/remove.txt"
fi
