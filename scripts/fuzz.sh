#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on a copy of its seed
# corpus. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [RUNS]
#
# With a fixed seed and a number of runs the exploration is the same on every
# machine, so a run that passed here passes in CI; the time limit is only a
# backstop on a slow machine. FUZZ_SEED=random explores afresh instead.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
runs=${2:-${FUZZ_RUNS:-5000}}
seed=${FUZZ_SEED:-1}
[ "$seed" = random ] && seed=0

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1
status=0
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  target_runs=$runs
  extra=()
  # An input of the board view or of the scripted host plays a whole
  # session in a running scene, a hundred times the work of a record's
  # input, and its coverage is so wide that libFuzzer's bookkeeping of rare
  # features costs more than the run: a tenth of the runs without that
  # bookkeeping keeps it near the others. An input of the view state opens
  # four boards with their views: a fifth of the runs.
  case $name in
    fuzz_board_view | fuzz_scripted_host)
      target_runs=$(( (runs + 9) / 10 ))
      extra=(-entropic=0) ;;
    fuzz_gui_data)
      target_runs=$(( (runs + 4) / 5 )) ;;
  esac
  # A dictionary of the format's names, where one was written.
  [ -f "fuzz/${name#fuzz_}.dict" ] && extra+=(-dict="fuzz/${name#fuzz_}.dict")
  echo "fuzzing $name: $target_runs runs, at most ${seconds}s"
  # The target's temporary files go to a directory of their own, which must
  # be empty again when the target has finished.
  scratch=$(mktemp -d)
  # A crashing input goes next to the log, not into the source tree.
  if ! TMPDIR="$scratch" "$target" "$corpus" -seed="$seed" -runs="$target_runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=0 "${extra[@]}" -artifact_prefix="build/fuzz/$name-" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz target $name failed (log: build/fuzz/$name.log):"; tail -50 "build/fuzz/$name.log"; status=1
  elif [ -n "$(ls -A "$scratch")" ]; then
    echo "fuzz target $name left temporary files behind:"; ls -A "$scratch"; status=1
  fi
  rm -rf "$corpus" "$scratch"
done
exit $status
