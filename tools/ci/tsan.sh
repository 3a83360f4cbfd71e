#!/usr/bin/env bash
# Gate: the web, profile and scene-loading tests under the thread sanitizer:
# the web client's pool and its stopping helper, the profile's checkpoint
# worker, and scene files parsed on a loading thread. Built at -O1 with line
# tables (what the sanitizer's reports need), a third cheaper than -O2 -g.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
BUILD="${BUILD_TSAN:-build-tsan}"
TARGETS=(test_web_pool test_platform test_profile profile_test_writer profile_test_locker test_content test_core)
ci_need_clang

start=$(ci_now)
ci_say "tsan: configure $BUILD (clang, -fsanitize=thread)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLB_BENCH=OFF \
  "-DCMAKE_C_FLAGS=-fsanitize=thread" "-DCMAKE_CXX_FLAGS=-fsanitize=thread" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" >/dev/null
ci_say "tsan: build ${TARGETS[*]}"
cmake --build "$BUILD" -j "$CI_JOBS" --target "${TARGETS[@]}"
built=$(ci_since "$start")

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0:suppressions=$ROOT/tools/ci/tsan.supp"
export GLB_SOURCE_DIR="$ROOT"
status=0
tstart=$(ci_now)
# name, binary, gtest filter
RUNS=(
  "web-pool $BUILD/tests/platform/test_web_pool *"
  "web $BUILD/tests/platform/test_platform Web*"
  "profile $BUILD/tests/engine/profile/test_profile *"
  "content $BUILD/tests/engine/content/test_content *"
  "core $BUILD/tests/engine/core/test_core *"
)
for run in "${RUNS[@]}"; do
  read -r name bin filter <<<"$run"
  ci_say "tsan: $bin --gtest_filter='$filter' (TSAN_OPTIONS=$TSAN_OPTIONS)"
  set +e
  "$bin" --gtest_filter="$filter" >"$BUILD/tsan-$name.log" 2>&1
  rc=$?
  set -e
  summary=$(grep -E "^\[  PASSED  \]|^\[  FAILED  \] [0-9]+ test" "$BUILD/tsan-$name.log" | tr '\n' ' ')
  races=$(grep -c "WARNING: ThreadSanitizer" "$BUILD/tsan-$name.log" || true)
  ci_say "tsan: $name: status $rc, $summary, $races reports"
  if [ "$rc" -ne 0 ]; then
    status=1
    grep -A30 "WARNING: ThreadSanitizer\|FAILED\|Failure" "$BUILD/tsan-$name.log" | head -120
  fi
done
ci_say "gate: tsan build ${built} s, tests $(ci_since "$tstart") s; status $status"
exit "$status"
