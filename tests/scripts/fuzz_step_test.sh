#!/usr/bin/env bash
# scripts/fuzz-run on planted fuzz builds: targets that pass pass, and run side by side; a target
# that crashes, hangs past FUZZ_TIMEOUT or runs into undefined behaviour fails the step, which
# prints that target's log and names its input, kept in the crash folder. The planted targets are
# built with the fuzz build's own flags (cmake/FuzzFlags.cmake), so that a fuzz build whose
# undefined behaviour went on fails here. Needs clang (as the fuzz build does).
set -uo pipefail
repo="$1"
command -v clang++ >/dev/null || { echo "no clang++: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# The targets, built as the fuzz build builds its own. fuzz_together_a and _b each wait at their
# start until both have started: they pass only when run side by side.
cat >"$work/together.cpp" <<'EOF'
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = std::getenv("PLANTED_MARKS");
  std::FILE* f = std::fopen((dir + "/" + NAME).c_str(), "w");
  if (f) std::fclose(f);
  // Bounded only so that a step that runs them one after another ends (failed).
  for (int i = 0; i < 1200; ++i) {
    if (std::filesystem::exists(dir + "/a") && std::filesystem::exists(dir + "/b")) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::abort();
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
EOF
cat >"$work/crash.cpp" <<'EOF'
#include <cstdint>
#include <cstdlib>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { std::abort(); }
EOF
# A hang of 10 seconds an input: past the FUZZ_TIMEOUT of the runs below (3), short of the step's
# default (30), so a step that does not pass FUZZ_TIMEOUT on sees it end and passes.
cat >"$work/hang.cpp" <<'EOF'
#include <unistd.h>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) {
  for (int i = 0; i < 100; ++i) usleep(100000);
  return 0;
}
EOF
cat >"$work/ub.cpp" <<'EOF'
#include <climits>
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, std::size_t size) {
  volatile int big = INT_MAX;
  int sum = big + static_cast<int>(size) + 1;
  return sum == 7;
}
EOF
# The fuzz build's own flags, as its CMake file sets them.
cat >"$work/flags.cmake" <<EOF
include("$repo/cmake/FuzzFlags.cmake")
foreach(flag IN LISTS GAME_FUZZ_COMPILE_OPTIONS GAME_FUZZ_LINK_OPTIONS GAME_FUZZ_TARGET_LINK_OPTIONS)
  execute_process(COMMAND "\${CMAKE_COMMAND}" -E echo "\${flag}")
endforeach()
EOF
mapfile -t fuzzflags < <(cmake -P "$work/flags.cmake")
[ ${#fuzzflags[@]} -gt 0 ] || { echo "no flags from cmake/FuzzFlags.cmake"; exit 1; }
flags=(-std=c++20 -g -O1 "${fuzzflags[@]}")
mkdir -p "$work/bin"
pids=()
clang++ "${flags[@]}" -DNAME='"a"' "$work/together.cpp" -o "$work/bin/fuzz_together_a" & pids+=($!)
clang++ "${flags[@]}" -DNAME='"b"' "$work/together.cpp" -o "$work/bin/fuzz_together_b" & pids+=($!)
for t in crash hang ub; do
  clang++ "${flags[@]}" "$work/$t.cpp" -o "$work/bin/fuzz_planted_$t" & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || { echo "a planted target did not build"; exit 1; }; done

# run CASE WANT TARGET...: a fuzz build holding the targets, the step run on it; WANT is pass or
# fail; on a failure the named target's log and input must be printed.
run() {
  local name="$1" want="$2"
  shift 2
  local build="$work/$name" out="$work/$name.out"
  mkdir -p "$build/fuzz" "$work/$name.marks"
  for t in "$@"; do cp "$work/bin/$t" "$build/fuzz/"; done
  local got=pass
  PLANTED_MARKS="$work/$name.marks" JOBS=4 FUZZ_SECONDS=2 FUZZ_TIMEOUT=3 "$repo/scripts/fuzz-run" "$build" \
    >"$out" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "$name: the step should $want, it did $got:"; cat "$out"; fail=1; return
  fi
  [ "$want" = pass ] && return
  local bad="${*: -1}" what="$PLANTED_WHAT"
  if ! grep -q "fuzz: $bad failed; its input is in $build/fuzz-crashes/$bad-" "$out"; then
    echo "$name: the failing target and its input are not named:"; cat "$out"; fail=1
  fi
  if ! grep -q -- "$what" "$out"; then
    echo "$name: the target's log ($what) is not printed:"; cat "$out"; fail=1
  fi
  if ! compgen -G "$build/fuzz-crashes/$bad-*" >/dev/null; then
    echo "$name: the failing input is not kept"; fail=1
  fi
  for t in "$@"; do
    [ "$t" = "$bad" ] && continue
    if grep -q "fuzz: $t failed" "$out"; then echo "$name: $t named failed:"; cat "$out"; fail=1; fi
  done
  [ -d "$build/fuzz-tmp" ] && { echo "$name: the temporary roots were left"; fail=1; }
}

run side-by-side pass fuzz_together_a fuzz_together_b
PLANTED_WHAT="deadly signal" run crash fail fuzz_together_a fuzz_together_b fuzz_planted_crash
PLANTED_WHAT="libFuzzer: timeout" run hang fail fuzz_planted_hang
PLANTED_WHAT="runtime error: signed integer overflow" run ub fail fuzz_planted_ub
exit $fail
