#!/usr/bin/env bash
# The command lines of the four programs as a user types them: --help, --version and wrong lines
# without a display; a game folder given from another folder; a module given to the editor. The
# desktop programs run offscreen and are ended with SIGTERM; what they read is seen in the access
# times of files set back beforehand, where the file system keeps them.
#   cli.sh SKAZ SKAZ_EDITOR SKAZ_CHECK SKAZ_DRIVE VERSION DEMO_FOLDER FAULTS_FOLDER FAULTS_EXPECTED
set -eu
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
declare -A program=([skaz]=$(absolute "$1") [skaz-editor]=$(absolute "$2")
                    [skaz-check]=$(absolute "$3") [skaz-drive]=$(absolute "$4"))
version=$5
demo=$(cd "$6" && pwd)
faults=$(cd "$7" && pwd)
faults_expected=$(absolute "$8")
work=$(cd "$(mktemp -d)" && pwd -P)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The folder the programs are started in: a complete game of its own, so that a program reading
# it instead of the folder it was given finds nothing amiss.
start=$work/start
mkdir "$start"
cp -R "$demo/." "$start/"
echo "not a folder" > "$start/file"

# Runs NAME with ARGS from $start, without a display; sets code, and out and err as files.
out=$work/out
err=$work/err
run() {
  local name=$1
  shift
  code=0
  (cd "$start" && exec "${program[$name]}" "$@") > "$out" 2> "$err" || code=$?
}

for name in skaz skaz-editor skaz-check skaz-drive; do
  for help in --help -h; do
    run "$name" "$help"
    [ "$code" -eq 0 ] || fail "$name $help: exit code $code"
    head -n 1 "$out" | grep -q "^Usage: $name \[OPTION\]\.\.\. " ||
      fail "$name $help: the first line is '$(head -n 1 "$out")'"
    grep -q '^Exit status:$' "$out" || fail "$name $help: no exit status"
    [ ! -s "$err" ] || fail "$name $help: wrote to the standard error: $(cat "$err")"
  done
  run "$name" --version
  [ "$code" -eq 0 ] || fail "$name --version: exit code $code"
  [ "$(cat "$out")" = "$name (Skaz) $version" ] || fail "$name --version: '$(cat "$out")'"
done

# A wrong line: exit code 2, nothing on the standard output, and exactly LINE on the standard error.
#   wrong NAME LINE ARGS...
wrong() {
  local name=$1 line=$2
  shift 2
  run "$name" "$@"
  [ "$code" -eq 2 ] || fail "$name $*: exit code $code"
  [ ! -s "$out" ] || fail "$name $*: wrote to the standard output"
  [ "$(wc -l < "$err")" -eq 1 ] && [ "$(cat "$err")" = "$line" ] ||
    fail "$name $*: the standard error is '$(cat "$err")', not '$line'"
}
for name in skaz skaz-editor skaz-check skaz-drive; do
  wrong "$name" "$name: unrecognized option '--bogus' (try '$name --help')" --bogus
  wrong "$name" "$name: invalid option -- 'x' (try '$name --help')" -x
  wrong "$name" "$name: option '--version' doesn't allow an argument (try '$name --help')" \
    --version=1
done
wrong skaz-check "skaz-check: option '--play' requires an argument (try 'skaz-check --help')" --play
wrong skaz "skaz: option '-style' requires an argument (try 'skaz --help')" -style
wrong skaz-check "skaz-check: invalid option -- 'p' (try 'skaz-check --help')" -platform offscreen
wrong skaz "skaz: extra operand 'b' (try 'skaz --help')" a b
wrong skaz-editor "skaz-editor: extra operand 'c' (try 'skaz-editor --help')" a b c
wrong skaz-check "skaz-check: extra operand 'b' (try 'skaz-check --help')" a b
wrong skaz-drive "skaz-drive: extra operand 'b' (try 'skaz-drive --help')" a b
for name in skaz skaz-check; do
  wrong "$name" "$name: cannot enter the game folder 'missing': No such file or directory" missing
  wrong "$name" "$name: cannot enter the game folder 'file': Not a directory" file
done
wrong skaz-editor "skaz-editor: cannot enter the game folder 'missing': No such file or directory" \
  missing module.mdl
# "--" ends the options: what follows is a folder, whatever it looks like.
wrong skaz-check "skaz-check: cannot enter the game folder '--json': No such file or directory" \
  -- --json

# Without a display the desktop programs stop after reading their line.
run skaz "$demo"
[ "$code" -eq 1 ] || fail "skaz without a display: exit code $code"
run skaz-editor "$demo"
[ "$code" -eq 1 ] || fail "skaz-editor without a display: exit code $code"

# In a folder that holds no game the terminal game says so, in both languages, and exits 1.
mkdir "$work/empty"
code=0
(cd "$work/empty" && exec "${program[skaz-drive]}" --play) < /dev/null > "$out" 2> "$err" || code=$?
[ "$code" -eq 1 ] || fail "skaz-drive --play in a folder without a game: exit code $code"
grep -qF "В папке «$work/empty» нет игры: нет init.txt, settings.ini и strings/." "$out" ||
  fail "skaz-drive --play in a folder without a game: '$(cat "$out")'"
