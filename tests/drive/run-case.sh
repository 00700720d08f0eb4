#!/usr/bin/env bash
# Plays one case: its game folder built in a fresh temporary folder, script.txt run there with the
# driver, the report compared with expected.txt, in which %GAME% stands for the game folder.
#   run-case.sh DRIVER CASE_FOLDER [GAME_FOLDER]
# The game folder is GAME_FOLDER copied when one is given. Otherwise it is built by make-game.sh
# from the game every case shares, tests/drive-base/, with the case's own game/ copied over it,
# so that game/ holds only what the case adds or changes. A case that needs a file or a folder of
# the shared game to be absent lists it in remove.txt, one path a line relative to the game
# folder; each is deleted after the copy.
set -eu
driver=$1
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Saves, the zoom, the editor's recent modules and its recovery files go to the user's folders,
# here the case's own.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
if [ $# -ge 3 ]; then
  mkdir -p "$work/game"
  cp -R "$3/." "$work/game/"
else
  "$(dirname "$0")/make-game.sh" "$case_dir" "$work/game"
fi
(cd "$work/game" && "$driver" "$case_dir/script.txt" > "$work/actual.txt")
sed "s|%GAME%|$work/game|g" "$case_dir/expected.txt" > "$work/expected.txt"
diff -u "$work/expected.txt" "$work/actual.txt"
