#!/usr/bin/env bash
# Starts the real program on a copy of the demo folder without a display, lets its start-up run to
# the message loop and ends it from outside with SIGTERM, then again with SIGINT. Each run must end
# by itself with exit code 0 and without a sanitizer report, so that the desktop services and the
# whole tear-down of the windows are exercised, leaks included.
#   run-skaz.sh SKAZ DEMO_FOLDER
set -eu
skaz=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
demo=$(cd "$2" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

source "$(dirname "$0")/../catches-signal.sh"

fail() {
  echo "skaz, $1: $2" >&2
  cat "$log" >&2
  exit 1
}

for signal in TERM INT; do
  number=$(kill -l "$signal")
  game=$work/game-$signal
  log=$work/$signal.log
  mkdir "$game"
  cp -R "$demo/." "$game/"
  (cd "$game" && exec "$skaz") > "$log" 2>&1 &
  pid=$!
  await_catching skaz "$number" ||
    fail "$signal" "ended or never handled the signal during its start-up"
  # Time for the start-up to reach the message loop, so that the signal arrives while it runs.
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$signal" "ended by itself"
  kill "-$signal" "$pid"
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$signal" "still running 30 s after the signal"
  code=0
  wait "$pid" || code=$?
  pid=
  [ "$code" -eq 0 ] || fail "$signal" "exit code $code"
  if grep -qE 'Sanitizer|runtime error:' "$log"; then fail "$signal" "sanitizer report"; fi
done
