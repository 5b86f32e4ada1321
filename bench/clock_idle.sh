#!/usr/bin/env bash
# Idle CPU of tvx_clock next to dclock showing seconds: each clock runs alone on the same
# X display for a warm-up, then over a window of S seconds (default 60) we read the whole
# process's user+sys time (utime+stime of /proc/PID/stat, every thread included, in clock
# ticks of 10 ms), its on-CPU time (/proc/PID/schedstat, nanoseconds) as the finer figure,
# and the X server's on-CPU time over the same window: what the clock makes the server do.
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

ticks_per_s=$(getconf CLK_TCK)
config_home=$(mktemp -d)
trap 'rm -rf "$config_home"' EXIT
mkdir -p "$config_home/defaults" "$config_home/ontop-no/tavix"
printf '[Tavix_Clock]\ntopmost=0\nseconds=yes\n' >"$config_home/ontop-no/tavix/tvx_clock.Cfg"

# utime+stime in clock ticks; the fields after the command name, which may hold blanks.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'; }
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat" 2>/dev/null || echo 0; }
x_server_pid() {
  local n=${DISPLAY#*:}
  n=${n%%.*}
  [ -r "/tmp/.X$n-lock" ] && tr -d ' ' <"/tmp/.X$n-lock"
}

# measure NAME COMMAND...: prints user+sys, on-CPU and X server on-CPU, each in ms a minute
measure() {
  shift
  setsid "$@" >/dev/null 2>&1 &
  local pid=$! xpid
  xpid=$(x_server_pid)
  sleep "$WARMUP"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "did-not-run 0 0"
    return
  fi
  local t0 n0 x0 t1 n1 x1
  t0=$(cpu_ticks "$pid"); n0=$(cpu_ns "$pid"); x0=$([ -n "$xpid" ] && cpu_ns "$xpid" || echo 0)
  sleep "$S"
  t1=$(cpu_ticks "$pid"); n1=$(cpu_ns "$pid"); x1=$([ -n "$xpid" ] && cpu_ns "$xpid" || echo 0)
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v t="$((t1 - t0))" -v n="$((n1 - n0))" -v x="$((x1 - x0))" -v hz="$ticks_per_s" -v s="$S" \
    'BEGIN { printf "%.1f %.1f %.1f\n", t * 1000 / hz * 60 / s, n / 1e6 * 60 / s, x / 1e6 * 60 / s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
    read -r c n x < <(measure "$name" ${commands[$name]})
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