grep -qF "There is no game in the folder \"$work/empty\"" "$out" ||
  fail "skaz-drive --play in a folder without a game: no English line"

run skaz-check "$faults"
[ "$code" -eq 1 ] || fail "skaz-check FOLDER: exit code $code"
diff -u "$faults_expected" "$out" > /dev/null || fail "skaz-check FOLDER: not that folder's findings"

# Outside a desktop session nothing but the programs' own words reach a newcomer: no toolkit
# warning of a missing runtime folder.
unset XDG_RUNTIME_DIR
export TMPDIR=$work
run skaz-check "$demo"
[ "$code" -eq 0 ] && [ ! -s "$err" ] || fail "skaz-check without a runtime folder: $(cat "$err")"
run skaz-drive --play < <(echo q)
[ "$code" -eq 0 ] && [ ! -s "$err" ] || fail "skaz-drive --play without a runtime folder: $(cat "$err")"
export XDG_RUNTIME_DIR=$work/runtime

# Access times mark what the programs read. A file system that keeps none (noatime) leaves only
# the folders and the exit codes to be checked.
back=946684800
set_back() { touch -a -d "@$back" "$@"; }
was_read() { [ "$(stat -c %X "$1")" != "$back" ]; }
echo probe > "$work/probe"
set_back "$work/probe"
cat "$work/probe" > /dev/null
reads_seen=
if was_read "$work/probe"; then reads_seen=yes; else echo "note: no access times here" >&2; fi

game=$work/game
mkdir "$game"
cp -R "$demo/." "$game/"

source "$(dirname "$0")/../catches-signal.sh"
sigterm=$(kill -l TERM)

# Starts NAME with ARGS from $start, offscreen unless ARGS choose a platform; checks that it works
# in $game, reads READ (when reads are seen), and ends with exit code 0 on SIGTERM.
#   desktop NAME READ ARGS...
desktop() {
  local name=$1 read=$2 log=$work/log
  shift 2
  set_back "$read"
  (cd "$start" && exec "${program[$name]}" "$@") > "$log" 2>&1 &
  pid=$!
  if ! await_catching "$name" "$sigterm"; then
    fail "$name $*: ended or never caught SIGTERM: $(cat "$log")"
    pid=
    return
  fi
  [ "$(readlink "/proc/$pid/cwd")" = "$game" ] ||
    fail "$name $*: works in $(readlink "/proc/$pid/cwd"), not in $game"
  if [ -n "$reads_seen" ]; then
    for _ in $(seq 300); do
      was_read "$read" && break
      sleep 0.1
    done
    was_read "$read" || fail "$name $*: never read $read"
  fi
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  pid=
  [ "$code" -eq 0 ] || fail "$name $*: exit code $code: $(cat "$log")"
  if grep -qE 'Sanitizer|runtime error:' "$log"; then fail "$name $*: $(cat "$log")"; fi
}

# The game in the folder given, relative to where it was started, and not in that folder; Qt's own
# -platform option gives it its display.
set_back "$start/bases/items.dat"
desktop skaz "$game/bases/items.dat" -platform offscreen ../game
if [ -n "$reads_seen" ] && was_read "$start/bases/items.dat"; then
  fail "skaz ../game read the folder it was started in"
fi

export QT_QPA_PLATFORM=offscreen
# A module alone brings its game folder; a module beside a folder is found from where the editor
# was started.
desktop skaz-editor "$game/modules/ru/mill.mdl" ../game/modules/ru/mill.mdl
cp "$demo/modules/ru/mill.mdl" "$start/own.mdl"
desktop skaz-editor "$start/own.mdl" ../game own.mdl

# Hostile game folders: a script that is missing, a folder, a FIFO or too large to read. Every
# program says so and ends on its own, none with an exception that aborts it.
hostile=$work/hostile
for kind in missing folder fifo large; do
  rm -rf "$hostile"
  cp -R "$demo/." "$hostile/"
  rm "$hostile/init.txt"
  case $kind in
    folder) mkdir "$hostile/init.txt" ;;
    fifo) mkfifo "$hostile/init.txt" ;;
    large) truncate -s 70M "$hostile/init.txt" ;;
  esac
  for line in "" "--play 2" "--all"; do
    # shellcheck disable=SC2086
    run skaz-check "$hostile" $line
    [ "$code" -eq 1 ] || fail "skaz-check $line over a $kind script: exit code $code: $(cat "$err")"
    grep -q '^init.txt:0: error: нет сценария init.txt' "$out" ||
      fail "skaz-check $line over a $kind script said '$(cat "$out")'"
  done
  code=0
  (cd "$hostile" && exec "${program[skaz-drive]}" --play) < <(printf '1\nq\n') > "$out" 2> "$err" ||
    code=$?
  [ "$code" -eq 0 ] || fail "skaz-drive --play over a $kind script: exit code $code: $(cat "$err")"
  if grep -qE 'terminate called|Sanitizer|runtime error:' "$err"; then
    fail "skaz-drive --play over a $kind script: $(cat "$err")"
  fi
done

[ "$failures" -eq 0 ]
