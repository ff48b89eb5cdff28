#!/usr/bin/env bash
# The project's numbers in one table.
#   bench/run.sh [LEVELFILE]
# Builds build/ (benchmarks on), runs every benchmark program that exists in
# build/bench/, measures the real game on a level under Xvfb (CPU share of one
# core over 10 s, peak memory) and the frame pacing of the real level window,
# and prints a Markdown table. A measurement whose program is missing reads
# "n/a". LEVELFILE defaults to the campaign's first level, or to the full
# editor-sized test level when the campaign is not there.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. ./scripts_common.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive

if ! [ -x /usr/bin/time ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends time >/dev/null
fi
varnok_setup build -DVARNOK_BENCH=ON >/dev/null || { echo "build failed" >&2; exit 1; }

prog=build/varnok
benchdir=build/bench
level="${1:-}"
if [ -z "$level" ]; then
  level="$prog/level1.ini"
  [ -f "$level" ] || level="tests/fixtures/hardening/full_level.ini"
fi
level=$(readlink -f "$level")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Google Benchmark programs: name,real time in ms, one line each --------
run_gbench() {  # run_gbench PROGRAM -> lines "name<TAB>ms" in $work/PROGRAM.tsv
  local exe="$benchdir/$1"
  [ -x "$exe" ] || return 1
  "$exe" --benchmark_out="$work/$1.csv" --benchmark_out_format=csv --benchmark_min_time=0.2 \
    >"$work/$1.txt" 2>"$work/$1.err" || true
  awk -F, '
    /^name,/ { on = 1; next }
    on && NF >= 5 && $9 != "true" {
      name = $1; gsub(/"/, "", name)
      t = $3; u = $5
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%s\t%.4f\n", name, t
    }' "$work/$1.csv" >"$work/$1.tsv"
  [ -s "$work/$1.tsv" ]
}

pick() {  # pick PROGRAM REGEX -> ms of the first benchmark whose name (in lower case) matches
  [ -f "$work/$1.tsv" ] || return 1
  awk -F'\t' -v re="$2" 'tolower($1) ~ re { print $2; exit }' "$work/$1.tsv" | grep .
}

label() {  # label PROGRAM BENCHMARK -> the label of the benchmark's line
  [ -f "$work/$1.csv" ] || return 1
  awk -F, -v b="$2" '
    /^name,/ { for (i = 1; i <= NF; ++i) if ($i == "label") col = i; on = 1; next }
    on && col { n = $1; gsub(/"/, "", n); if (n == b) { l = $col; gsub(/"/, "", l); print l; exit } }' "$work/$1.csv" | grep .
}
times() { [ -n "${1:-}" ] && [ -n "${2:-}" ] && awk -v a="$1" -v b="$2" -v w="$3" 'BEGIN { if (b > 0) printf " (%.1f× %s)", a / b, w }'; }

fmt_ms() { [ -n "${1:-}" ] && printf "%.3f ms" "$1" || printf "n/a"; }
ratio() { [ -n "${1:-}" ] && [ -n "${2:-}" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf " (%.1f× clear-and-copy)", a / b }'; }

for b in load_bench save_bench frame_bench startup_bench feedback_bench; do run_gbench "$b"; done
# The audio benchmark prints its own lines.
audio_latency=""; audio_cpu=""
if [ -x "$benchdir/audio_bench" ]; then
  "$benchdir/audio_bench" >"$work/audio.txt" 2>/dev/null || true
  audio_latency=$(awk '/one buffer of playout/ { for (i = 1; i <= NF; ++i) if ($i == "mean") { print $(i + 1); exit } }' "$work/audio.txt")
  audio_cpu=$(awk '$1 == "cpu" && /process/ && /mid/ { for (i = 1; i <= NF; ++i) if ($i == "process") { print $(i + 1); exit } }' "$work/audio.txt")
fi

load_ms=$(pick load_bench '^bm_loadeditorsizedlevel' || pick load_bench 'load' || true)
read_ms=$(pick load_bench '^bm_plainreadofthelevelfile' || true)
padded_ms=$(pick load_bench '^bm_loadpaddedlevel/1600000' || true)
padded_read_ms=$(pick load_bench '^bm_plainreadofthepaddedfile/1600000' || true)
save_ms=$(pick save_bench '^bm_editorsaveofthefulllevel' || true)
save_replaces=$(label save_bench BM_EditorSaveOfTheFullLevel || true)
padded_save_ms=$(pick save_bench '^bm_editorsaveintothepadded' || true)
writes_new_ms=$(pick save_bench '^bm_editorwritesofthefulllevelinmemory_newfile' || true)
writes_over_ms=$(pick save_bench '^bm_editorwritesofthefulllevelinmemory_overtheoldfile' || true)
laid_new_ms=$(pick save_bench '^bm_editorlevellaidoutinmemory_newfile' || true)
laid_over_ms=$(pick save_bench '^bm_editorlevellaidoutinmemory_overtheoldfile' || true)
# "RATIO the floor (...); calls: save ...; floor ..." for a save into a new
# file and one over the level's file.
floor_label() { label save_bench "BM_EditorSaveAgainstItsFloor_$1/iterations:420/manual_time" || true; }
floor_new=$(floor_label NewFile); floor_over=$(floor_label OverTheOldFile)
names_missing=$(label save_bench "BM_EditorSaveCallsWithNamesMissing/iterations:1" || true)
clear_ms=$(pick frame_bench 'clear|copy|baseline|plain' || true)
typical_ms=$(pick frame_bench 'typical|normal|campaign' || true)
crowded_ms=$(pick frame_bench '^bm_crowdedframe' || pick frame_bench 'crowd|full|busy' || true)
startup_ms=$(pick startup_bench 'start' || pick startup_bench '.' || true)
fx1_ms=$(pick feedback_bench 'layerbusy.*/1$' || true)
fx2_ms=$(pick feedback_bench 'layerbusy.*/2$' || true)
app_ms=$(awk '/^application object:/ { print $3 }' "$work/startup_bench.txt" 2>/dev/null)

# --- The real game under Xvfb: CPU share over 10 s, peak memory -------------
cpu="n/a"; peak="n/a"; cpu_note=""
if ! command -v xvfb-run >/dev/null; then
  cpu_note="xvfb-run missing"
elif ! "$prog/varnok-replay" "$level" >/dev/null 2>"$work/probe.err"; then
  cpu_note="the level does not run: $(grep -v QStandardPaths "$work/probe.err" | tail -n 1 | head -c 100)"
else
  ( QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
      sh -c 'echo $$ >"$0/time.pid"; exec /usr/bin/time -v -o "$0/time.txt" "$1" "$2"' \
      "$work" "$root/$prog/varnok" "$level" >"$work/game.out" 2>&1 ) &
  runner=$!
  game=""
  for _ in $(seq 100); do
    if [ -f "$work/time.pid" ]; then
      game=$(pgrep -P "$(cat "$work/time.pid")" | head -n 1)
      [ -n "$game" ] && break
    fi
    sleep 0.1
  done
  ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }
  if [ -n "$game" ]; then
    sleep 2  # past start-up and the first frames
    t1=$(date +%s.%N); c1=$(ticks "$game")
    sleep 10
    t2=$(date +%s.%N); c2=$(ticks "$game")
    if [ -n "$c1" ] && [ -n "$c2" ]; then
      cpu=$(awk -v c="$((c2 - c1))" -v hz="$(getconf CLK_TCK)" -v a="$t1" -v b="$t2" \
            'BEGIN { printf "%.1f %%", 100 * c / hz / (b - a) }')
    else
      cpu_note="the game ended before 12 s"
    fi
    kill -TERM "$game" 2>/dev/null
  else
    cpu_note="the game did not start"
  fi
  wait "$runner" 2>/dev/null
  kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt" 2>/dev/null)
  [ -n "$kb" ] && peak=$(awk -v k="$kb" 'BEGIN { printf "%.1f MB", k / 1024 }')
fi

# --- Frame pacing of the real level window ----------------------------------
pace_med="n/a"; pace_p99="n/a"; pace_note=""; failures=0
if [ -x "$benchdir/pacing_bench" ]; then
  if "$benchdir/pacing_bench" "$level" 6 >"$work/pacing.txt" 2>"$work/pacing.err"; then
    m=$(awk '$1 == "pacing_median_ms" { print $2 }' "$work/pacing.txt")
    p=$(awk '$1 == "pacing_p99_ms" { print $2 }' "$work/pacing.txt")
    n=$(awk '$1 == "frames" { print $2 }' "$work/pacing.txt")
    [ -n "$m" ] && pace_med="$m ms" && pace_p99="$p ms" && pace_note="$n frames in 6 s"
    grep -q "plain" "$work/pacing.txt" && pace_note="$pace_note, plain pictures"
  else
    # A run that counted no frames has no figures: the table says it failed
    # and so does the script's status.
    pace_med="FAILED"; pace_p99="FAILED"
    pace_note=$(grep '^pacing_bench:' "$work/pacing.err" | tail -n 1 | head -c 120)
    [ -n "$pace_note" ] || pace_note="pacing_bench ended with an error"
    echo "pacing_bench failed: $pace_note" >&2
    failures=$((failures + 1))
  fi
fi

# --- The game against bare Qt windows, side by side under Xvfb --------------
# On the campaign's first level and the benchmarks' crowded and worst levels.
bench/window_bench.sh build >"$work/window.txt" 2>/dev/null || true
wb() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print }' "$work/window.txt"; }
wb_range() { wb "$1" | awk '{ if (NF == 3) printf "%s / %s / %s", $1, $2, $3; else print $0 }'; }
wb_runs() { echo "${VARNOK_BENCH_RUNS:-3}"; }

