#!/usr/bin/env bash
# `kestrova --help` and `kestrova --version` print and exit 0 with no display and no Qt platform
# set, as a user's shell over ssh or a packaging script runs them.
set -u
program=$1
status=0
check() {
  local expected=$1
  shift
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1)
  local code=$?
  if [ "$code" -ne 0 ] || ! grep -q "$expected" <<<"$out"; then
    echo "kestrova $*: exit $code, printed: $out" >&2
    status=1
  fi
}
check '^usage: kestrova \[TASK\]' --help
check '^usage: kestrova \[TASK\]' -h
check '^kestrova [0-9]' --version
check '^kestrova [0-9]' -V
exit "$status"
