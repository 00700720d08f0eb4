#!/usr/bin/env bash
# The editor in a real window under Xvfb and a window manager, used with the pointer and the keys
# as an author uses it: a click on the tool bar's «Добавить строку» adds row 3, a double click on it
# opens the line editor, a text typed there with the keys, Cyrillic included, a click on «Готово»
# and Ctrl+S, and the module on disk holds the new line in Windows-1251 after the two it had. Each
# step waits for its effect on the screen or on the disk.
#   real-editor.sh SKAZ_EDITOR FIXTURE_FOLDER
set -eu
editor=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fixture=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/real-x.sh"

start_desktop
"$here/../drive/make-game.sh" "$fixture" "$work/game"
module=$work/game/modules/ru/well.mdl
text='Ведро на цепи, ёж и Щука'
{
  cat "$module"
  printf '[3]\r\nLine=3\r\nFace=NPC\r\nText=%s\r\nGo=\r\nRes=\r\n' "$text" | iconv -f utf-8 -t cp1251
} > "$work/expected.mdl"

# The coordinates of the windows' client areas, as the forms lay them out: the tool bar's
# «Добавить строку», row 3's text, the line under the line editor's text field (which the text's
# blinking cursor leaves alone) and «Готово».
add_line=(244 35) row3=(299 113) fit_line=(100 55 500 16) done=(473 415)
table=(0 60 748 120)
editor_title='^Сказ — Редактор приключений — well\.mdl'
line_editor_title='^Редактор строки$'

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
saved() { cmp -s "$module" "$work/expected.mdl"; }

"$editor" "$module" >> "$log" 2>&1 &
pids+=($!)
use_window "$editor_title"
await_drawn rows "${table[@]}"
click "${add_line[@]}"
await_change added rows "${table[@]}" || fail "a click on «Добавить строку» did nothing"
await_steady added "${table[@]}"

# Two clicks that reach the program further apart than the double-click time, on a loaded machine,
# only select the row; the double click is then made again.
for _ in 1 2 3; do
  dblclick "${row3[@]}"
  await 20 window_named "$line_editor_title" && break
done
use_window "$line_editor_title"
await "$limit" active || fail "the line editor did not take the keyboard"
await_drawn empty "${fit_line[@]}"
xdotool type --delay 20 "$text"
await_change typed empty "${fit_line[@]}" || fail "the keys typed nothing"
click "${done[@]}"
await "$limit" window_gone "$line_editor_title" || fail "a click on «Готово» did not close the line editor"

use_window "$editor_title"
await "$limit" active || fail "the editor did not take the keyboard back"
await_change edited added "${table[@]}" || fail "the table did not show the line edited"
xdotool key ctrl+s
await "$limit" saved || fail "Ctrl+S did not write the line: $(iconv -f cp1251 -t utf-8 "$module" | tr '\r' ' ')"
