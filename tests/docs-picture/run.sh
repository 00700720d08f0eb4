#!/usr/bin/env bash
# The README's picture of the editor is the one the program draws now: script.txt run in a copy
# of the demo grabs the window, and the result must match docs/editor-map.png byte for byte.
#   run.sh DRIVER REPOSITORY
set -eu
driver=$1
root=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/demo/." "$work/"
export XDG_DATA_HOME=$work/.data XDG_CONFIG_HOME=$work/.config XDG_STATE_HOME=$work/.state
(cd "$work" && "$driver" "$root/tests/docs-picture/script.txt" > /dev/null)
if ! cmp -s "$work/editor-map.png" "$root/docs/editor-map.png"; then
  echo "docs/editor-map.png is not what the editor draws now; replace it with $work/editor-map.png" >&2
  trap - EXIT
  exit 1
fi
