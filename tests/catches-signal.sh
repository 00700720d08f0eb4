# Sourced by the scripts that start a real program and end it with a signal.

# True once the process $pid is the program NAME itself and catches the signal NUMBER: from then on
# the signal ends its message loop instead of killing the process, however far the start-up has got.
#   catches NAME NUMBER
catches() {
  local mask
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] || return 1
  mask=$(awk '$1 == "SigCgt:" {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> ($2 - 1)) & 1))
}

# Waits up to 30 s for that, and says whether it came; false at once when the process has ended.
#   await_catching NAME NUMBER
await_catching() {
  for _ in $(seq 300); do
    catches "$1" "$2" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  catches "$1" "$2"
}
