#!/usr/bin/env bash
# Runs every fuzz target for a while, one after the other.
#   fuzz/fuzz.sh [SECONDS] [TARGET...]     (default 30 seconds each, every target)
# Builds build-fuzz/ with clang when needed. Each target keeps its corpus in
# build-fuzz/fuzz/corpus/<target>/, seeded from the test fixtures and the
# level files in assets/; findings land in build-fuzz/fuzz/findings/<target>/.
# Exits 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
build=build-fuzz

if ! command -v clang++ >/dev/null || ! [ -d /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DVARNOK_FUZZ=ON -DVARNOK_BENCH=OFF >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_profile fuzz_user_files fuzz_loader fuzz_replay_script fuzz_media)
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

seed() {  # seed TARGET DIR: copies the seeds of TARGET into DIR
  local t="$1" dir="$2"
  mkdir -p "$dir"
  case "$t" in
    fuzz_media)
      # One byte says which kind of file follows: 0 MIDI, 1 wave, 2 picture.
      # Waves are cut to their first 8 KiB, as a truncated download would be.
      for f in assets/pictures/*.png; do
        if [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 16384 ]; then { printf '\2'; cat "$f"; } >"$dir/seed-$(basename "$f")"; fi
      done
      for f in assets/*.mid fuzz/seeds/media/*.mid; do
        if [ -f "$f" ]; then { printf '\0'; cat "$f"; } >"$dir/seed-$(basename "$f")"; fi
      done
      for f in assets/*.wav fuzz/seeds/media/*.wav; do
        if [ -f "$f" ]; then { printf '\1'; head -c 8192 "$f"; } >"$dir/seed-$(basename "$f")"; fi
      done
      ;;
    fuzz_user_files)
      find fuzz/seeds/user_files tests/fixtures/hardening/fuzz/user_files -type f 2>/dev/null ;;
    fuzz_replay_script)
      find tests/fixtures fuzz/seeds/replay_script -type f \( -name '*.txt' -o -name '*.script' \) 2>/dev/null ;;
    *)
      find tests/fixtures assets -type f -iname '*.ini' 2>/dev/null ;;
  esac | while read -r f; do
    if [ "$(stat -c %s "$f")" -le 65536 ]; then cp -n "$f" "$dir/seed-$(echo "$f" | tr '/' '_')"; fi
  done
  true
}

status=0
for t in "${targets[@]}"; do
  exe="$build/fuzz/$t"
  corpus="$build/fuzz/corpus/$t"
  findings="$build/fuzz/findings/$t"
  mkdir -p "$findings"
  seed "$t" "$corpus"
  dict=()
  case "$t" in fuzz_profile|fuzz_loader|fuzz_user_files) dict=(-dict=fuzz/ini.dict) ;; esac
  echo "== $t for ${seconds}s"
  if ! "$exe" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len=65536 \
      -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1 2>"$build/fuzz/$t.log"; then
    echo "!! $t found something; see $findings/ and $build/fuzz/$t.log"
    tail -n 40 "$build/fuzz/$t.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$build/fuzz/$t.log" | tail -n 2
  fi
done
exit $status
