# Shared by the CI gates: timing, a summary line per gate, and the clang check.
# Each gate prints what it runs and its figures; the summary lines ("gate: ...")
# are what docs/reliability.md quotes.

ci_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

# Parallel jobs: the CI machine has two cores.
CI_JOBS="${CI_JOBS:-2}"

ci_now() { date +%s.%N; }
ci_since() { awk -v a="$1" -v b="$(ci_now)" 'BEGIN { printf "%.1f", b - a }'; }

ci_say() { echo "[$(date -u +%H:%M:%S)] $*"; }

# The sanitizer and fuzzer builds need clang and its runtime.
ci_need_clang() {
  if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    ci_say "installing clang and its sanitizer/fuzzer runtime"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev </dev/null
  fi
}
