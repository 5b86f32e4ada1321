# Whole-process figures for the bench scripts that run one program at a time on an X display
# (sourced, not run): its CPU time over a window, what it makes the X server do, and its
# resident memory.
#
#   measure_process COMMAND...  starts COMMAND in a session of its own, waits WARMUP seconds,
#       then over S seconds reads the user+sys time of every thread (utime+stime of
#       /proc/PID/stat, clock ticks), the finer on-CPU time of every thread
#       (/proc/PID/task/*/schedstat) and the X server's on-CPU time; ends the program and
#       prints "USER_SYS ON_CPU X_SERVER RSS PEAK": the three in ms a minute, then VmRSS and
#       VmHWM (/proc/PID/status, kB) at the end of the window. A program that ended during
#       the warm-up prints "did-not-run 0 0 0 0".
#   median                      the median of the numbers on standard input, one a line.

_ticks_per_s=$(getconf CLK_TCK)

# utime+stime in clock ticks; the fields after the command name, which may hold blanks.
_cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'; }
_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }'; }
_x_server_pid() {
  local n=${DISPLAY#*:}
  n=${n%%.*}
  [ -r "/tmp/.X$n-lock" ] && tr -d ' ' <"/tmp/.X$n-lock"
}

measure_process() {
  setsid "$@" >/dev/null 2>&1 &
  local pid=$! xpid
  xpid=$(_x_server_pid)
  sleep "$WARMUP"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "did-not-run 0 0 0 0"
    return
  fi
  local t0 n0 x0 t1 n1 x1 rss hwm
  t0=$(_cpu_ticks "$pid"); n0=$(_cpu_ns "$pid"); x0=$([ -n "$xpid" ] && _cpu_ns "$xpid" || echo 0)
  sleep "$S"
  t1=$(_cpu_ticks "$pid"); n1=$(_cpu_ns "$pid"); x1=$([ -n "$xpid" ] && _cpu_ns "$xpid" || echo 0)
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v t="$((t1 - t0))" -v n="$((n1 - n0))" -v x="$((x1 - x0))" -v hz="$_ticks_per_s" -v s="$S" \
    -v rss="${rss:-0}" -v hwm="${hwm:-0}" \
    'BEGIN { printf "%.1f %.1f %.1f %d %d\n", t * 1000 / hz * 60 / s, n / 1e6 * 60 / s, x / 1e6 * 60 / s, rss, hwm }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
