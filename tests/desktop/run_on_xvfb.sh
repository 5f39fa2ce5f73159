#!/usr/bin/env bash
# Runs a desktop test program on an X server of its own: Xvfb on a free display with the
# openbox window manager, the Qt xcb platform, and both servers stopped whatever happens.
# Listing the tests (--gtest_list_tests) needs no display and runs the program directly.
set -u

for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec env QT_QPA_PLATFORM=offscreen "$@"; fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-desktop.XXXXXX")
xvfb_pid=
wm_pid=
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display and writes its number to the fd we give it. KESTROVA_XVFB_SCREEN
# sets the screen's size and depth (the README's screenshots take a smaller one).
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${KESTROVA_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "run_on_xvfb: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# openbox with its own empty configuration home, so a user's settings play no part.
HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "run_on_xvfb: openbox did not start on $DISPLAY" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A session bus of its own for the tests that read the program as assistive technology does
# (AT-SPI finds the program on it; its accessibility bus is started by the session bus when the
# test turns accessibility on). Only those tests get one: a session bus makes Qt talk to it as
# windows open, which shifts the timing of every other flow. KESTROVA_DESKTOP_BUS=1 gives every
# test one.
unset DBUS_SESSION_BUS_ADDRESS # never the desktop's own bus
want_bus=${KESTROVA_DESKTOP_BUS:-0}
case " $* " in *" --gtest_filter=Accessibility."*) want_bus=1 ;; esac
if [ "$want_bus" = 1 ] && command -v dbus-daemon >/dev/null; then
  bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
  if [ -n "$bus" ]; then
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$bus")
    bus_pid=$(sed -n 2p <<<"$bus")
  fi
fi
unset WAYLAND_DISPLAY
"$@"
status=$?
if [ "$status" -gt 128 ]; then
  echo "run_on_xvfb: the test program died from signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))" >&2
fi
exit "$status"
