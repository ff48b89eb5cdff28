#!/usr/bin/env bash
# The game against two bare Qt windows of the level's size (bench/bare_window.cpp):
# a silent one, and one that plays the level's piece as the game would (its
# soundfont and synthesiser settings, into SDL on the same driver).
#   - start-up: milliseconds from the start of the program to its first mapped
#     window, the median of several starts of each, taken in turn;
#   - CPU in play, on the campaign's first level, on the benchmarks' crowded
#     level and on their worst level (bench/bench_levels.h), or on the levels
#     given: the game and both bare windows run at the same time, each on a
#     virtual X display of its own (so that no window covers another and no
#     display serves two of them), and each one's share of one core is read
#     over the same window of 8 s (VARNOK_BENCH_CPU_SECONDS); this is done
#     VARNOK_BENCH_RUNS times (3), each time with all three started afresh, and
#     the lowest, median and highest of each ratio are printed; with the
#     peak memory of each, and the machine's load average at each level;
#   - the frame benchmark's worst level in steady frames and rebuilt in every
#     frame, and its crowded level, against one clear-and-copy.
# Prints "name value" lines, then the machine's load.
#   bench/window_bench.sh [BUILD_DIR [LEVELFILE...]]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(readlink -f "${1:-build}")
shift $(($# > 0 ? 1 : 0))
prog="$build/varnok"
starts=${VARNOK_BENCH_STARTS:-9}
runs=${VARNOK_BENCH_RUNS:-3}
window=${VARNOK_BENCH_CPU_SECONDS:-8}
export SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive QT_QPA_PLATFORM=xcb
for need in "$prog/varnok" "$prog/varnok-ini" "$build/bench/bare_window" "$build/bench/bare_window_music" "$build/bench/map_wait" "$build/bench/write_level"; do
  [ -x "$need" ] || { echo "window_bench: $need is not built" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"  # the default zoom, no player's settings
servers=()
cleanup() {
  for p in "${servers[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# Starts a virtual display and sets the variable named VAR to its name (":N").
# Not in a command substitution: the server must be this shell's child, for
# the clean-up to end it.
display() {  # display VAR
  local f="$work/display.$1"
  exec 3<> "$f"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  servers+=($!)
  exec 3<&-
  for _ in $(seq 100); do [ -s "$f" ] && break; sleep 0.05; done
  printf -v "$1" ':%s' "$(head -n 1 "$f")"
}
display game_display; display silent_display; display music_display

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
lowest() { sort -n | head -n 1; }
highest() { sort -n | tail -n 1; }

# --- Start-up to the first mapped window ------------------------------------
: >"$work/game.ms"; : >"$work/bare.ms"
export DISPLAY=$game_display
"$build/bench/map_wait" "$prog/varnok" >/dev/null 2>&1  # warm the file cache once
for _ in $(seq "$starts"); do
  "$build/bench/map_wait" "$prog/varnok" 2>/dev/null >>"$work/game.ms"
  "$build/bench/map_wait" "$build/bench/bare_window" 2>/dev/null >>"$work/bare.ms"
done
game_start=$(median <"$work/game.ms"); bare_start=$(median <"$work/bare.ms")

# --- CPU in play and memory, the three at once ---------------------------------
# Run time as the scheduler counts it (nanoseconds, every thread).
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
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status" 2>/dev/null; }
now_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status" 2>/dev/null; }
start_on() {  # start_on DISPLAY PROGRAM ARGS... -> the process id once its window is mapped
  local pid
  read -r _ pid < <(DISPLAY=$1 "$build/bench/map_wait" --keep "${@:2}" 2>/dev/null)
  echo "${pid:-}"
}

"$build/bench/write_level" crowded "$work/crowded.ini" farm1.mid
"$build/bench/write_level" worst "$work/worst.ini" farm1.mid
if [ $# -gt 0 ]; then
  levels=("$@")
else
  levels=("$prog/level1.ini" "$work/crowded.ini" "$work/worst.ini")
fi
tags=(level1 crowded worst)  # the default levels' names in the lines printed
ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b }'; }
index=0
for level in "${levels[@]}"; do
  level=$(readlink -f "$level")
  tag=${tags[$index]}
  [ $# -gt 0 ] && tag=$(basename "$level" .ini | tr -c 'A-Za-z0-9_\n' _)
  index=$((index + 1))
  # The bare windows take the level's size (its WIDTH and HEIGHT size the
  # client area) and its piece, from the program folder.
  w=$("$prog/varnok-ini" get "$level" GEN WIDTH | tr -d '\r'); h=$("$prog/varnok-ini" get "$level" GEN HEIGHT | tr -d '\r')
  w=$((${w:-7410} / 15)); h=$((${h:-5940} / 15))
  midi=$("$prog/varnok-ini" get "$level" GEN MIDI | tr -d '\r')
  with_music=(bare_window); [ -n "$midi" ] && [ -f "$prog/$midi" ] && with_music=(bare_window_music "$prog/$midi")
  : >"$work/$tag.cpu"
  for _ in $(seq "$runs"); do
    game=$(start_on "$game_display" "$prog/varnok" "$level")
    silent=$(start_on "$silent_display" "$build/bench/bare_window" "$w" "$h")
    music=$(start_on "$music_display" "$build/bench/${with_music[0]}" "${with_music[@]:1}" "$w" "$h")
    sleep 2  # past the level's load and first frames
    if [ -n "$game" ] && [ -n "$silent" ] && [ -n "$music" ]; then
      t1=$(date +%s.%N)
      g1=$(runtime "$game"); s1=$(runtime "$silent"); m1=$(runtime "$music"); a1=$(runtime "$game" SDLAudio VarnokMusic)
      sleep "$window"
      t2=$(date +%s.%N)
      g2=$(runtime "$game"); s2=$(runtime "$silent"); m2=$(runtime "$music"); a2=$(runtime "$game" SDLAudio VarnokMusic)
      awk -v g=$((g2 - g1)) -v s=$((s2 - s1)) -v m=$((m2 - m1)) -v a=$((a2 - a1)) -v t1="$t1" -v t2="$t2" \
        -v gk="$(peak_kb "$game")" -v sk="$(peak_kb "$silent")" -v mk="$(peak_kb "$music")" \
        -v gn="$(now_kb "$game")" -v mn="$(now_kb "$music")" \
        'BEGIN { d = (t2 - t1) * 1e7; if (s > 0 && m > 0)
                 printf "%.4f %.4f %.2f %.2f %.2f %.2f %.1f %.1f %.1f %.1f %.1f\n", g / s, g / m, g / d, s / d, m / d, a / d, gk / 1024, sk / 1024, mk / 1024, gn / 1024, mn / 1024 }' \
        >>"$work/$tag.cpu"
    fi
    kill $game $silent $music 2>/dev/null
    for p in $game $silent $music; do
      for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
      kill -KILL "$p" 2>/dev/null
    done
  done
  col() { awk -v c="$1" '{ print $c }' "$work/$tag.cpu"; }
  if [ -s "$work/$tag.cpu" ]; then
    echo "cpu_${tag}_ratio_silent $(col 1 | lowest) $(col 1 | median) $(col 1 | highest)"
    echo "cpu_${tag}_ratio_music $(col 2 | lowest) $(col 2 | median) $(col 2 | highest)"
    echo "cpu_${tag}_game_percent $(col 3 | median)"
    echo "cpu_${tag}_silent_percent $(col 4 | median)"
    echo "cpu_${tag}_music_percent $(col 5 | median)"
    echo "cpu_${tag}_game_sound_thread_percent $(col 6 | median)"
    echo "mem_${tag}_game_mb $(col 7 | median)"
    echo "mem_${tag}_silent_mb $(col 8 | median)"
    echo "mem_${tag}_music_mb $(col 9 | median)"
    echo "mem_${tag}_ratio_music $(ratio "$(col 7 | median)" "$(col 9 | median)")"
    # What each holds at the end of the window, beside its peak: how far the
    # peak stands over the level's steady memory.
    echo "mem_${tag}_game_steady_mb $(col 10 | median)"
    echo "mem_${tag}_music_steady_mb $(col 11 | median)"
  else
    echo "cpu_${tag}_ratio_silent n/a"
    echo "cpu_${tag}_ratio_music n/a"
  fi
  echo "cpu_${tag}_load_average $(cut -d' ' -f1-3 /proc/loadavg)"
done

# --- The frame benchmark's worst case -----------------------------------------
worst=""; worst_steady=""; crowded=""; clear=""
if [ -x "$build/bench/frame_bench" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/frame_bench" --benchmark_filter='Worst|Crowded|ClearAndCopy' \
    --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/frame.csv" --benchmark_out_format=csv >/dev/null 2>&1
  us() { awk -F, -v n="\"BM_$1_median\"" '$1 == n { t = $3; u = $5; if (u == "ns") t /= 1e3; else if (u == "ms") t *= 1e3; printf "%.1f\n", t }' "$work/frame.csv"; }
  # The worst level rebuilt in every frame (a new hole each frame), and in
  # steady frames, where it builds on what it kept.
  worst=$(us WorstFrameNewHole); worst_steady=$(us WorstFrame); crowded=$(us CrowdedFrame); clear=$(us ClearAndCopy)
fi

echo "startup_game_ms ${game_start:-n/a}"
echo "startup_bare_ms ${bare_start:-n/a}"
echo "startup_ratio $(ratio "${game_start:-}" "${bare_start:-}")"
echo "frame_worst_us ${worst:-n/a}"
echo "frame_worst_steady_us ${worst_steady:-n/a}"
echo "frame_crowded_us ${crowded:-n/a}"
echo "frame_clear_copy_us ${clear:-n/a}"
echo "frame_worst_ratio $(ratio "$worst" "$clear")"
echo "frame_worst_steady_ratio $(ratio "$worst_steady" "$clear")"
echo "frame_crowded_ratio $(ratio "$crowded" "$clear")"
echo "load_average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
