#!/usr/bin/env bash
# Runs a command with its own X display: Xvfb and the openbox window manager, both ended
# (by their process ids) when the command ends. Without Xvfb the command runs headless and
# the X11 tests say loudly that they were skipped.
set -uo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "!! Xvfb is not installed: X11 tests will be SKIPPED" >&2
  unset DISPLAY
  exec "$@"
fi

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
if [ -z "$display" ]; then
  echo "!! no free X display number: X11 tests will be SKIPPED" >&2
  unset DISPLAY
  exec "$@"
fi

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/tmp/tavix-xvfb.log 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

for _ in $(seq 1 100); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
  echo "!! Xvfb did not start: X11 tests will be SKIPPED" >&2
  unset DISPLAY
  "$@"
  exit $?
fi
export DISPLAY=$display
if command -v openbox >/dev/null 2>&1; then
  openbox >/tmp/tavix-openbox.log 2>&1 &
  wm_pid=$!
  # The window manager owns its selection once it is ready.
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
"$@"
