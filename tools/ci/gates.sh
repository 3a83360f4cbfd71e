#!/usr/bin/env bash
# The reliability gates, run by .ci/run after `make test` (which already runs
# the JSON robustness table, test_hostile_input, with the rest of the suite):
#   sanitize  the test suite under address + undefined-behaviour sanitizers
#   fuzz      the scene builder, the script runner and the settings reader, 60 s each
#   determinism  the farm bot plays two levels twice in the sanitizer tree
#             (a Debug build) with address randomisation on; the traces match
#   tsan      the web, profile and scene-loading tests under the thread sanitizer
#   profile   locked, full, zero-byte and foreign profiles with the real game; kill rounds
#   soak      108,000 headless frames with limits on memory growth and frame time
# Every gate runs even when one before it failed; the status is the first failure's.
# GATES="profile soak" picks some. Prints each gate's time and the total.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
GATES="${GATES:-sanitize fuzz determinism tsan profile soak}"
status=0
summary=()
all=$(ci_now)
for g in $GATES; do
  ci_say "=== gate $g: tools/ci/$g.sh"
  s=$(ci_now)
  bash "tools/ci/$g.sh"
  rc=$?
  t=$(ci_since "$s")
  summary+=("$(printf '%-11s %8s s  status %d' "$g" "$t" "$rc")")
  [ "$rc" -ne 0 ] && [ "$status" -eq 0 ] && status=$rc
done
ci_say "=== gates done in $(ci_since "$all") s"
for line in "${summary[@]}"; do echo "  $line"; done
exit "$status"
