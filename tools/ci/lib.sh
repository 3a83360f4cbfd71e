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

# The sanitizer tree (tools/ci/sanitize.sh configures it, fuzz.sh and
# determinism.sh reuse it): clang, address + undefined-behaviour sanitizers,
# the libFuzzer targets, and a Debug build (-O0 -g), which compiles in less
# than half the time of an optimised one and is the Debug build the bot
# determinism check needs.
CI_BUILD_ASAN="${BUILD_ASAN:-build-asan}"
ci_configure_asan() {
  cmake -S . -B "$CI_BUILD_ASAN" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DGLB_SANITIZE=ON -DGLB_FUZZ=ON -DGLB_BENCH=OFF >/dev/null
}

# How the sanitizer tree's programs run: any report stops them.
ci_asan_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$(ci_root)/tools/ci/lsan.supp:print_suppressions=0"
  # Mesa unloads its software driver when the display closes; what the driver
  # still holds then shows as leaks from an unknown module. Loaded up front it
  # stays (its allocations stay reachable and named).
  local driver
  for driver in /usr/lib/*/dri/swrast_dri.so; do
    [ -f "$driver" ] && export LD_PRELOAD="$driver" && ci_say "LD_PRELOAD=$driver"
    break
  done
}
