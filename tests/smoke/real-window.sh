#!/usr/bin/env bash
# The game in a real window under Xvfb and a window manager, played with the pointer as a person
# plays it: a click on «Новая игра» shows the story, a click on answer 2 turns the page, Esc, a click
# on «Сохранить» and one on slot 1 of the list save the game, and the story comes back; answer 1
# turns the page again, Esc and a click on «Выход» end the game, which keeps it. Started again, a
# click on «Продолжить» shows the page left, and Esc, «Загрузить» and slot 1 the page saved. What
# the window shows is compared through pictures of it, each waited for.
#   real-window.sh SKAZ DEMO_FOLDER
set -eu
skaz=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
demo=$(cd "$2" && pwd)
source "$(dirname "$0")/real-x.sh"

start_desktop
mkdir "$work/game"
cp -R "$demo/." "$work/game/"

start_game() {
  (cd "$work/game" && exec "$skaz") >> "$log" 2>&1 &
  game=$!
  pids+=($game)
  use_window '^Браннох$'
}
game_ended() { ! kill -0 "$game" 2>/dev/null; }

# The page's own coordinates, from the forms: the menu's entries, the answers, the slots' lines.
menu_x=603 new_game_y=79 continue_y=135 load_y=191 save_y=247 exit_y=367
answer_x=120 answer1_y=383 answer2_y=404
slot_x=402 slot1_y=123
# The portrait and the text of the page; the hint bar changes by itself and is left out.
page=(3 3 798 360)

# The pointer to X Y and its highlight waited for, so that the change waited for next is the
# click's own, and the click.
point_and_click() {
  point "$1" "$2"
  await_steady pointed "${page[@]}"
  xdotool click 1
}
# A click at X Y that shows the picture NAME of the page, its place named WHAT when it does nothing.
choose() {
  point_and_click "$1" "$2"
  await_change "$3" pointed "${page[@]}" || fail "a click on $4 did nothing"
  await_steady "$3" "${page[@]}"
}
# A click at X Y that shows the page of the picture EXPECTED again, as the picture NAME.
choose_again() {
  point_and_click "$1" "$2"
  await_same "$3" "$4" "${page[@]}" || fail "$5"
}

start_game
await_drawn menu "${page[@]}"
choose "$menu_x" "$new_game_y" story «Новая игра»
choose "$answer_x" "$answer2_y" saved "answer 2"

xdotool key Escape
await_change menu-to-save saved "${page[@]}" || fail "Esc did not show the menu"
await_steady menu-to-save "${page[@]}"
choose "$menu_x" "$save_y" save-list «Сохранить»
choose_again "$slot_x" "$slot1_y" after-save saved "a click on slot 1 to save did not return to the page"
# Slot 1 is NAME-HASH.ini; the autosave NAME-HASH.auto.ini.
ls "$XDG_DATA_HOME/skaz/saves" | grep -qE '^game-[0-9a-f]+\.ini$' || fail "slot 1 was not written"

choose "$answer_x" "$answer1_y" left "answer 1"
xdotool key Escape
await_change menu-to-exit left "${page[@]}" || fail "Esc did not show the menu"
await_steady menu-to-exit "${page[@]}"
click "$menu_x" "$exit_y"
await "$limit" game_ended || fail "a click on «Выход» did not end the game"

start_game
await_drawn restarted "${page[@]}"
choose_again "$menu_x" "$continue_y" continued left "«Продолжить» after a restart did not show the page left"

xdotool key Escape
await_change menu-to-load left "${page[@]}" || fail "Esc did not show the menu"
await_steady menu-to-load "${page[@]}"
choose "$menu_x" "$load_y" load-list «Загрузить»
choose_again "$slot_x" "$slot1_y" loaded saved "a click on slot 1 to load did not show the page saved"
