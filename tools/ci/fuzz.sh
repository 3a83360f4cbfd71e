#!/usr/bin/env bash
# Gate: libFuzzer targets for the scene builder, the script runner and the
# settings reader (tests/fuzz/fuzz_*.cpp, built with address and
# undefined-behaviour sanitizers in the sanitize gate's build). Each replays
# its checked-in corpus (tests/fuzz/corpus/<target>), then fuzzes for
# FUZZ_SECONDS (60) from it; new inputs go to a scratch folder, never into the
# checked-in corpus. A crash, a leak, a timeout or a sanitizer report fails
# the gate and leaves the input under <build>/fuzz-artifacts/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
BUILD="$CI_BUILD_ASAN"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
TARGETS=(scene script settings)
ci_need_clang

if [ ! -x "$BUILD/tests/fuzz/fuzz_scene" ]; then
  ci_say "fuzz: building the fuzz targets in $BUILD"
  ci_configure_asan
  cmake --build "$BUILD" -j "$CI_JOBS" --target fuzz_scene fuzz_script fuzz_settings
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export GLB_SOURCE_DIR="$ROOT"
mkdir -p "$BUILD/fuzz-artifacts"
status=0
total=0
for t in "${TARGETS[@]}"; do
  bin="$BUILD/tests/fuzz/fuzz_$t"
  corpus="tests/fuzz/corpus/$t"
  files=("$corpus"/*)
  ci_say "fuzz: $t: replay ${#files[@]} corpus inputs: $bin ${files[*]}"
  if ! "$bin" "${files[@]}" >"$BUILD/fuzz-$t-replay.log" 2>&1; then
    ci_say "fuzz: $t: a corpus input fails"
    tail -40 "$BUILD/fuzz-$t-replay.log"
    status=1
    continue
  fi
  scratch="$BUILD/fuzz-corpus-$t"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  ci_say "fuzz: $t: $bin -max_total_time=$SECONDS_EACH -timeout=10 -rss_limit_mb=2048 -max_len=16384 $scratch $corpus"
  set +e
  "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-artifacts/$t-" "$scratch" "$corpus" \
    >"$BUILD/fuzz-$t.log" 2>&1
  rc=$?
  set -e
  runs=$(grep -Eo "stat::number_of_executed_units: [0-9]+" "$BUILD/fuzz-$t.log" | grep -Eo "[0-9]+$" || echo 0)
  rate=$((runs / SECONDS_EACH))
  cov=$(grep -Eo "cov: [0-9]+" "$BUILD/fuzz-$t.log" | tail -1 | grep -Eo "[0-9]+$" || echo 0)
  found=$(find "$scratch" -type f | wc -l)
  total=$((total + runs))
  ci_say "fuzz: $t: status $rc, $runs executions ($rate/s), coverage $cov edges, $found new corpus inputs"
  if [ "$rc" -ne 0 ]; then
    status=1
    grep -B5 -A40 "ERROR\|==ERROR\|runtime error\|deadly signal\|timeout" "$BUILD/fuzz-$t.log" | head -80
  fi
done
ci_say "gate: fuzz ${#TARGETS[@]} targets x ${SECONDS_EACH} s, $total executions; status $status"
exit "$status"
