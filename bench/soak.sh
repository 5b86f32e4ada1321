#!/usr/bin/env bash
# Soak run of the Pipe Monitor (not part of the test suite): every cell type refreshed each
# second, each logging to a file and running a program on every change, a pipe cell fed 100
# lines a second, a mailbox cell whose server refuses every connection, traffic on the
# loopback interface. Every INTERVAL seconds it samples the bar's resident memory, its open
# descriptors and its child processes, and in the end fails when one of them kept growing:
# the average of the last third of the samples above that of the first third (after a
# warm-up) by more than a margin.
#
#   bench/soak.sh [BIN_DIR]                 BIN_DIR holds tvx_pipe (default build/release/bin)
#   DURATION=600 INTERVAL=5 bench/soak.sh   a shorter run (default one hour, every 10 s)
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
DURATION=${DURATION:-3600}
INTERVAL=${INTERVAL:-10}
WARMUP=${WARMUP:-60}
[ -x "$bin/tvx_pipe" ] || { echo "no tvx_pipe in $bin" >&2; exit 2; }

work=$(mktemp -d)
feeder=""
bar=""
cleanup() {
  [ -n "$feeder" ] && kill "$feeder" 2>/dev/null
  [ -n "$bar" ] && kill "$bar" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/files" "$work/run" "$work/config" "$work/logs"
for i in 1 2 3; do head -c $((i * 1000)) /dev/zero >"$work/files/f$i.dat"; done

# A port nobody listens on: the mailbox cell meets a refused connection every second.
closed_port=$((20000 + RANDOM % 20000))

# cell NAME TYPE FLAGS [DATA]: one cell at one second, logging with time stamps to its own
# file (64 KB in memory) and running `true` with its text on every change.
n=0
cells=""
cell() {
  local index
  index=$(printf '%03d' "$n")
  cells+="cell$index=$2,white,$1,,n/a,1,$3"$'\n'
  cells+="colors$index=black,off,,-default-,-default-,off,,-default-,-default-,off,,-default-,-default-"$'\n'
  cells+="changeapp$index=true %s"$'\n'
  cells+="clickapp$index="$'\n'
  cells+="log$index=64,$work/logs/cell$index.log"$'\n'
  [ -n "${4:-}" ] && cells+="data$index=$4"$'\n'
  cells+=$'\n'
  n=$((n + 1))
}
# Flags: enabled 0x8, change action 0x20, log 0x1 with time 0x2 and append 0x4, options 0x80..0x400.
base=$((0x8 | 0x20 | 0x1 | 0x2 | 0x4))
all=$((0x80 | 0x100 | 0x200 | 0x400))
cell Clock clock $((base | 0x80))
cell Calendar calendar $((base | all))
cell Uptime uptime $((base | 0x80 | 0x100))
cell "CPU counters" cpuload $((base | 0x100))
cell "CPU processes" cpuload "$base"
cell Memory physmem "$base"
cell "Drive C" freespace "$base" 2
cell Files files $((base | 0x80 | 0x100)) "$work/files/*"
cell Battery power "$base"
cell Tasks processes $((base | 0x80 | 0x100 | 0x200))
cell Mail pop3peek $((base | 0x80 | 0x100 | 0x200)) "soak:secret@127.0.0.1:$closed_port"
cell "Traffic in" trafin $((base | all)) lo
cell "Traffic out" trafout $((base | all)) lo
cell Pipe pipe "$base" '\PIPE\SOAK'

cfg=$work/soak.cfg
{
  printf '[Tavix_Piper]\nx=0\ny=0\norientation=1\nsize=0\ncustomsize=20\ncornerbind=0\ntopmost=0\n'
  printf 'lockposition=no\ncellcolor=black\ntextcolor=white\n\n[cells]\ncount=%d\n\n%s' "$n" "$cells"
} >"$cfg"
chmod 600 "$cfg"

XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run "$bin/tvx_pipe" --headless --print "$cfg" >/dev/null 2>"$work/bar.err" &
bar=$!

fifo=$work/run/tavix/pipe/SOAK
for _ in $(seq 50); do [ -p "$fifo" ] && break; sleep 0.1; done
[ -p "$fifo" ] || { echo "the bar made no pipe $fifo" >&2; cat "$work/bar.err" >&2; exit 1; }
# 100 lines a second; a writer that loses the bar (EPIPE) opens the pipe again.
(
  k=0
  while :; do
    exec 3>"$fifo" || exit 0
    while printf 'line %d\n' "$k" >&3 2>/dev/null; do
      k=$((k + 1))
      sleep 0.01
    done
  done
) &
feeder=$!

rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$bar/status" 2>/dev/null; }
fds() { find "/proc/$bar/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }
children() { ps --ppid "$bar" -o pid= 2>/dev/null | wc -l; }

echo "seconds,rss_kib,fds,children"
samples=$work/samples
start=$SECONDS
while [ $((SECONDS - start)) -lt "$DURATION" ]; do
  sleep "$INTERVAL"
  if ! kill -0 "$bar" 2>/dev/null; then
    echo "FAIL: the bar ended after $((SECONDS - start)) s" >&2
    cat "$work/bar.err" >&2
    exit 1
  fi
  line="$((SECONDS - start)),$(rss_kib),$(fds),$(children)"
  echo "$line"
  echo "$line" >>"$samples"
done

# Growth: the last third against the first third of the samples after the warm-up.
awk -F, -v warm="$WARMUP" '
  $1 >= warm { t[++n] = $1; r[n] = $2; f[n] = $3; c[n] = $4 }
  END {
    if (n < 6) { print "too few samples after the warm-up to judge growth"; exit 0 }
    third = int(n / 3)
    for (i = 1; i <= third; i++) { r0 += r[i]; f0 += f[i]; c0 += c[i] }
    for (i = n - third + 1; i <= n; i++) { r1 += r[i]; f1 += f[i]; c1 += c[i] }
    r0 /= third; r1 /= third; f0 /= third; f1 /= third; c0 /= third; c1 /= third
    printf "first third: %.0f KiB, %.1f descriptors, %.1f children; last third: %.0f KiB, %.1f descriptors, %.1f children\n", r0, f0, c0, r1, f1, c1
    bad = 0
    if (r1 > r0 * 1.10 + 2048) { print "FAIL: resident memory keeps growing"; bad = 1 }
    if (f1 > f0 + 4) { print "FAIL: open descriptors keep growing"; bad = 1 }
    if (c1 > c0 + 4) { print "FAIL: child processes pile up"; bad = 1 }
    exit bad
  }' "$samples"
