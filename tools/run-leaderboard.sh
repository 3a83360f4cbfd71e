#!/usr/bin/env bash
# Starts glebarrow-leaderboard locally for playing and testing the game's
# leaderboard panel, and writes a game settings file that points at it.
#
#   tools/run-leaderboard.sh [service options...]     e.g. --redis 127.0.0.1:6379
#
# The write code is generated once and kept in $LB_DIR/write-code (mode 600),
# so the board and the settings survive restarts. Environment: BUILD (build
# folder, default build), LB_DIR (default $BUILD/leaderboard), LB_PORT (default
# 8787), SHOW_CODE=1 also prints the private write address.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
dir="${LB_DIR:-$build/leaderboard}"
port="${LB_PORT:-8787}"
board="glebarrow"
exe="$build/services/leaderboard/glebarrow-leaderboard"

if [ ! -x "$exe" ]; then
  if [ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ]; then
    cmake --build "$build" --target glebarrow-leaderboard
  else
    echo "run-leaderboard: no build in $build; run 'make build' first" >&2
    exit 1
  fi
fi

umask 077
mkdir -p "$dir"
if [ ! -s "$dir/write-code" ]; then
  # 24 characters of A-Z a-z 0-9 - _ from 144 random bits.
  head -c 18 /dev/urandom | base64 | tr '+/' '-_' > "$dir/write-code"
  echo "run-leaderboard: generated a new write code in $dir/write-code"
fi
code="$(cat "$dir/write-code")"

write="http://127.0.0.1:$port/$code"
read="http://127.0.0.1:$port/$board"
settings="$dir/settings.json"
# The game's deployment settings with the leaderboard section pointing here.
python3 - "$root/content/settings.json" "$settings" "$read" "$write" <<'PY'
import json, sys
src, dst, read, write = sys.argv[1:5]
with open(src) as f:
    s = json.load(f)
s["leaderboard"] = {"read": read, "write": write}
with open(dst, "w") as f:
    json.dump(s, f, indent=2)
    f.write("\n")
PY

cat <<MSG
run-leaderboard: board "$board" on http://127.0.0.1:$port
  public read:    $read/pipe   (and $read/json)
  game settings:  $settings   (leaderboard.read and leaderboard.write)
  play with it:   $build/app/glebarrow --settings $settings
MSG
if [ "${SHOW_CODE:-0}" = "1" ]; then
  echo "  write address:  $write"
else
  echo "  write address:  http://127.0.0.1:$port/<code in $dir/write-code>   (SHOW_CODE=1 prints it)"
fi
echo "run-leaderboard: Ctrl-C stops it"

db=()
case " $* " in *" --redis "*|*" --redis="*|*" --db "*|*" --db="*) ;; *) db=(--db "$dir/board.sqlite") ;; esac
exec "$exe" --host 127.0.0.1 --port "$port" --board "$board" --write-code-file "$dir/write-code" "${db[@]}" "$@"
