#!/usr/bin/env bash
# The game in a real window under Xvfb and a window manager, played with the pointer as a person
# plays it: a click on «Новая игра» shows the story, a click on answer 2 turns the page, Esc and a
# click on «Выход» end the game, which keeps it; started again, a click on «Продолжить» shows the
# same page. What the window shows is compared through screenshots, each waited for.
#   real-window.sh SKAZ DEMO_FOLDER
set -eu
skaz=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
demo=$(cd "$2" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "real window: $*" >&2
  [ -f "$work/game.log" ] && cat "$work/game.log" >&2
  exit 1
}

# A display of its own, whichever number is free.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
openbox > /dev/null 2>&1 &
pids+=($!)
# A window mapped while the window manager is still starting may be left unmanaged and unseen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
unset QT_QPA_PLATFORM
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/game"
cp -R "$demo/." "$work/game/"

start_game() {
  (cd "$work/game" && exec "$skaz") >> "$work/game.log" 2>&1 &
  game=$!
  pids+=($game)
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Браннох$' 2>/dev/null | tail -n1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window appeared: $(xdotool search --name . getwindowname %@ 2>&1 | head -5)"
  # The client area's corner on the screen, where the page's own coordinates begin.
  origin_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  origin_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
}

# A picture of a part of the page: NAME X Y WIDTH HEIGHT, in the page's coordinates.
shot() {
  import -window root -crop "$4x$5+$((origin_x + $2))+$((origin_y + $3))" +repage "$work/$1.png"
}
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
# Takes the picture NAME of a part until it differs from the picture BEFORE, for at most 20 s.
await_change() {
  local name=$1 before=$2
  shift 2
  for _ in $(seq 100); do
    shot "$name" "$@"
    same "$name" "$before" || return 0
    sleep 0.2
  done
  return 1
}
click() {
  xdotool mousemove "$((origin_x + $1))" "$((origin_y + $2))"
  xdotool click 1
}

# The portrait and the text of the page; the hint bar changes by itself and is left out.
page=(3 3 798 360)

start_game
# The menu is drawn when the window is mapped; until then the picture may be black.
for _ in $(seq 100); do
  shot menu "${page[@]}"
  [ "$(convert "$work/menu.png" -format '%[fx:mean]' info:)" != 0 ] && break
  sleep 0.2
done
click 603 79 # «Новая игра»
await_change story menu "${page[@]}" || fail "a click on «Новая игра» did nothing"
sleep 0.5
shot story "${page[@]}"
click 120 404 # answer 2
await_change next story "${page[@]}" || fail "a click on answer 2 did nothing"
sleep 0.5
shot next "${page[@]}"
xdotool key Escape
await_change menu-again next "${page[@]}" || fail "Esc did not show the menu"
click 603 367 # «Выход»
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.2; done
kill -0 "$game" 2>/dev/null && fail "a click on «Выход» did not end the game"

start_game
for _ in $(seq 100); do
  shot restarted "${page[@]}"
  [ "$(convert "$work/restarted.png" -format '%[fx:mean]' info:)" != 0 ] && break
  sleep 0.2
done
click 603 135 # «Продолжить»
await_change continued restarted "${page[@]}" || fail "a click on «Продолжить» did nothing"
sleep 0.5
shot continued "${page[@]}"
same continued next || fail "«Продолжить» after a restart did not show the page left"
