#!/usr/bin/env bash
# Sets everything up and runs the test suite headless.
#   ./test.sh             the suite
#   ./test.sh --sanitize  the suite built with AddressSanitizer and UBSan (in build-sanitize/)
#   ./test.sh --tsan      the suite built with ThreadSanitizer (in build-tsan/)
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive
if [ "${1:-}" = "--sanitize" ]; then
  shift
  varnok_setup build-sanitize -DVARNOK_SANITIZE=ON -DVARNOK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cd build-sanitize
elif [ "${1:-}" = "--tsan" ]; then
  shift
  varnok_install_packages
  # ThreadSanitizer wants the address layout it was built for; where the
  # kernel randomises more than that, its programs abort at start, and they
  # run (the build runs some too) with the randomisation turned off.
  run=()
  if ! varnok_tsan_starts; then
    run=(setarch "$(uname -m)" -R)
    echo "ThreadSanitizer needs the address layout fixed here: running under ${run[*]}"
  fi
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
  # Qt's own event loop rather than GLib's: GLib is not built with the
  # sanitizer, and its wake-ups between threads read as races on their files.
  export QT_NO_GLIB=1
  "${run[@]}" bash -c '. ./scripts_common.sh && varnok_setup build-tsan -DVARNOK_TSAN=ON -DVARNOK_BENCH=OFF'
  cd build-tsan
  exec "${run[@]}" ctest --output-on-failure -j"$(nproc)" --timeout 1200 "$@"
else
  varnok_setup build
  cd build
fi
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"
