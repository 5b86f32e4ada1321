#!/usr/bin/env bash
# Idle CPU of a window on the X11 backend with a one-second timer (bench_x11_idle: a
# 300 x 30 frame repainting a clock-sized part every second) next to xclock showing
# seconds (-digital -update 1), each alone on the same X display: after a warm-up, over
# S seconds (default 60), the whole process's user+sys time (utime+stime of /proc/PID/stat,
# all threads) and its on-CPU nanoseconds (/proc/PID/schedstat). Without a display it
# makes one with tools/with_display.sh.
#
#   bench/idle_cpu.sh [BIN_DIR]        BIN_DIR holds bench_x11_idle (default build/release/bin)
#   S=30 bench/idle_cpu.sh ...         a shorter window
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
S=${S:-60}
WARMUP=${WARMUP:-3}

if [ -z "${DISPLAY:-}" ] && [ "${IDLE_BENCH_INNER:-}" != 1 ]; then
  IDLE_BENCH_INNER=1 exec "$root/tools/with_display.sh" "$0" "$@"
fi
[ -x "$bin/bench_x11_idle" ] || { echo "no bench_x11_idle in $bin" >&2; exit 2; }

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'; }
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat" 2>/dev/null || echo 0; }
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# measure COMMAND...: prints "ms_per_minute on_cpu_ms_per_minute rss_MiB"
measure() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$WARMUP"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "did-not-run - -"
    return
  fi
  local t0 n0 t1 n1 rss
  t0=$(cpu_ticks "$pid"); n0=$(cpu_ns "$pid")
  sleep "$S"
  t1=$(cpu_ticks "$pid"); n1=$(cpu_ns "$pid"); rss=$(rss_kib "$pid")
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v t="$((t1 - t0))" -v n="$((n1 - n0))" -v r="$rss" -v hz="$ticks_per_s" -v s="$S" \
    'BEGIN { printf "%.1f %.2f %.1f\n", t * 1000 / hz * 60 / s, n / 1e6 * 60 / s, r / 1024 }'
}

printf '%-34s %14s %16s %8s\n' "program (${S} s window)" "CPU ms/min" "on-CPU ms/min" "RSS MiB"
printf '%-34s %14s %16s %8s\n' "bench_x11_idle (X11 backend)" $(measure "$bin/bench_x11_idle")
if command -v xclock >/dev/null; then
  printf '%-34s %14s %16s %8s\n' "xclock -digital -update 1" $(measure xclock -digital -update 1)
else
  echo "xclock is not installed (apt-get install x11-apps): no comparison"
fi
