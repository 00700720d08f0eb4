#!/usr/bin/env bash
# The pictures committed with the forms and the demo, and the application's icons, are the ones
# the art generator draws.
#   art-reproduces.sh SKAZ_ART REPOSITORY
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$work"
diff -r "$work/forms/pictures" "$2/forms/pictures"
diff -r "$work/data/icons" "$2/data/icons"
for drawn in $(cd "$work/demo" && find . -type f); do
  cmp "$work/demo/$drawn" "$2/demo/$drawn"
done
