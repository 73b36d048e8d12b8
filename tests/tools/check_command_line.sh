#!/bin/sh
# The program asked for its help or version from a shell: it answers on
# standard output and exits 0, without a display (none is given here, so a
# program that made a window would fail) and without taking the option for
# a file to open.
# Usage: check_command_line.sh <countinghouse program>
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail=0

# ask <option> <text the first line starts with>
ask() {
  out=$(cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" timeout 60 "$program" "$1" 2>"$home/stderr")
  got=$?
  if [ "$got" -ne 0 ]; then
    echo "$1: exit $got, expected 0"
    sed 's/^/  stderr: /' "$home/stderr" | head -5
    fail=1
  fi
  case "$out" in
    "$2"*) ;;
    *) echo "$1: printed '$(printf '%s' "$out" | head -1)', expected a line starting with '$2'"; fail=1 ;;
  esac
  if [ -s "$home/stderr" ]; then
    echo "$1: wrote to standard error:"
    sed 's/^/  /' "$home/stderr" | head -5
    fail=1
  fi
}

ask --help "Usage: countinghouse"
ask -h "Usage: countinghouse"
ask --version "Countinghouse "
# Nothing named after the option was made, and no preferences were written.
if [ -n "$(ls -A "$home" | grep -v '^stderr$')" ]; then
  echo "left behind: $(ls -A "$home" | tr '\n' ' ')"
  fail=1
fi
exit $fail
