#!/usr/bin/env bash
# Checks that the game does not depend on where its source tree was: copies
# the tree (as it is in the working folder) to a temporary folder, builds the
# game there with warnings as errors, moves the copy to another path (so no
# path the build saw exists any more), and runs the launch route
# (tests/play/launch.jsonl) three ways:
#   1. from the moved build with --content pointing at the moved content,
#   2. from the moved build with no --content (the content above the executable),
#   3. from an installed copy (cmake --install) run from /, with no --content.
#
#   tools/check-moved-tree.sh [JOBS]     (default 8)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${1:-8}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

first="$work/first/glebarrow"
moved="$work/moved/glebarrow"
prefix="$work/installed"
mkdir -p "$first" "$work/moved"

echo "check-moved-tree: copying $root to $first"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - 2>/dev/null) |
  tar -xf - -C "$first"

echo "check-moved-tree: building there"
cmake -S "$first" -B "$first/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLB_WERROR=ON \
  -DGLB_TESTS=OFF -DGLB_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix" > "$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$first/build" -j "$jobs" --target glebarrow > "$work/build.log" ||
  { tail -50 "$work/build.log"; exit 1; }
cmake --install "$first/build" > /dev/null

mv "$first" "$moved"
rmdir "$work/first"
cp "$moved/tests/play/launch.jsonl" "$work/launch.jsonl"
echo "check-moved-tree: moved to $moved"

launch() {
  local label="$1"
  shift
  local out="$work/run.log"
  if ! (cd / && "$@" --headless --profile :memory: --frames 36000 --script "$work/launch.jsonl") > "$out" 2>&1; then
    echo "check-moved-tree: the launch route failed ($label):"
    tail -20 "$out"
    exit 1
  fi
  echo "check-moved-tree: the launch route runs ($label)"
}

launch "moved build, --content" "$moved/build/app/glebarrow" --content "$moved/content"
launch "moved build, content found above the executable" "$moved/build/app/glebarrow"
rm -rf "$moved"
launch "installed, content in share/glebarrow" "$prefix/bin/glebarrow"
echo "check-moved-tree: ok"
