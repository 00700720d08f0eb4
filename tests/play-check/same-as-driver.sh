#!/usr/bin/env bash
# A seeded playthrough of a game folder and the driver's playthrough of the same answers, on the
# game window, end on the same line with the same backpack.
#   same-as-driver.sh DRIVER PLAY_TRACE GAME_FOLDER SEED
# The driver draws from a generator of its own, so each turn's draws, as the trace prints them, are
# forced on it with `draw` before the key of that turn's answer; the phrases may differ, and
# change nothing that is compared.
set -eu
driver=$1
trace=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cp -R "$3/." "$work/game/"
(cd "$work/game" && "$trace" "$4" > "$work/trace.txt") || true
end=$(grep '^end: ' "$work/trace.txt")
case "$end" in
  "end: ended "*) ;;
  *) echo "the playthrough did not end: $end"; exit 1 ;;
esac
awk '
  function draws(s) {
    if (match(s, /\(draws [-0-9 ]+\)$/)) return substr(s, RSTART + 7, RLENGTH - 8)
    return ""
  }
  /^new game -> / { print "start"; d = draws($0); if (d != "") print "draw " d; print "key 13" }
  /^turn [0-9]+: answer [1-5] / { d = draws($0); if (d != "") print "draw " d; print "key " (48 + $4) }
  /^end: / {
    print "get frmCMain.LineOffset"
    print "get frmCMain.ScriptCursor"
    for (i = 1; i <= NF; ++i) if ($i == "backpack") first = i + 1
    for (i = first; i <= NF && $i != "empty"; ++i) {
      print "get frmFStat1.Backpack[" (i - first) "].ID"
      print "get frmFStat1.Backpack[" (i - first) "].Count"
    }
  }' "$work/trace.txt" > "$work/script.txt"
echo "$end" | awk '{
  for (i = 1; i <= NF; ++i) {
    if ($i == "LineOffset") { v = $(i + 1); sub(/;/, "", v); print "frmCMain.LineOffset = " v }
    if ($i == "ScriptCursor") { v = $(i + 1); sub(/;/, "", v); print "frmCMain.ScriptCursor = " v }
    if ($i == "backpack") first = i + 1
  }
  for (i = first; i <= NF && $i != "empty"; ++i) {
    split($i, slot, "x")
    print "frmFStat1.Backpack[" (i - first) "].ID = " slot[1]
    print "frmFStat1.Backpack[" (i - first) "].Count = " slot[2]
  }
}' > "$work/expected.txt"
(cd "$work/game" && "$driver" "$work/script.txt" > "$work/actual.txt")
if ! diff -u "$work/expected.txt" "$work/actual.txt"; then
  cat "$work/trace.txt"
  exit 1
fi
