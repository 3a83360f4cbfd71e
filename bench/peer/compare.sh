#!/usr/bin/env bash
# Runs the peer engine's field (bench/peer/project) and our matching benchmark
# in one run, alternating round by round, and prints the median frame of each
# and the ratio (peer / ours: above 1 means we are faster).
#
#   bench/peer/compare.sh [BUILD_DIR] [ROUNDS]
#
# Cases (the same counts on both sides):
#   field  a wheeled tractor driving a circle over 2,000 trigger pieces, one
#          physics step a frame (bench_physics BM_FieldFrame)
#   farm   the farm's level 2 headless frame, 60 frames a second with the
#          physics at 50 Hz (bench_game_farming_scene, level 2, no renderer)
#          against the peer's farm-like frame: the tractor and its tool over
#          220 pieces, the farm's static solids, six walkers and five rays a
#          frame
# Skips (exit 0) with a message when godot3-server is not installed. Set
# PIN="" to run unpinned (default: taskset -c 0,1, the two cores CI has).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-5}"
pin="${PIN-taskset -c 0,1}"

peer="$(command -v godot3-server || true)"
if [[ -z "$peer" ]]; then
    echo "peer: godot3-server is not installed (apt-get install godot3-server); skipping the comparison"
    exit 0
fi
ours_field="$build/bench/physics/bench_physics"
ours_farm="$build/bench/game/farming/scene/bench_game_farming_scene"
for exe in "$ours_field" "$ours_farm"; do
    if [[ ! -x "$exe" ]]; then
        echo "peer: $exe is not built (cmake --build $build)" >&2
        exit 1
    fi
done

# The farm level 2's counts (the physics world of the running level): 220
# trigger pieces, 60 other static solids, six walkers, five painter rays.
peer_args_field=(pieces=2000 warmup=500 frames=2000)
peer_args_farm=(pieces=215 fences=198 walkers=4 rays=5 warmup=500 frames=3000)

run_peer() {  # FPS ARGS... -> microseconds a frame
    local fps="$1"
    shift
    local out
    out="$($pin "$peer" --path "$here/project" --fixed-fps "$fps" -- "$@" 2>/dev/null | grep '^peer ')"
    sed -n 's/.*frame_us=\([0-9.]*\).*/\1/p' <<<"$out"
}

run_ours() {  # EXE FILTER -> microseconds a frame
    $pin "$1" --benchmark_filter="$2" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
print("%.2f" % (b["real_time"] * scale))'
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

declare -A times
for ((r = 1; r <= rounds; ++r)); do
    times[field_peer]+="$(run_peer 50 "${peer_args_field[@]}") "
    times[field_ours]+="$(run_ours "$ours_field" '^BM_FieldFrame$') "
    times[farm_peer]+="$(run_peer 60 "${peer_args_farm[@]}") "
    times[farm_ours]+="$(run_ours "$ours_farm" 'BM_FarmToolLevelFrame/offscreen:0/level:2/steering:0$') "
    echo "round $r/$rounds done" >&2
done

printf '%-6s %14s %14s %8s\n' case "peer us/frame" "ours us/frame" ratio
for c in field farm; do
    p="$(median <<<"${times[${c}_peer]}")"
    o="$(median <<<"${times[${c}_ours]}")"
    printf '%-6s %14s %14s %8s\n' "$c" "$p" "$o" "$(awk -v p="$p" -v o="$o" 'BEGIN {printf "%.2f", p / o}')"
    echo "  $c rounds: peer ${times[${c}_peer]}/ ours ${times[${c}_ours]}" >&2
done