echo "Level: ${level#$root/}"
echo
echo "| Measure | Value | Goal |"
echo "|---|---|---|"
echo "| Level load, full editor-sized level | $(fmt_ms "$load_ms")$(times "$load_ms" "$read_ms" "one plain read") | < 0.5 ms, ≤ 5× one read |"
echo "| Level load, the same padded to 1.6 MB | $(fmt_ms "$padded_ms")$(times "$padded_ms" "$padded_read_ms" "one plain read") | about one read more |"
echo "| Editor File > Save, full level into a new file | $(fmt_ms "$save_ms")${save_replaces:+ ($save_replaces)} | < 20 ms, ≤ 2 replaces, ≤ 1 listing |"
echo "| Editor File > Save into a new file against its floor, the same bytes saved as safely (temporary file, sync, rename, folder sync) in the same folder, in rounds that go through every order (bench/save_bench) | ${floor_new%%; calls:*} | ≤ 1.2× |"
echo "| The same over the level's file, which held another version of the level | ${floor_over%%; calls:*} | ≤ 1.2× |"
echo "| The editor's own work in a File > Save: the full level laid out at once and the file's text after it, into a new file / over the level's file | $(fmt_ms "$laid_new_ms") / $(fmt_ms "$laid_over_ms") | |"
echo "| The same for a file not in the level's layout: the full level's writes into the file held in memory and its text, into a new file / over the level's file | $(fmt_ms "$writes_new_ms") / $(fmt_ms "$writes_over_ms") | |"
echo "| System calls of one File > Save into a new file; of its floor | ${floor_new#*; calls: } | ≤ 1 listing |"
echo "| System calls of one File > Save over the level's file; of its floor | ${floor_over#*; calls: } | ≤ 1 listing |"
echo "| System calls of one File > Save over the level's file whose NEXT and MIDI name no file (each looked up in the level's folder and the player's own) | ${names_missing#calls: } | one listing of each folder |"
echo "| Editor File > Save, full level into a 1.6 MB file | $(fmt_ms "$padded_save_ms") | < 100 ms |"
echo "| Frame, typical level | $(fmt_ms "$typical_ms")$(ratio "$typical_ms" "$clear_ms") | |"
echo "| Frame, crowded level | $(fmt_ms "$crowded_ms")$(ratio "$crowded_ms" "$clear_ms") | |"
echo "| Plain clear-and-copy of the frame | $(fmt_ms "$clear_ms") | |"
echo "| Feedback effects over the busiest frame, 1× and 2× device pixels | $(fmt_ms "$fx1_ms") / $(fmt_ms "$fx2_ms") | < 0.1 ms |"
echo "| CPU share of one core, level running 10 s under Xvfb | $cpu${cpu_note:+ ($cpu_note)} | < 5 % |"
echo "| Frame pacing, median time between frame starts | $pace_med${pace_note:+ ($pace_note)} | 35–37 ms |"
echo "| Frame pacing, 99th percentile | $pace_p99 | < 40 ms |"
echo "| Start-up time, to a visible start-up window | $(fmt_ms "$startup_ms")${app_ms:+ (+ $app_ms ms for the application object, once a run)} | < 500 ms |"
echo "| Peak memory, varnok LEVELFILE | $peak | |"
for t in level1 crowded worst; do
  name=$(case $t in level1) echo "level 1" ;; crowded) echo "the crowded level" ;; worst) echo "the worst level" ;; esac)
  echo "| CPU in play, $name: the game against the bare window with music (lowest, median, highest of $(wb_runs) runs; bench/window_bench.sh) | $(wb_range "cpu_${t}_ratio_music")× ($(wb "cpu_${t}_game_percent") % against $(wb "cpu_${t}_music_percent") %; load $(wb "cpu_${t}_load_average" | cut -d' ' -f1)) | $([ $t = worst ] && echo "≤ 1.5×" || { [ $t = level1 ] && echo "≤ 1.15×"; }) |"
  echo "| CPU in play, $name: against the silent bare window | $(wb_range "cpu_${t}_ratio_silent")× (against $(wb "cpu_${t}_silent_percent") %; of the game's, $(wb "cpu_${t}_game_sound_thread_percent") % in its sound threads) | |"
