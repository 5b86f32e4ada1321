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

# Xvfb picks a free display number itself and writes it to a descriptor (-displayfd), so
# two of these started at once never share one display.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/tmp/tavix-xvfb.log 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -f "$number_file"
}
trap cleanup EXIT

display=""
for _ in $(seq 1 100); do
  number=$(head -n1 "$number_file")
  if [ -n "$number" ]; then
    display=":$number"
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ] || ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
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
