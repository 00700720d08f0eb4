#!/usr/bin/env bash
# The terminal game on a real terminal (a pseudo-terminal of script(1)) of 10 rows: every page
# follows the last below a rule, whole, its text before its answers; with --redraw a terminal tall
# enough for the screen is cleared for each one, as the game once always did.
#   run-pty.sh DRIVER DEMO_FOLDER
set -eu
driver=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cp -R "$2/." "$work/game/"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
command -v script > /dev/null || { echo "script(1) is not installed: skipped"; exit 0; }

# Plays Enter (New game), 1 and q on a terminal of ROWS rows; OPTIONS go to the driver. Each game
# starts without the autosave the last one left, which Enter would continue.
play() {
  local rows=$1 options=$2
  rm -rf "$work/data"
  (cd "$work/game" && printf '\r1q' | timeout 60 script -qfec \
    "stty rows $rows cols 60; exec '$driver' --play $options 2>/dev/null" /dev/null)
}

fail=0
check() {
  if ! eval "$2"; then
    echo "FAIL: $1" >&2
    fail=1
  fi
}

play 10 "" > "$work/appended"
# Keys typed before the terminal is raw are echoed ahead of the first rule.
rules=$(grep -ac -- '----------------------------------------' "$work/appended" || true)
check "three screens, each below a rule (got $rules)" '[ "$rules" -eq 3 ]'
check "no screen cleared" '! grep -q $'"'"'\x1b\[2J'"'"' "$work/appended"'
text=$(grep -an 'У ворот Бранноха дремлет' "$work/appended" | head -1 | cut -d: -f1)
answer=$(grep -an 'Я странница. Ищу в городе работу' "$work/appended" | head -1 | cut -d: -f1)
check "the prologue's first line kept, before its answers" \
  '[ -n "$text" ] && [ -n "$answer" ] && [ "$text" -lt "$answer" ]'
check "the page after the answer" 'grep -aq "Работы в городе нет" "$work/appended"'

play 10 --redraw > "$work/tall"
cleared=$(grep -ao $'\x1b\[2J' "$work/tall" | wc -l)
check "--redraw clears only for the last screen, the one that fits 10 rows (got $cleared)" \
  '[ "$cleared" -eq 1 ] && grep -aq "У ворот Бранноха дремлет" "$work/tall"'

play 60 --redraw > "$work/redrawn"
cleared=$(grep -ao $'\x1b\[2J' "$work/redrawn" | wc -l)
check "--redraw clears the terminal for each screen (got $cleared)" '[ "$cleared" -eq 3 ]'
exit $fail