done
echo "| Peak memory of level 1, against the bare window with music | $(wb mem_level1_game_mb) MB against $(wb mem_level1_music_mb) MB ($(wb mem_level1_ratio_music)×; steady $(wb mem_level1_game_steady_mb) MB against $(wb mem_level1_music_steady_mb) MB; silent bare window $(wb mem_level1_silent_mb) MB) | ≤ 1.1× |"
echo "| Start-up to the first mapped window, against the bare window | $(wb startup_ratio)× ($(wb startup_game_ms) ms against $(wb startup_bare_ms) ms) | ≤ 2× |"
echo "| Worst frame (40 barns in front of 20 sprites, 20 window-sized areas, every hole and splat): steady; rebuilt in every frame | $(wb frame_worst_steady_us) µs ($(wb frame_worst_steady_ratio)× clear-and-copy); $(wb frame_worst_us) µs ($(wb frame_worst_ratio)×) | steady < 300 µs and under rebuilt |"
echo "| Crowded frame, steady, against one clear-and-copy (bench/window_bench.sh) | $(wb frame_crowded_us) µs ($(wb frame_crowded_ratio)×) | ≤ 4× |"
echo "| Audio: PlayWav to the effect heard (one buffer of playout) | $(fmt_ms "$audio_latency") | < 25 ms |"
echo "| Audio: CPU share of one core while level music plays | $([ -n "$audio_cpu" ] && echo "$audio_cpu %" || echo n/a) | < 2 % |"
# Everything else the benchmark programs measured, for the record.
others=""
for b in load_bench save_bench frame_bench startup_bench feedback_bench; do
  [ -f "$work/$b.tsv" ] && others+=$(awk -F'\t' -v b="$b" '{ printf "| %s: %s | %.3f ms | |\n", b, $1, $2 }' "$work/$b.tsv")$'\n'
done
if [ -n "$others" ]; then
  echo
  echo "| Every benchmark | Value | |"
  echo "|---|---|---|"
  printf "%s" "$others"
fi
# A benchmark that could not measure fails the run, after the table.
[ "$failures" -eq 0 ] || exit 1
