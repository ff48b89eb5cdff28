#!/usr/bin/env bash
# The game against a bare Qt window of the level's size (bench/bare_window.cpp),
# side by side on one virtual X display:
#   - start-up: milliseconds from the start of the program to its first mapped
#     window, the median of several starts of each, taken in turn;
#   - CPU in play: both run at once, the game on LEVELFILE with its music
#     (dummy audio driver), and each one's share of one core is read over the
#     same three windows of 8 s (VARNOK_BENCH_CPU_SECONDS), the median shown;
#   - the frame benchmark's worst and crowded frames against one clear-and-copy.
# Prints "name value" lines, then the machine's load.
#   bench/window_bench.sh [BUILD_DIR [LEVELFILE]]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(readlink -f "${1:-build}")
prog="$build/varnok"
level=$(readlink -f "${2:-$prog/level1.ini}")
starts=${VARNOK_BENCH_STARTS:-9}
export SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive QT_QPA_PLATFORM=xcb
for need in "$prog/varnok" "$build/bench/bare_window" "$build/bench/map_wait"; do
  [ -x "$need" ] || { echo "window_bench: $need is not built" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"  # the default zoom, no player's settings
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# --- Start-up to the first mapped window ------------------------------------
: >"$work/game.ms"; : >"$work/bare.ms"
"$build/bench/map_wait" "$prog/varnok" >/dev/null 2>&1  # warm the file cache once
for _ in $(seq "$starts"); do
  "$build/bench/map_wait" "$prog/varnok" 2>/dev/null >>"$work/game.ms"
  "$build/bench/map_wait" "$build/bench/bare_window" 2>/dev/null >>"$work/bare.ms"
done
game_start=$(median <"$work/game.ms"); bare_start=$(median <"$work/bare.ms")

# --- CPU in play, both at once ------------------------------------------------
# Run time as the scheduler counts it (nanoseconds, every thread), over three
# windows of WINDOW seconds in a row; the window with the median ratio is shown.
window=${VARNOK_BENCH_CPU_SECONDS:-8}
runtime() {  # PID [THREAD NAME PREFIX...]
  local sum=0 t n p pid=$1 keep
  shift
  for t in /proc/$pid/task/*; do
    if [ $# -gt 0 ]; then
      n=$(cat "$t/comm" 2>/dev/null); keep=""
      for p in "$@"; do case "$n" in "$p"*) keep=1 ;; esac; done
      [ -n "$keep" ] || continue
    fi
    sum=$((sum + $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}
read -r _ game < <("$build/bench/map_wait" --keep "$prog/varnok" "$level" 2>/dev/null)
read -r _ bare < <("$build/bench/map_wait" --keep "$build/bench/bare_window" 2>/dev/null)
sleep 2  # past the level's load and first frames
: >"$work/cpu"
if [ -n "${game:-}" ] && [ -n "${bare:-}" ]; then
  for _ in 1 2 3; do
    t1=$(date +%s.%N); g1=$(runtime "$game"); b1=$(runtime "$bare"); a1=$(runtime "$game" SDLAudio VarnokMusic)
    sleep "$window"
    t2=$(date +%s.%N); g2=$(runtime "$game"); b2=$(runtime "$bare"); a2=$(runtime "$game" SDLAudio VarnokMusic)
    awk -v g=$((g2 - g1)) -v b=$((b2 - b1)) -v a=$((a2 - a1)) -v t1="$t1" -v t2="$t2" \
      'BEGIN { s = (t2 - t1) * 1e7; if (b > 0) printf "%.4f %.2f %.2f %.2f\n", g / b, g / s, b / s, a / s }' >>"$work/cpu"
  done
fi
kill "${game:-}" "${bare:-}" 2>/dev/null
read -r _ game_cpu bare_cpu audio_cpu < <(sort -n "$work/cpu" | sed -n 2p)
picture_cpu=""; [ -n "${audio_cpu:-}" ] && picture_cpu=$(awk -v g="$game_cpu" -v a="$audio_cpu" 'BEGIN { printf "%.2f", g - a }')

# --- The frame benchmark's worst case -----------------------------------------
worst=""; worst_steady=""; crowded=""; clear=""
if [ -x "$build/bench/frame_bench" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/frame_bench" --benchmark_filter='Worst|Crowded|ClearAndCopy' \
    --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/frame.csv" --benchmark_out_format=csv >/dev/null 2>&1
  us() { awk -F, -v n="\"BM_$1_median\"" '$1 == n { t = $3; u = $5; if (u == "ns") t /= 1e3; else if (u == "ms") t *= 1e3; print t }' "$work/frame.csv"; }
  # The worst frame is the worst level drawn again from scratch (a new hole
  # each frame); in its steady frames most of it is kept.
  worst=$(us WorstFrameNewHole); worst_steady=$(us WorstFrame); crowded=$(us CrowdedFrame); clear=$(us ClearAndCopy)
fi

ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b }'; }
echo "startup_game_ms ${game_start:-n/a}"
echo "startup_bare_ms ${bare_start:-n/a}"
echo "startup_ratio $(ratio "${game_start:-}" "${bare_start:-}")"
echo "cpu_game_percent ${game_cpu:-n/a}"
echo "cpu_bare_percent ${bare_cpu:-n/a}"
echo "cpu_ratio $(ratio "$game_cpu" "$bare_cpu")"
echo "cpu_game_sound_thread_percent ${audio_cpu:-n/a}"
echo "cpu_ratio_without_sound_thread $(ratio "$picture_cpu" "$bare_cpu")"
echo "frame_worst_us ${worst:-n/a}"
echo "frame_worst_steady_us ${worst_steady:-n/a}"
echo "frame_crowded_us ${crowded:-n/a}"
echo "frame_clear_copy_us ${clear:-n/a}"
echo "frame_worst_ratio $(ratio "$worst" "$clear")"
echo "frame_crowded_ratio $(ratio "$crowded" "$clear")"
echo "load_average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
