#!/usr/bin/env bash
# tvx_switcher next to tint2 configured as a task bar only (task buttons with icons, no
# clock, no system tray, no launcher), both on the same desktop of 20 xterms and both running
# at once, so that every measuring window covers the two programs over the same seconds (a
# machine loaded by other work then weighs on both alike). Per window and program:
#   CPU   run time of all its threads from the scheduler (/proc/PID/task/*/schedstat, in
#         nanoseconds; the clock-tick figures of /proc/PID/stat are too coarse for an idle
#         program) and, as a cross-check, utime+stime in clock ticks
#   mem   VmHWM and VmRSS at the end
# and the X server's CPU over the same window. The median of the runs closes the report.
# The desktop (Xvfb, openbox, the xterms) and both programs are started here and ended by
# process id afterwards. Nothing is built here: hand it the bin folder of a build.
#
#   bench/switcher_vs_tint2.sh [BIN_DIR]
#       BIN_DIR  holds tvx_switcher (default build/release/bin)
#   S=60 seconds per window, N=3 windows, W=10 seconds of warm-up by default
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
S=${S:-60}
N=${N:-3}
W=${W:-10}
display=${TINT2_DISPLAY:-:79}

[ -x "$bin/tvx_switcher" ] || { echo "no tvx_switcher in $bin (build it first)" >&2; exit 2; }
command -v tint2 >/dev/null || { echo "tint2 is not installed (apt-get install tint2)" >&2; exit 2; }

work=$(mktemp -d /tmp/switcher-vs-tint2.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# tint2 as a task bar: task buttons with icons only (panel_items T), no text, no tooltips.
cat > "$work/tint2rc" <<'RC'
panel_items = T
panel_position = bottom left horizontal
panel_size = 40% 26
panel_monitor = all
autohide = 0
wm_menu = 0
panel_dock = 0
taskbar_mode = single_desktop
taskbar_hide_inactive_tasks = 0
task_icon = 1
task_text = 0
task_tooltip = 0
task_maximum_size = 26 26
urgent_nb_of_blink = 0
mouse_left = toggle_iconify
RC
# The switcher's own settings: its own entry hidden, East at the top left.
mkdir -p "$work/config/tavix"
printf '[Tavix_Switcher]\nx=0\ny=0\ntopmost=0\n\n[hidefilter]\nenabled=yes\ncount=1\n000=Tavix Task Switcher,1\n' \
  > "$work/config/tavix/tvx_switcher.Cfg"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
for i in $(seq 1 20); do
  DISPLAY=$display xterm -T "xterm $i" -geometry 40x8+$((i * 20))+$((i * 15)) >/dev/null 2>&1 &
  pids+=($!)
done
sleep 3

DISPLAY=$display tint2 -c "$work/tint2rc" >/dev/null 2>&1 &
tint2=$!
pids+=("$tint2")
DISPLAY=$display XDG_CONFIG_HOME=$work/config "$bin/tvx_switcher" >/dev/null 2>&1 &
switcher=$!
pids+=("$switcher")
sleep "$W"

# Nanoseconds on the processor of every live thread of a process.
run_ns() {
  local sum=0 t v
  for t in /proc/"$1"/task/*/schedstat; do
    read -r v _ < "$t" 2>/dev/null && sum=$((sum + v))
  done
  echo "$sum"
}
# utime+stime in clock ticks.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/"$1"/stat; }
status() { awk -v k="$2:" '$1 == k { printf "%.1f", $2 / 1024 }' /proc/"$1"/status; }
hz=$(getconf CLK_TCK)

printf 'window %ss, %s windows, %s s warm-up; CPU in ms per minute\n' "$S" "$N" "$W"
printf '%-4s %12s %12s %10s %10s %10s\n' run tint2 tvx_switcher tint2_tk switch_tk Xvfb
results=()
for run in $(seq 1 "$N"); do
  for p in "$tint2" "$switcher"; do kill -0 "$p" 2>/dev/null || { echo "program $p ended" >&2; exit 1; }; done
  a0=$(run_ns "$tint2"); b0=$(run_ns "$switcher"); x0=$(run_ns "$xvfb")
  at0=$(ticks "$tint2"); bt0=$(ticks "$switcher")
  sleep "$S"
  a1=$(run_ns "$tint2"); b1=$(run_ns "$switcher"); x1=$(run_ns "$xvfb")
  at1=$(ticks "$tint2"); bt1=$(ticks "$switcher")
  line=$(awk -v s="$S" -v hz="$hz" -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v x=$((x1 - x0)) \
    -v at=$((at1 - at0)) -v bt=$((bt1 - bt0)) 'BEGIN {
      k = 60 / s; printf "%.1f %.1f %.0f %.0f %.1f", a / 1e6 * k, b / 1e6 * k, at * 1000 / hz * k, bt * 1000 / hz * k, x / 1e6 * k }')
  results+=("$line")
  read -r a b at bt x <<< "$line"
  printf '%-4s %12s %12s %10s %10s %10s\n' "$run" "$a" "$b" "$at" "$bt" "$x"
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { printf '%s\n' "${results[@]}" | awk -v c="$1" '{ print $c }' | median; }
printf '%-4s %12s %12s %10s %10s %10s\n' median "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)" "$(col 5)"
printf '\n%-13s %10s %10s\n' program VmHWM_MiB VmRSS_MiB
printf '%-13s %10s %10s\n' "tint2 $(dpkg-query -W -f='${Version}' tint2 2>/dev/null)" \
  "$(status "$tint2" VmHWM)" "$(status "$tint2" VmRSS)"
printf '%-13s %10s %10s\n' "tvx_switcher $(git -C "$root" rev-parse --short HEAD 2>/dev/null)" \
  "$(status "$switcher" VmHWM)" "$(status "$switcher" VmRSS)"
