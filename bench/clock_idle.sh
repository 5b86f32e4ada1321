#!/usr/bin/env bash
# Idle CPU of tvx_clock next to dclock showing seconds: each clock runs alone on the same
# X display for a warm-up, then over a window of S seconds (default 60) we read the whole
# process's user+sys time (utime+stime of /proc/PID/stat, every thread included, in clock
# ticks of 10 ms), its on-CPU time (every thread's /proc/PID/task/*/schedstat) as the finer
# figure, and the X server's on-CPU time over the same window: what the clock makes the
# server do (bench/process_figures.sh).
# Without a display it makes one with tools/with_display.sh.
#
#   bench/clock_idle.sh [BIN_DIR]          BIN_DIR holds tvx_clock (default build/release/bin)
#   S=30 RUNS=3 bench/clock_idle.sh ...    a shorter window, the median of three runs
#   CLOCK_ARGS=--headless bench/clock_idle.sh   tvx_clock on its in-memory desktop instead
#
# tvx_clock runs twice: with its defaults (no settings file: always on top, so it raises
# itself every second) and with display-on-top No. dclock runs twice: as it starts
# (-seconds, its default digit scrolling) and lean (-seconds -noscroll -nofade -noblink),
# the fair match for a clock that redraws its digits once a second.
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
S=${S:-60}
WARMUP=${WARMUP:-5}
RUNS=${RUNS:-1}

if [ -z "${DISPLAY:-}" ] && [ "${CLOCK_BENCH_INNER:-}" != 1 ]; then
  CLOCK_BENCH_INNER=1 exec "$root/tools/with_display.sh" "$0" "$@"
fi
[ -x "$bin/tvx_clock" ] || { echo "no tvx_clock in $bin" >&2; exit 2; }
command -v dclock >/dev/null || { echo "dclock is not installed (apt-get install dclock)" >&2; exit 2; }

# shellcheck source=bench/process_figures.sh
. "$root/bench/process_figures.sh"
config_home=$(mktemp -d)
trap 'rm -rf "$config_home"' EXIT
mkdir -p "$config_home/defaults" "$config_home/ontop-no/tavix"
printf '[Tavix_Clock]\ntopmost=0\nseconds=yes\n' >"$config_home/ontop-no/tavix/tvx_clock.Cfg"

declare -A commands=(
  [tvx_clock]="env XDG_CONFIG_HOME=$config_home/defaults $bin/tvx_clock ${CLOCK_ARGS:-}"
  [tvx_clock-ontop-no]="env XDG_CONFIG_HOME=$config_home/ontop-no $bin/tvx_clock ${CLOCK_ARGS:-}"
  [dclock]="dclock -seconds -miltime -geometry 134x40"
  [dclock-lean]="dclock -seconds -miltime -noscroll -nofade -noblink -geometry 134x40"
)
order=(tvx_clock tvx_clock-ontop-no dclock dclock-lean)
declare -A cpu ns xs
for run in $(seq 1 "$RUNS"); do
  for name in "${order[@]}"; do
    # shellcheck disable=SC2086
    read -r c n x _ _ < <(measure_process ${commands[$name]})
    cpu[$name]+="$c "
    ns[$name]+="$n "
    xs[$name]+="$x "
  done
done

printf 'Idle CPU over %s s on %s (after %s s warm-up), median of %s run(s)\n' "$S" "${DISPLAY:-headless}" "$WARMUP" "$RUNS"
printf '%-20s %16s %16s %24s\n' program "user+sys ms/min" "on-CPU ms/min" "X server on-CPU ms/min"
for name in "${order[@]}"; do
  printf '%-20s %16s %16s %24s\n' "$name" \
    "$(tr ' ' '\n' <<<"${cpu[$name]}" | grep . | median)" \
    "$(tr ' ' '\n' <<<"${ns[$name]}" | grep . | median)" \
    "$(tr ' ' '\n' <<<"${xs[$name]}" | grep . | median)"
done
