#!/usr/bin/env bash
# The game under a real accessibility bus: a virtual X display of its own (Xvfb picks a free
# number), a D-Bus session that starts the AT-SPI bus, the game started in a copy of the demo, and
# read-story.py reading and pressing it as a screen reader would, and typing into it with xdotool
# as a player does. The report is compared with expected.txt.
#   run.sh GAME DEMO_FOLDER
set -eu
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/game"
cp -R "$2/." "$work/game/"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

exec 3> "$work/display"
# Without -noreset the server starts anew when its last client leaves, such as the accessibility
# bus launcher after it has published the bus, and the game connecting then is refused.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM

# Qt talks to the bus only when a screen reader is said to run; ours is the script.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
dbus-run-session -- bash -c '
  cd "$1/game"
  "$2" > "$1/game.log" 2>&1 &
  pid=$!
  status=0
  /usr/bin/python3 "$3/read-story.py" "$pid" > "$1/actual.txt" || status=$?
  if kill "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
  else
    game_status=0
    wait "$pid" || game_status=$?
    echo "the game ended with status $game_status" >> "$1/game.log"
  fi
  exit $status
' bash "$work" "$game" "$here" 2> "$work/bus.log" || {
  cat "$work/actual.txt" "$work/game.log"
  tail -20 "$work/bus.log"
  exit 1
}
diff -u "$here/expected.txt" "$work/actual.txt"
