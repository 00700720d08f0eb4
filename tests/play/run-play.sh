#!/usr/bin/env bash
# Plays keys.txt in the terminal game and compares what it draws with expected.txt. GAME_FOLDER is
# the game/ folder of a playthrough case in tests/drive/, completed from the shared game as
# run-case.sh does.
#   run-play.sh DRIVER CASE_FOLDER GAME_FOLDER
set -eu
driver=$1
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
"$(dirname "$0")/../drive/make-game.sh" "$(dirname "$3")" "$work/game"
(cd "$work/game" && "$driver" --play < "$case_dir/keys.txt" > "$work/actual.txt")
diff -u "$case_dir/expected.txt" "$work/actual.txt"
