#!/usr/bin/env bash
# Gate: the test suite in an address + undefined-behaviour sanitizer build
# (clang, GLB_SANITIZE), which also holds the fuzz targets (coverage
# instrumentation for libFuzzer). Any sanitizer report fails the test that
# raised it. Leaks of the GL driver only are suppressed (tools/ci/lsan.supp).
#
# To fit CI's 45 minutes on two cores this is a subset: every engine,
# platform and hostile-input test binary, the game executable and the play
# scripts it runs; the game's own unit tests (tests/game) and the farm bot
# runs are left to the plain build. The farm bot is built here all the same
# for the determinism gate, which plays it in this tree. The flight and race
# bots run here: they are the only whole-game runs of those scenes; the
# mission bot's forty runs, like the farm bots', are left to the plain build.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
BUILD="$CI_BUILD_ASAN"
ci_need_clang

start=$(ci_now)
ci_say "sanitize: configure $BUILD (clang, Debug, GLB_SANITIZE=ON, GLB_FUZZ=ON)"
ci_configure_asan
TARGETS=(test_app test_app_run test_audio test_content test_core test_input test_math test_physics
         test_platform test_profile test_render test_render_frame_memory test_service test_leaderboard test_ui
         test_web_pool test_hostile_input glebarrow profile_test_writer profile_test_locker
         fuzz_scene fuzz_script fuzz_settings farm_bot flight_bot race_bot)
ci_say "sanitize: build ($CI_JOBS jobs): ${TARGETS[*]}"
cmake --build "$BUILD" -j "$CI_JOBS" --target "${TARGETS[@]}"
built=$(ci_since "$start")

ci_asan_env
ci_say "sanitize: ctest (ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS)"
tstart=$(ci_now)
# The binaries not built here only have their placeholder test; the bots are not built.
# The offscreen memory limit is left out: it holds the release build's peak (a run that stops
# finishing its frames grows without bound), and the address sanitizer's shadow memory and
# quarantine put even a healthy run far past it. make test runs it on the plain build.
set +e
ctest --test-dir "$BUILD" -j "$CI_JOBS" --timeout 900 --output-on-failure \
  -E '_NOT_BUILT$|^play\.bot\.|^play\.second\.bot|^play\.mission\.|OffscreenFrameMemory' \
  ${SANITIZE_CTEST_ARGS:-} | tee "$BUILD/ctest.log" | grep -v "^ *Start \|Passed"
status=${PIPESTATUS[0]}
set -e
tests=$(grep -Eo "tests passed, [0-9]+ tests failed out of [0-9]+" "$BUILD/ctest.log" | tail -1)
ci_say "gate: sanitize build ${built} s, tests $(ci_since "$tstart") s, ${tests:-no summary}; status $status"
exit "$status"
