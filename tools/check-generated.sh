#!/usr/bin/env bash
# Checks that every generated content file is what its generator makes today:
# runs each generator of tools/ into a temporary content folder and fails on
# any file that differs from the checked-in one, is missing from the tree, or
# is listed in content/generated.json (the list of generated files and their
# generators, which the loaders never read) without being made any more.
#
#   tools/check-generated.sh            check (make test runs it)
#   tools/check-generated.sh --update   run the generators into content/ and
#                                       rewrite content/generated.json
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Each generator and the folder it takes: the content folder, or for the
# sounds their own folder under it.
generators=(
  "tools/gen-farm.py ."
  "tools/gen-flight.py ."
  "tools/gen-hud.py ."
  "tools/gen-liveries.py ."
  "tools/gen-race.py ."
  "tools/gen-second.py ."
  "tools/gen-sounds.py sounds"
  "tools/gen-wheel.py ."
)

update=0
case "${1:-}" in
  --update) update=1 ;;
  "") ;;
  *) echo "usage: tools/check-generated.sh [--update]" >&2; exit 2 ;;
esac

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Runs every generator into its own empty content folder, $tmp/<n>/content,
# and writes the list of what each made to $tmp/generated.json.
make_all() {
  local i=0 entry gen sub out
  : > "$tmp/lists"
  for entry in "${generators[@]}"; do
    gen="${entry%% *}"
    sub="${entry#* }"
    out="$tmp/$i/content"
    mkdir -p "$out/scenes" "$out/prefabs" "$out/textures" "$out/sounds"
    if ! python3 "$gen" "$out/$sub" > "$tmp/$i.log" 2>&1; then
      echo "check-generated: $gen failed:" >&2
      cat "$tmp/$i.log" >&2
      exit 1
    fi
    (cd "$out" && find . -type f | sed 's#^\./##' | LC_ALL=C sort) | sed "s#^#$gen #" >> "$tmp/lists"
    i=$((i + 1))
  done
  python3 - "$tmp/lists" > "$tmp/generated.json" <<'PY'
import json, sys
files = {}
for line in open(sys.argv[1]):
    gen, path = line.rstrip("\n").split(" ", 1)
    files.setdefault(gen, []).append(path)
print(json.dumps({
    "generated": "These content files are written by the tools named here: change the tool, not the file, "
                 "then run tools/check-generated.sh --update. make test fails when they differ.",
    "files": files,
}, indent=1))
PY
}

make_all

if [ "$update" = 1 ]; then
  i=0
  for entry in "${generators[@]}"; do
    cp -r "$tmp/$i/content/." content/
    i=$((i + 1))
  done
  cp "$tmp/generated.json" content/generated.json
  echo "check-generated: content/ and content/generated.json updated"
  exit 0
fi

status=0
i=0
for entry in "${generators[@]}"; do
  gen="${entry%% *}"
  while IFS= read -r f; do
    if [ ! -f "content/$f" ]; then
      echo "check-generated: $gen makes content/$f, which is not in the tree"
      status=1
    elif ! cmp -s "$tmp/$i/content/$f" "content/$f"; then
      echo "check-generated: content/$f differs from what $gen makes"
      status=1
    fi
  done < <(cd "$tmp/$i/content" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
  i=$((i + 1))
done
if ! cmp -s "$tmp/generated.json" content/generated.json; then
  echo "check-generated: content/generated.json is not the list of what the generators make:"
  diff -u content/generated.json "$tmp/generated.json" | sed -n '3,40p' || true
  status=1
fi
if [ "$status" = 0 ]; then
  echo "check-generated: every generated file matches its generator ($(wc -l < "$tmp/lists") files)"
else
  echo "check-generated: fix the generator or run tools/check-generated.sh --update and commit the result"
fi
exit "$status"
