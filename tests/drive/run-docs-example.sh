#!/usr/bin/env bash
# Runs the worked examples of the driver's document, each over a fresh copy of the demo folder, so
# that the document cannot drift from what the driver does. The Nth ```script block of the
# document is compared with its Nth ```report block.
#   run-docs-example.sh DRIVER DOCUMENT DEMO_FOLDER
set -eu
driver=$1
document=$2
demo=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
block() {
  awk -v name="$1" -v wanted="$2" '
    $0 == "```" name { n++; on = n == wanted; next }
    on && $0 == "```" { exit }
    on { print }' "$document"
}
examples=$(grep -c '^```script$' "$document" || true)
reports=$(grep -c '^```report$' "$document" || true)
if [ "$examples" -eq 0 ] || [ "$examples" -ne "$reports" ]; then
  echo "$document: $examples script blocks and $reports report blocks" >&2
  exit 1
fi
status=0
for n in $(seq 1 "$examples"); do
  rm -rf "$work/game"
  block script "$n" > "$work/script.txt"
  block report "$n" > "$work/expected.txt"
  cp -R "$demo" "$work/game"
  (cd "$work/game" && "$driver" "$work/script.txt" > "$work/actual.txt")
  diff -u --label "example $n: expected" --label "example $n: actual" \
    "$work/expected.txt" "$work/actual.txt" || status=1
done
exit $status
