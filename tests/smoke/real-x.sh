# Sourced by the real-window tests: a display of their own under Xvfb with a window manager, the
# pointer and the keys through xdotool, and pictures of the screen taken with import. Every step
# waits for its effect by polling for it, with a limit generous enough for a loaded machine and the
# sanitizers' build, never by a fixed sleep alone.
#   work       a folder of the test's own, removed at the end with every process started
#   start_desktop, fail MESSAGE, await SECONDS COMMAND..., use_window PATTERN, shot, same,
#   await_change, await_steady, await_same, await_drawn, point, click, dblclick

work=$(mktemp -d)
pids=()
log=$work/program.log
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$(basename "$0"): $*" >&2
  [ -f "$log" ] && cat "$log" >&2
  exit 1
}

# Runs COMMAND every 0.2 s until it succeeds, for at most SECONDS.
await() {
  local tries=$(($1 * 5))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# How long one step may take to show its effect.
limit=60

display_given() { [ -s "$work/display" ]; }
window_manager_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Xvfb on whichever display number is free, openbox on it, and a keyboard with the Russian layout
# as its second group, so that xdotool types Cyrillic with keys the keyboard has: a letter it has to
# map a key for first can reach the program after the key is mapped back, and is lost. Without
# -noreset the server starts afresh whenever its last client leaves, as a poll of xprop before
# openbox has connected does, and refuses openbox meanwhile.
start_desktop() {
  exec 3> "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  pids+=($!)
  await 30 display_given || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  openbox > "$work/openbox.log" 2>&1 &
  pids+=($!)
  # A window mapped while the window manager is still starting may be left unmanaged and unseen.
  await "$limit" window_manager_up || fail "openbox did not start: $(cat "$work/openbox.log")"
  setxkbmap -layout us,ru && setxkbmap -query | grep -q 'us,ru' ||
    fail "the keyboard layout could not be set"
  unset QT_QPA_PLATFORM
  export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

window_named() {
  window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1) && [ -n "$window" ]
}
# The corner of the window's client area on the screen, where the coordinates below begin. It is
# read anew for each picture and click: Qt moves a window it has just shown by its frame's height
# once the window manager tells it the frame's size.
locate() {
  local corner
  corner=$(xwininfo -id "$window" | awk '/Absolute upper-left/ {printf "%s ", $4}')
  read -r origin_x origin_y <<< "$corner"
}
placed() {
  local before="$origin_x $origin_y"
  locate && [ "$before" = "$origin_x $origin_y" ]
}
# Waits for the visible window whose title matches PATTERN, until it stays in place, and makes it
# the window of the coordinates below.
use_window() {
  await "$limit" window_named "$1" ||
    fail "no window «$1» appeared: $(xdotool search --name . getwindowname %@ 2>&1 | head -5)"
  locate
  await "$limit" placed || fail "the window «$1» kept moving"
}
window_gone() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }

# A picture of a part of the window: NAME X Y WIDTH HEIGHT, from the origin.
shot() {
  locate
  import -window root -crop "$4x$5+$((origin_x + $2))+$((origin_y + $3))" +repage "$work/$1.png"
}
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
differs() {
  local name=$1 before=$2
  shift 2
  shot "$name" "$@" && ! same "$name" "$before"
}
# Takes the picture NAME of a part until it differs from the picture BEFORE.
await_change() { await "$limit" differs "$@"; }
# Takes the picture NAME of a part until it has stayed the same for a second: the drawing has
# ended, and a pointer's highlight has come. A part that keeps changing ends the test.
await_steady() {
  local name=$1 unchanged=0
  shift
  shot "$name" "$@" || return 1
  for _ in $(seq $((limit * 5))); do
    sleep 0.2
    cp "$work/$name.png" "$work/$name.before.png"
    shot "$name" "$@" || return 1
    if same "$name" "$name.before"; then
      unchanged=$((unchanged + 1))
      [ "$unchanged" -ge 4 ] && return 0
    else
      unchanged=0
    fi
  done
  fail "the picture $name kept changing"
}
shows() {
  local name=$1 expected=$2
  shift 2
  shot "$name" "$@" && same "$name" "$expected"
}
# Takes the picture NAME of a part until it is the same as the picture EXPECTED.
await_same() { await "$limit" shows "$@"; }
drawn() {
  shot "$@" && [ "$(convert "$work/$1.png" -format '%[fx:mean]' info:)" != 0 ]
}
# Takes the picture NAME of a part until it is drawn (a window just mapped is black) and steady.
await_drawn() {
  await "$limit" drawn "$@" || fail "the picture $1 stayed black"
  await_steady "$@"
}

point() {
  locate
  xdotool mousemove "$((origin_x + $1))" "$((origin_y + $2))"
}
click() {
  point "$@"
  xdotool click 1
}
dblclick() {
  point "$@"
  xdotool click --repeat 2 --delay 80 1
}
