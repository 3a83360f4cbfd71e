#!/usr/bin/env bash
# Gate: the profile against a hostile disk, with the real game. A good profile
# and its backup are made by playing; then each case runs the game on them and
# checks the exit status, the message, and that the good file and the backup
# kept their bytes (sha256):
#   exclusive  another process holds the file exclusively  -> status 3, untouched
#   write      another process holds a write transaction   -> status 3, untouched
#   full       the disk is full (a 1 MiB tmpfs, filled)     -> status 3, untouched
#   zero       the profile is a zero-byte file              -> status 0, backup restored, backup untouched
#   foreign    the profile is another program's database    -> status 3, both untouched
# Then the kill rounds: the profile writer killed (SIGKILL) at random moments.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ROOT="$(ci_root)"
cd "$ROOT"
BUILD="${BUILD:-build}"
GAME="$BUILD/app/glebarrow"
LOCKER="$BUILD/tests/engine/profile/profile_test_locker"
KILL_REPEAT="${KILL_REPEAT:-5}"
cmake --build "$BUILD" -j "$CI_JOBS" --target glebarrow profile_test_locker test_profile >/dev/null

WORK="$(mktemp -d /tmp/glb-ci-profile-XXXXXX)"
MNT="$WORK/disk"
cleanup() {
  mountpoint -q "$MNT" 2>/dev/null && umount "$MNT" || true
  rm -rf "$WORK"
}
trap cleanup EXIT
start=$(ci_now)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# A script that writes one key: the run's progress.
printf '%s\n' '{"at": 2, "profile": {"cash": 555}}' '{"after": 3}' >"$WORK/write.jsonl"
printf '%s\n' '{"at": 2, "expect": {"profile": {"cash": 100}}}' >"$WORK/expect100.jsonl"

# Plays a short run: game PROFILE SCRIPT -> sets $rc and $out.
game() {
  set +e
  out=$("$GAME" --headless --render none --frames 10 --profile "$1" --script "$2" 2>&1)
  rc=$?
  set -e
}
digest() { sha256sum "$1" 2>/dev/null | cut -c1-16 || echo missing; }

# The good profile (cash = 100) and its backup, as two launches leave them.
make_good() {
  rm -rf "$1"
  mkdir -p "$1"
  printf '%s\n' '{"at": 1, "profile": {"cash": 100}}' '{"after": 2}' >"$WORK/make.jsonl"
  game "$1/p.db" "$WORK/make.jsonl"
  game "$1/p.db" "$WORK/expect100.jsonl"
  [ "$rc" -eq 0 ] && [ -f "$1/p.db.backup" ] || { echo "could not make the good profile: $out"; exit 1; }
}

fails=0
passed=0
check() {  # name expected_status message_fragment main_before main_after backup_before backup_after
  local name=$1 want=$2 msg=$3
  local ok=1
  [ "$rc" -eq "$want" ] || ok=0
  grep -q -- "$msg" <<<"$out" || ok=0
  [ "$4" = "$5" ] || ok=0
  [ "$6" = "$7" ] || ok=0
  if [ "$ok" -eq 1 ]; then
    passed=$((passed + 1))
    ci_say "profile: $name: ok (status $rc, \"$msg\", file $5, backup $7)"
  else
    fails=$((fails + 1))
    ci_say "profile: $name: FAILED (status $rc, want $want; file $4 -> $5; backup $6 -> $7)"
    echo "$out" | tail -15
  fi
}

# exclusive and write locks held by a second process
for mode in exclusive write; do
  d="$WORK/$mode"
  make_good "$d"
  exec 3> >("$LOCKER" "$d/p.db" "$mode" >"$WORK/locker.out" 2>&1)
  locker=$!
  for _ in $(seq 100); do grep -q locked "$WORK/locker.out" 2>/dev/null && break; sleep 0.05; done
  m0=$(digest "$d/p.db"); b0=$(digest "$d/p.db.backup")
  game "$d/p.db" "$WORK/write.jsonl"
  m1=$(digest "$d/p.db"); b1=$(digest "$d/p.db.backup")
  exec 3>&-
  wait "$locker" 2>/dev/null || true
  if [ "$mode" = exclusive ]; then msg="in use by another program"; else msg="could not save"; fi
  check "$mode lock" 3 "$msg" "$m0" "$m1" "$b0" "$b1"
  [ -z "$(ls "$d" | grep damaged || true)" ] || { fails=$((fails + 1)); ci_say "profile: $mode: a file was moved aside"; }
done

# a full disk
mkdir -p "$MNT"
if mount -t tmpfs -o size=1m tmpfs "$MNT" 2>/dev/null; then
  make_good "$WORK/good"
  cp "$WORK/good/p.db" "$WORK/good/p.db.backup" "$MNT/"
  dd if=/dev/zero of="$MNT/filler" bs=4k 2>/dev/null || true
  m0=$(digest "$MNT/p.db"); b0=$(digest "$MNT/p.db.backup")
  game "$MNT/p.db" "$WORK/write.jsonl"
  m1=$(digest "$MNT/p.db"); b1=$(digest "$MNT/p.db.backup")
  check "full disk (tmpfs)" 3 "nothing will be saved" "$m0" "$m1" "$b0" "$b1"
  umount "$MNT"
else
  ci_say "profile: full disk: cannot mount a tmpfs here; the injected I/O error of test_profile stands in"
  "$BUILD/tests/engine/profile/test_profile" --gtest_filter='ProfileHazard.AFullDisk*' | tail -1
fi

# a zero-byte profile beside a good backup
d="$WORK/zero"
make_good "$d"
: >"$d/p.db"
rm -f "$d/p.db-wal" "$d/p.db-shm"
b0=$(digest "$d/p.db.backup")
game "$d/p.db" "$WORK/expect100.jsonl"
b1=$(digest "$d/p.db.backup")
check "zero-byte file" 0 "restored" same same "$b0" "$b1"

# another program's database where the profile should be
d="$WORK/foreign"
make_good "$d"
rm -f "$d/p.db" "$d/p.db-wal" "$d/p.db-shm"
"$LOCKER" "$d/p.db" foreign
m0=$(digest "$d/p.db"); b0=$(digest "$d/p.db.backup")
game "$d/p.db" "$WORK/write.jsonl"
m1=$(digest "$d/p.db"); b1=$(digest "$d/p.db.backup")
check "foreign database" 3 "not a Glebarrow profile" "$m0" "$m1" "$b0" "$b1"

# kill rounds: the writer killed at random moments, 10 rounds a repeat
ci_say "profile: $BUILD/tests/engine/profile/test_profile --gtest_filter=ProfileDurability.* --gtest_repeat=$KILL_REPEAT"
if "$BUILD/tests/engine/profile/test_profile" --gtest_filter='ProfileDurability.*' --gtest_repeat="$KILL_REPEAT" \
  >"$WORK/kill.log" 2>&1; then
  ci_say "profile: kill rounds: $((KILL_REPEAT * 10)) kills, no committed frame lost, no file torn"
else
  fails=$((fails + 1))
  tail -30 "$WORK/kill.log"
fi

status=0
[ "$fails" -eq 0 ] || status=1
ci_say "gate: profile $passed cases passed, $fails failed, $((KILL_REPEAT * 10)) kill rounds, $(ci_since "$start") s; status $status"
exit "$status"
