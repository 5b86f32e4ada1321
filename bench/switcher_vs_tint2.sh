#!/usr/bin/env bash
# tvx_switcher next to tint2 configured as a task bar only (task buttons with icons, no
# clock, no system tray, no launcher), both on the same desktop of 20 xterms, measured side
# by side in one run of the peers' measuring script (shared/peers/measure.sh: CPU and
# resident memory over S seconds after a warm-up, medians of -n runs). The desktop (Xvfb,
# openbox and the xterms) is started here and ended by process id afterwards.
# Nothing is built here: hand it the bin folder of a Release build.
#
#   bench/switcher_vs_tint2.sh [BIN_DIR] [measure.sh options...]
#       BIN_DIR  holds tvx_switcher (default build/release/bin)
#   S=60 -n 2 by default; PEERS_DIR=/path/to/peers where measure.sh lives
#   (default: ../shared/peers beside the repository).
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
[ $# -gt 0 ] && shift
peers=${PEERS_DIR:-$root/../shared/peers}
export S=${S:-60}
display=${TINT2_DISPLAY:-:79}

[ -x "$bin/tvx_switcher" ] || { echo "no tvx_switcher in $bin (build a Release first)" >&2; exit 2; }
[ -x "$peers/measure.sh" ] || { echo "no measure.sh in $peers (set PEERS_DIR)" >&2; exit 2; }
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
# The switcher's own settings: its own entry hidden, East at the bottom left.
mkdir -p "$work/config/tavix"
printf '[Tavix_Switcher]\nx=0\ny=0\ntopmost=0\n\n[hidefilter]\nenabled=yes\ncount=1\n000=Tavix Task Switcher,1\n' \
  > "$work/config/tavix/tvx_switcher.Cfg"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
for i in $(seq 1 20); do
  DISPLAY=$display xterm -T "xterm $i" -geometry 40x8+$((i * 20))+$((i * 15)) >/dev/null 2>&1 &
  pids+=($!)
done
sleep 3

has_runs=""
for a in "$@"; do [ "$a" = -n ] && has_runs=1; done
extra=()
[ -z "$has_runs" ] && extra=(-n 2)
"$peers/measure.sh" -d "$display" -p none "${extra[@]}" "$@" \
  --version "tint2=tint2 $(dpkg-query -W -f='${Version}' tint2 2>/dev/null || echo '?')" \
  --version "tvx_switcher=tavix $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')" \
  "tint2=tint2 -c $work/tint2rc" \
  "tvx_switcher=env XDG_CONFIG_HOME=$work/config $bin/tvx_switcher"
