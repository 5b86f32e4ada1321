#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build on a copy of its seed corpus, sharing one time budget.
#   run_fuzzers.sh <fuzz build> [seconds for all of them, default 180] [at once, default 1, at most 4]
# The fuzzers run in rounds of <at once>; each gets the budget divided by the rounds (at least
# 10 s), so the whole stage takes about the budget however many fuzzers there are. A crash,
# leak, sanitizer report or hang fails the run and its report is printed whole; the input that
# caused it is kept in <fuzz build>/artifacts.
set -euo pipefail
build=$1
budget=${2:-180}
parallel=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob

fuzzers=("$build"/bin/fuzz_*)
[ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzzers in $build/bin" >&2; exit 1; }
((parallel < 1)) && parallel=1
((parallel > 4)) && parallel=4  # each fuzzer holds some hundreds of MB under the sanitizers
rounds=$(((${#fuzzers[@]} + parallel - 1) / parallel))
seconds=$((budget / rounds))
((seconds < 10)) && seconds=10
echo "${#fuzzers[@]} fuzzers, $parallel at once, ${seconds}s each"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

# run_one <fuzzer>: its log goes to $work/<name>.log, its status to $work/<name>.rc.
run_one() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer")
  local corpus="$work/$name.corpus" seeds="$root/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  local rc=0
  "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$work/$name.rc"
}

running=0
for fuzzer in "${fuzzers[@]}"; do
  if ((running == parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$fuzzer" &
  running=$((running + 1))
done
wait

failed=0
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  rc=$(cat "$work/$name.rc")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")
  if [ "$rc" = 0 ]; then
    echo "== $name: ${runs:-?} runs, ${speed:-?}/s, clean"
  else
    echo "== $name FAILED (status $rc):"
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED|RELOAD)' "$work/$name.log" | tail -80
    failed=1
  fi
done
exit "$failed"
