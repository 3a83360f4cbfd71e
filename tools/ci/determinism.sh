#!/usr/bin/env bash
# Gate: the farm bot plays a parking level and a field-work level twice with
# address randomisation on, in the sanitizer tree (a Debug build, so a value
# read before anything wrote it shows as a different trace), and the traces
# must match to the byte (tests/engine/physics/bot_determinism.sh). The
# sanitize gate has built farm_bot there already.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
BUILD="$CI_BUILD_ASAN"
ci_need_clang
[ -f "$BUILD/CMakeCache.txt" ] || ci_configure_asan
ci_asan_env
start=$(ci_now)
set +e
JOBS="$CI_JOBS" bash tests/engine/physics/bot_determinism.sh "$(cd "$BUILD" && pwd)"
status=$?
set -e
ci_say "gate: determinism 2 levels x 2 runs in $BUILD in $(ci_since "$start") s; status $status"
exit "$status"
