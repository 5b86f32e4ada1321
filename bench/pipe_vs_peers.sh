#!/usr/bin/env bash
# tvx_pipe next to the bars people use today, in the same run of the peers' measuring
# script (shared/peers/measure.sh: Xvfb + openbox, CPU and resident memory over a window of
# S seconds after a warm-up, medians of -n runs). tvx_pipe shows bench/reference_pipe.cfg,
# about a dozen cells refreshed every second like the peers' configurations, twice: as
# "tvx_pipe" with the CPU cell on the processors' counters (its "Use newer DosPerfSysCall
# method" option ticked, as in the file), and as "tvx_pipe-pt" with the same cells but the
# CPU cell on the CPU load type's default method, the processes' times, as a user gets it
# unless they tick that box. The files are copied to a temporary folder first, since the
# program saves its settings when it closes.
# Nothing is built here: hand it the bin folder of a Release build.
#
#   bench/pipe_vs_peers.sh [BIN_DIR] [measure.sh options...]
#       BIN_DIR  holds tvx_pipe (default build/release/bin)
#   S=60 -n 2 by default; other measure.sh options pass through, e.g.
#   S=30 bench/pipe_vs_peers.sh /work/build-rel/bin -n 3 -p conky,gkrellm
#   PEERS_DIR=/path/to/peers bench/pipe_vs_peers.sh ...   where measure.sh lives
#       (default: ../shared/peers beside the repository)
#   PIPE_VERSION="tavix abc123" ...   the version shown for tvx_pipe (default: the tree's commit)
#   FLOORS=1 ...   also measures the floors beside them (bench/floor, built with the benchmarks
#       into the same bin folder): "wake-1" and "wake-3", programs that only wake once and
#       three times a second (a clock's tick; the bar's tick, update pass and texts back), and
#       "xlib-tick", a C Xlib window that puts one digit-sized image a second, and "bar-floor",
#       the bar's three wakes with the reads of the reference cells' sources and one put of the
#       size of the bar's changed cells a second
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
[ $# -gt 0 ] && shift
peers=${PEERS_DIR:-$root/../shared/peers}
export S=${S:-60}

[ -x "$bin/tvx_pipe" ] || { echo "no tvx_pipe in $bin (build a Release first)" >&2; exit 2; }
[ -x "$peers/measure.sh" ] || { echo "no measure.sh in $peers (set PEERS_DIR)" >&2; exit 2; }

work=$(mktemp -d /tmp/pipe-vs-peers.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$root/bench/reference_pipe.cfg" "$work/reference_pipe.cfg"
# The default method: the CPU cell's flags without the counter option (0x100).
sed 's/^\(cell000=cpuload,.*,\)264$/\18/' "$root/bench/reference_pipe.cfg" >"$work/reference_pipe_pt.cfg"
grep -q '^cell000=cpuload,.*,8$' "$work/reference_pipe_pt.cfg" || { echo "reference_pipe.cfg: no CPU cell to switch" >&2; exit 2; }
# Settings and pipes of a throw-away user: nothing of the real one is read or written.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

has_runs=""
for a in "$@"; do [ "$a" = -n ] && has_runs=1; done
extra=()
[ -z "$has_runs" ] && extra=(-n 2)

floors=()
if [ "${FLOORS:-}" = 1 ]; then
  for f in wake_floor xlib_tick_floor bar_floor; do
    [ -x "$bin/$f" ] || { echo "no $f in $bin (build the benchmarks)" >&2; exit 2; }
  done
  floors=(--nowindow wake-1 --nowindow wake-3
    "wake-1=$bin/wake_floor 1" "wake-3=$bin/wake_floor 3" "xlib-tick=$bin/xlib_tick_floor"
    "bar-floor=$bin/bar_floor")
fi

version=${PIPE_VERSION:-tavix $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')}
"$peers/measure.sh" "${extra[@]}" "$@" \
  --version "tvx_pipe=$version" --note "tvx_pipe=battery (not in the reference cells)" \
  --version "tvx_pipe-pt=$version" --note "tvx_pipe-pt=battery; CPU cell on the default method" \
  "tvx_pipe=env XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime $bin/tvx_pipe $work/reference_pipe.cfg" \
  "tvx_pipe-pt=env XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime $bin/tvx_pipe $work/reference_pipe_pt.cfg" \
  "${floors[@]}"
