#!/usr/bin/env bash
# Sets everything up and starts the game. ./run.sh LEVELFILE plays one level straight away.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
VARNOK_TARGETS=game varnok_setup build  # the game alone: ./test.sh builds the tests and benchmarks
args=()
[ $# -gt 0 ] && args=("$(realpath "$1")")
export OMP_WAIT_POLICY=passive
exec build/varnok/varnok "${args[@]}"
