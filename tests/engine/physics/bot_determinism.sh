#!/usr/bin/env bash
# The farm bot plays the same levels twice in a Debug build, with address
# randomisation on and the stack shifted between the runs, and the two traces
# must be the same to the byte. A value the physics reads before anything
# wrote it shows up here: the run then depends on what the memory held, and
# a level ends at another frame.
#
#   tests/engine/physics/bot_determinism.sh [BUILD_DIR] [MODE:LEVEL ...]
#
# BUILD_DIR (default build-debug) is configured as a Debug build when it has
# no cache yet, and farm_bot is built in it; a cache of another build type is
# refused; any Debug build will do, a sanitizer one too (CI plays the levels
# in its address-sanitizer tree). Levels default to a parking level and a
# field-work level. Needs a build of its own, so it is a CI gate, not a ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build-debug}"
shift || true
levels=("$@")
[[ ${#levels[@]} -gt 0 ]] || levels=(2:1 1:2)

if [[ "$(cat /proc/sys/kernel/randomize_va_space 2>/dev/null || echo 0)" == 0 ]]; then
    echo "bot determinism: address randomisation is off on this machine (kernel.randomize_va_space=0);" \
         "the runs share one layout and prove less" >&2
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [[ "$type" != Debug ]]; then
    echo "bot determinism: $build is a '$type' build; give a Debug build folder" >&2
    exit 2
fi
cmake --build "$build" -j "${JOBS:-8}" --target farm_bot >/dev/null
bot="$build/tests/play/bots/farm_bot"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for case in "${levels[@]}"; do
    mode="${case%%:*}"
    level="${case##*:}"
    for run in 1 2; do
        # A different environment size moves the stack; randomisation moves the rest.
        pad="$(printf "%*s" $((run * 4096)) "")"
        (cd "$root" && env LAYOUT_PAD="$pad" "$bot" --mode "$mode" --level "$level" \
            --trace "$work/$case.$run.jsonl" >"$work/$case.$run.log" 2>&1) || {
            echo "bot determinism: mode $mode level $level, run $run failed:" >&2
            tail -5 "$work/$case.$run.log" >&2
            failed=1
        }
    done
    a="$work/$case.1.jsonl"
    b="$work/$case.2.jsonl"
    last_a="$(tail -1 "$a" | sed -n 's/^{"frame":\([-0-9]*\).*/\1/p')"
    last_b="$(tail -1 "$b" | sed -n 's/^{"frame":\([-0-9]*\).*/\1/p')"
    if cmp -s "$a" "$b"; then
        echo "bot determinism: mode $mode level $level: the same trace twice ($(wc -l <"$a") lines, last frame $last_a)"
    else
        echo "bot determinism: mode $mode level $level: the traces differ (last frames $last_a and $last_b)" >&2
        diff "$a" "$b" | head -6 >&2 || true
        failed=1
    fi
done
exit "$failed"
