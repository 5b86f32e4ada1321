#!/usr/bin/env bash
# Tavix: install what is missing, build, and run the suite's main job or every test.
#   ./tavix.sh run    build a release and start tvx_pipe on the demo configuration
#   ./tavix.sh test   build and run every test: normal, AddressSanitizer+UBSan, ThreadSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(build-essential cmake pkg-config libx11-dev libxext-dev libxres-dev libxrandr-dev libfreetype-dev
  libfontconfig-dev libpng-dev libasound2-dev libssl-dev ca-certificates fonts-liberation libgtest-dev libgmock-dev
  libbenchmark-dev)
test_packages=(xvfb openbox xdotool x11-utils x11-apps xclip xterm clang libclang-rt-14-dev
  desktop-file-utils man-db dovecot-pop3d openssl fonts-dejavu-core fonts-wqy-microhei)

say() { printf '\033[1m== %s\033[0m\n' "$*"; }

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build <folder> <cmake options...>
build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

run_tests() {
  local dir=$1
  say "tests in ${dir#$root/}"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 300)
}

cmd_run() {
  install_missing "${build_packages[@]}"
  build "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF
  exec "$root/tools/demo.sh" "$root/build/release/bin"
}

cmd_test() {
  install_missing "${build_packages[@]}" "${test_packages[@]}"
  build "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  build "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTVX_SANITIZE=address -DTVX_BUILD_BENCH=OFF
  build "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVX_SANITIZE=thread -DTVX_BUILD_BENCH=OFF
  build "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTVX_BUILD_FUZZ=ON -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF
  "$root/tools/with_display.sh" bash -c "
    set -e
    $(declare -f say run_tests)
    root='$root'; jobs=$jobs
    run_tests '$root/build/test'
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests '$root/build/asan'
    TSAN_OPTIONS='halt_on_error=1 second_deadlock_stack=1' run_tests '$root/build/tsan'
  "
  # TVX_FUZZ_SECONDS is the whole fuzzing stage's budget, shared by the fuzzers.
  say "fuzzing briefly"
  "$root/tools/run_fuzzers.sh" "$root/build/fuzz" "${TVX_FUZZ_SECONDS:-180}" "$jobs"
  say "all tests passed"
}

case "${1:-}" in
  run) cmd_run ;;
  test) cmd_test ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
