#!/usr/bin/env bash
# Gate: a soak of SOAK_FRAMES (108,000: 30 minutes of play at 60 frames a
# second) headless. A script loops the main menu -> field-work level 1 (the
# farm, with its vehicle, physics and HUD) -> back to the menu, about 2,500
# frames a loop, so scenes are built and torn down again and again and the
# profile commits all along. The resident memory is sampled every 0.2 s; the
# gate fails when it grows by more than SOAK_MAX_GROWTH_MB between a tenth
# into the run (the first loops have built both scenes) and the end, when the
# run does not reach its last frame, or when a frame takes more than
# SOAK_MAX_MEAN_MS on average (wall time over frames).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
BUILD="${BUILD:-build}"
GAME="$BUILD/app/glebarrow"
FRAMES="${SOAK_FRAMES:-108000}"
MAX_GROWTH_MB="${SOAK_MAX_GROWTH_MB:-16}"
MAX_MEAN_MS="${SOAK_MAX_MEAN_MS:-2.0}"
cmake --build "$BUILD" -j "$CI_JOBS" --target glebarrow >/dev/null

WORK="$(mktemp -d /tmp/glb-ci-soak-XXXXXX)"
trap '[ -n "${SOAK_KEEP:-}" ] || rm -rf "$WORK"' EXIT
loops=$((FRAMES / 2500 + 2))
for _ in $(seq "$loops"); do
  cat <<'LOOP'
{"until": {"scene": "MainMenu"}, "timeout": 600}
{"after": 30, "tap": {"op": "CameraClass.select"}}
{"after": 12, "tap": {"op": "CameraClass.modes", "arg": 1}}
{"after": 3, "tap": {"op": "GuiManagers.lvlSelection", "arg": 1}}
{"until": {"scene": "farm"}, "timeout": 600}
{"after": 2400, "call": {"target": {"type": "gameScript"}, "op": "gameScript.menubtn"}}
LOOP
done >"$WORK/soak.jsonl"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmd=("$GAME" --headless --render none --frames "$FRAMES" --profile "$WORK/profile.db" --scene MainMenu
     --script "$WORK/soak.jsonl" --trace "$WORK/trace.jsonl")
ci_say "soak: ${cmd[*]}"
start=$(ci_now)
"${cmd[@]}" >"$WORK/out.log" 2>&1 &
pid=$!
samples="$WORK/rss.txt"
: >"$samples"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(ci_since "$start") $rss" >>"$samples"
  sleep 0.2
done
set +e
wait "$pid"
rc=$?
set -e
wall=$(ci_since "$start")

scenes=$(grep -c '"event":"scene"' "$WORK/trace.jsonl" || true)
commits=$(grep -c '"event":"commit"' "$WORK/trace.jsonl" || true)
last=$(grep -o '"event":"runEnd","reason":"[a-z ]*"' "$WORK/trace.jsonl" | sed 's/.*reason":"//; s/"//')
# Memory a tenth into the run (the first loops have built both scenes), at the end, and the highest.
nsamples=$(wc -l <"$samples")
startKb=$(awk -v n="$nsamples" 'NR == int(n * 0.1) + 1 {print $2}' "$samples")
endKb=$(tail -1 "$samples" | awk '{print $2}')
peakKb=$(awk 'BEGIN {m = 0} {if ($2 > m) m = $2} END {print m}' "$samples")
growthKb=$((endKb - startKb))
meanMs=$(awk -v w="$wall" -v f="$FRAMES" 'BEGIN { printf "%.3f", w * 1000 / f }')
ci_say "soak: status $rc ($last), $FRAMES frames in $wall s (mean $meanMs ms a frame), $scenes scene loads, $commits commits"
ci_say "soak: memory ${startKb} KB a tenth into the run, ${endKb} KB at the end (growth ${growthKb} KB), peak ${peakKb} KB; ${nsamples} samples"

status=0
[ "$rc" -eq 0 ] && [ "$last" = "frames" ] || { status=1; ci_say "soak: the run did not reach its last frame"; tail -20 "$WORK/out.log"; }
[ "$growthKb" -le $((MAX_GROWTH_MB * 1024)) ] || { status=1; ci_say "soak: memory grew by more than $MAX_GROWTH_MB MB"; }
awk -v m="$meanMs" -v l="$MAX_MEAN_MS" 'BEGIN { exit !(m <= l) }' || { status=1; ci_say "soak: frames slower than $MAX_MEAN_MS ms on average"; }
ci_say "gate: soak $FRAMES frames, $wall s, mean $meanMs ms, memory $startKb -> $endKb KB (peak $peakKb KB); status $status"
exit "$status"
