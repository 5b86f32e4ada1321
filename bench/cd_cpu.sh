#!/usr/bin/env bash
# Whole-process CPU and memory of tvx_cd next to tvx_clock, side by side in one run on the
# same X display, each program alone for a warm-up and then a window of S seconds (default
# 60): user+sys time of every thread (utime+stime of /proc/PID/stat, clock ticks of 10 ms),
# the finer on-CPU time (/proc/PID/schedstat), the share of one core, what the program makes
# the X server do (its on-CPU time over the same window), and its resident memory at the end
# of the window (VmRSS, and the peak VmHWM, of /proc/PID/status): bench/process_figures.sh.
# Without a display it makes one with tools/with_display.sh.
#
#   bench/cd_cpu.sh [BIN_DIR]        BIN_DIR holds tvx_cd and tvx_clock (default build/release/bin)
#   S=30 RUNS=3 bench/cd_cpu.sh ...  a shorter window, the median of three runs
#
# The rows: tvx_clock with display-on-top No (one window, a 1 s timer: the floor); tvx_cd
# without a disc (polling every 2 s), with a disc it does not play (every 1 s), playing from
# the simulated drive through its own play (every 0.5 s, no audio), and playing with digital
# playback into ALSA's null output (the disc's audio made, read and written 5 times a second).
# Every tvx_cd runs on the simulated drive (TAVIX_CDROM) and with display-on-top No.
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
S=${S:-60}
WARMUP=${WARMUP:-5}
RUNS=${RUNS:-1}

if [ -z "${DISPLAY:-}" ] && [ "${CD_BENCH_INNER:-}" != 1 ]; then
  CD_BENCH_INNER=1 exec "$root/tools/with_display.sh" "$0" "$@"
fi
for program in tvx_cd tvx_clock; do
  [ -x "$bin/$program" ] || { echo "no $program in $bin" >&2; exit 2; }
done

# shellcheck source=bench/process_figures.sh
. "$root/bench/process_figures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'pcm.!default { type null }\n' >"$work/alsa-null.conf"
printf 'track 74:00 audio\n' >"$work/disc.txt"
: >"$work/empty.txt"
settings() {  # settings NAME TEXT: a configuration folder holding TEXT as tvx_cd.Cfg (and the clock's)
  mkdir -p "$work/$1/tavix"
  printf '%b' "$2" >"$work/$1/tavix/tvx_cd.Cfg"
  printf '[Tavix_Clock]\ntopmost=0\nseconds=yes\n' >"$work/$1/tavix/tvx_clock.Cfg"
}
settings clock ''
settings still '[Tavix_CD]\ntopmost=0\nautoplayinserted=no\n'
settings playing '[Tavix_CD]\ntopmost=0\nautoplayinserted=yes\ndigitalplayback=no\n'
settings digital '[Tavix_CD]\ntopmost=0\nautoplayinserted=yes\ndigitalplayback=yes\n'

cd_env() {  # cd_env FOLDER DISC: the environment of a tvx_cd row
  echo "env XDG_CONFIG_HOME=$work/$1 TAVIX_CDROM=sim:$work/$2 ALSA_CONFIG_PATH=$work/alsa-null.conf"
}
declare -A commands=(
  [tvx_clock]="env XDG_CONFIG_HOME=$work/clock $bin/tvx_clock"
  [tvx_cd-no-disc]="$(cd_env still empty.txt) $bin/tvx_cd"
  [tvx_cd-idle-disc]="$(cd_env still disc.txt) $bin/tvx_cd"
  [tvx_cd-playing]="$(cd_env playing disc.txt) $bin/tvx_cd"
  [tvx_cd-digital]="$(cd_env digital disc.txt) $bin/tvx_cd"
)
order=(tvx_clock tvx_cd-no-disc tvx_cd-idle-disc tvx_cd-playing tvx_cd-digital)
declare -A cpu ns xs rss hwm
for run in $(seq 1 "$RUNS"); do
  for name in "${order[@]}"; do
    # shellcheck disable=SC2086
    read -r c n x r h < <(measure_process ${commands[$name]})
    cpu[$name]+="$c "
    ns[$name]+="$n "
    xs[$name]+="$x "
    rss[$name]+="$r "
    hwm[$name]+="$h "
  done
done

printf 'CPU over %s s on %s (after %s s warm-up), median of %s run(s)\n' "$S" "${DISPLAY:-headless}" "$WARMUP" "$RUNS"
printf '%-18s %16s %16s %14s %24s %10s %10s\n' program "user+sys ms/min" "on-CPU ms/min" "% of a core" \
  "X server on-CPU ms/min" "RSS kB" "peak kB"
middle() { tr ' ' '\n' <<<"$1" | grep . | median; }
for name in "${order[@]}"; do
  n=$(middle "${ns[$name]}")
  printf '%-18s %16s %16s %14s %24s %10s %10s\n' "$name" "$(middle "${cpu[$name]}")" "$n" \
    "$(awk -v n="$n" 'BEGIN { printf "%.3f", n / 60000 * 100 }')" "$(middle "${xs[$name]}")" \
    "$(middle "${rss[$name]}")" "$(middle "${hwm[$name]}")"
done
