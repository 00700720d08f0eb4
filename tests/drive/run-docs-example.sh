#!/usr/bin/env bash
# Runs the worked example of the driver's document over a copy of the demo folder, so that the
# document cannot drift from what the driver does.
#   run-docs-example.sh DRIVER DOCUMENT DEMO_FOLDER
set -eu
driver=$1
document=$2
demo=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
block() { awk -v name="$1" '$0 == "```" name {on=1; next} on && $0 == "```" {exit} on {print}' "$document"; }
block script > "$work/script.txt"
block report > "$work/expected.txt"
cp -R "$demo" "$work/game"
(cd "$work/game" && "$driver" "$work/script.txt" > "$work/actual.txt")
diff -u "$work/expected.txt" "$work/actual.txt"
