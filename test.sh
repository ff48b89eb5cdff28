#!/usr/bin/env bash
# Sets everything up and runs the test suite headless.
#   ./test.sh             the suite
#   ./test.sh --sanitize  the suite built with AddressSanitizer and UBSan (in build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive
if [ "${1:-}" = "--sanitize" ]; then
  shift
  varnok_setup build-sanitize -DVARNOK_SANITIZE=ON -DVARNOK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cd build-sanitize
else
  varnok_setup build
  cd build
fi
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"
