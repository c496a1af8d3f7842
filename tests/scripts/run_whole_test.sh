#!/usr/bin/env bash
# scripts/run-whole on planted test builds. Every program, sharded or not, runs whole in one
# process in order (each test right after the one before it in the list) and shuffled with each
# seed among all its tests: in a build given without shards, else in its own. Programs whose tests
# stand alone pass; a test that leaks state into the very next one, or into one that comes before
# it in the list, or leans on running after another, fails the step, sharded or not, in one build
# or beside another; the step names the build, the program, the shard and the run.
set -uo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Every planted test notes its name in a file of its process, named for its program (the
# folder it runs in), its shard ("whole" for none), its run ("order" or the seed) and the
# process, so that each process's tests and their order can be read back.
cat >"$work/common.h" <<'EOF'
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
inline void NoteRun() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const char* shard = std::getenv("GTEST_SHARD_INDEX");
  const std::string run = GTEST_FLAG_GET(shuffle) ? std::to_string(GTEST_FLAG_GET(random_seed)) : "order";
  const std::string marks = std::string(std::getenv("PLANTED_MARKS")) + "/" +
                            std::filesystem::current_path().filename().string() + "." +
                            (shard ? std::string("shard") + shard : std::string("whole")) + "." + run + "." +
                            std::to_string(getpid());
  if (std::FILE* f = std::fopen(marks.c_str(), "a")) {
    std::fprintf(f, "%s.%s\n", info->test_suite_name(), info->name());
    std::fclose(f);
  }
}
EOF
# Seven tests that stand alone.
cat >"$work/clean.cpp" <<'EOF'
#include "common.h"
class Clean : public testing::TestWithParam<int> {};
TEST_P(Clean, StandsAlone) { NoteRun(); }
INSTANTIATE_TEST_SUITE_P(Cases, Clean, testing::Range(0, 7));
EOF
# The first test leaves the global set; the very next one expects it clear. As two shards, the
# two are in different ones.
cat >"$work/leak.cpp" <<'EOF'
#include "common.h"
static int g_mode = 0;
TEST(Leak, SetsTheModeAndLeavesIt) { NoteRun(); g_mode = 1; }
TEST(Leak, ExpectsTheModeClear) { NoteRun(); EXPECT_EQ(g_mode, 0); }
TEST(Leak, C) { NoteRun(); }
TEST(Leak, D) { NoteRun(); }
EOF
# The last test passes only after the first has run.
cat >"$work/order.cpp" <<'EOF'
#include "common.h"
static bool g_ready = false;
TEST(Order, MakesReady) { NoteRun(); g_ready = true; }
TEST(Order, B) { NoteRun(); }
TEST(Order, C) { NoteRun(); }
TEST(Order, D) { NoteRun(); }
TEST(Order, NeedsReady) { NoteRun(); EXPECT_TRUE(g_ready); }
EOF
# The fourth test leaves the global set for the first, which comes before it in the list: only a
# shuffle puts the two in that order, and as two shards they are in different ones.
cat >"$work/late_leak.cpp" <<'EOF'
#include "common.h"
static int g_mode = 0;
TEST(LateLeak, ExpectsTheModeClear) { NoteRun(); EXPECT_EQ(g_mode, 0); }
TEST(LateLeak, B) { NoteRun(); }
TEST(LateLeak, C) { NoteRun(); }
TEST(LateLeak, SetsTheModeAndLeavesIt) { NoteRun(); g_mode = 1; }
EOF
mkdir -p "$work/bin"
pids=()
for t in clean leak order late_leak; do
  g++ -std=c++20 -I"$work" "$work/$t.cpp" -o "$work/bin/${t}_tests" -lgtest_main -lgtest -pthread & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || { echo "a planted test program did not build"; exit 1; }; done

# run CASE WANT BUILD=PROGRAM[:SHARDS],...  ...: builds holding the programs (with the number of
# shards each has there), the step run on them in the order given; WANT is pass or fail. Leaves
# the output in $work/CASE.out and the tests' marks in $work/CASE.marks.
run() {
  local name="$1" want="$2"
  shift 2
  local out="$work/$name.out" arg build p builds=()
  mkdir -p "$work/$name.marks"
  for arg in "$@"; do
    build="$work/$name/${arg%%=*}"
    builds+=("$build")
    IFS=, read -ra progs <<<"${arg#*=}"
    for p in "${progs[@]}"; do
      mkdir -p "$build/tests/${p%%:*}"
      cp "$work/bin/${p%%:*}_tests" "$build/tests/${p%%:*}/"
      [ "${p#*:}" != "$p" ] && echo "${p#*:}" >"$build/tests/${p%%:*}/${p%%:*}_tests.whole-shards"
    done
  done
  local got=pass
  PLANTED_MARKS="$work/$name.marks" JOBS=4 RUN_WHOLE_SEEDS="1 11 29" "$repo/scripts/run-whole" "${builds[@]}" \
    >"$out" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "$name: the step should $want, it did $got:"; cat "$out"; fail=1
  fi
}

# expect CASE TEXT / refuse CASE TEXT: the step's output holds the line, or does not.
expect() {
  grep -qF -- "$2" "$work/$1.out" || { echo "$1: no line '$2' in:"; cat "$work/$1.out"; fail=1; }
}
refuse() {
  ! grep -qF -- "$2" "$work/$1.out" || { echo "$1: a line '$2' in:"; cat "$work/$1.out"; fail=1; }
}

# whole CASE PROGRAM: some process ran all the program's tests in the order of its list, and for
# each seed some process ran all of them shuffled.
whole() {
  local name="$1" program="$2" list f how ok
  list=$("$work/bin/${program}_tests" --gtest_list_tests | awk '/^[^ ]/ {s = $1} /^  / {print s $1}')
  for how in order 1 11 29; do
    ok=0
    for f in "$work/$name.marks/$program.whole.$how".*; do
      [ -f "$f" ] || continue
      if [ "$how" = order ]; then
        [ "$(cat "$f")" = "$list" ] && ok=1
      else
        [ "$(sort "$f")" = "$(sort <<<"$list")" ] && ok=1
      fi
    done
    if [ $ok -eq 0 ]; then
      echo "$name: no process ran all of $program's tests ($how); the processes ran:"
      head -n 50 "$work/$name.marks"/* 2>/dev/null
      fail=1
    fi
  done
}

# The clean program passes as one program, as three shards, and as three shards beside a build
# where it has none, which is then the one build that runs it whole.
run clean pass "b=clean"
whole clean clean
run clean-sharded pass "b=clean:3"
whole clean-sharded clean
expect clean-sharded "run-whole: b/clean_tests.shard-2-of-3 (29) passed"
expect clean-sharded "run-whole: b/clean_tests (29) passed"
run clean-beside pass "sanitized=clean:3" "release=clean"
whole clean-beside clean
expect clean-beside "run-whole: sanitized/clean_tests.shard-0-of-3 (order) passed"
expect clean-beside "run-whole: release/clean_tests (order) passed"
refuse clean-beside "run-whole: sanitized/clean_tests (order)"

# A leak into the very next test, as one program, as two shards (the two tests in different
# ones), and as two shards beside a build without them.
run leak fail "b=clean,leak"
expect leak "run-whole: b/leak_tests (order) FAILED"
expect leak "[  FAILED  ] Leak.ExpectsTheModeClear"
run leak-sharded fail "b=clean,leak:2"
expect leak-sharded "run-whole: b/leak_tests (order) FAILED"
expect leak-sharded "run-whole: b/leak_tests.shard-0-of-2 (order) passed"
expect leak-sharded "run-whole: b/leak_tests.shard-1-of-2 (order) passed"
run leak-beside fail "sanitized=clean:3,leak:2" "release=clean,leak"
expect leak-beside "run-whole: release/leak_tests (order) FAILED"
expect leak-beside "run-whole: sanitized/leak_tests.shard-1-of-2 (order) passed"

# Some seed puts the test that needs the first one before it.
run order fail "b=clean,order"
grep -qE "run-whole: b/order_tests \((1|11|29)\) FAILED" "$work/order.out" \
  || { echo "order: no shuffled run failed:"; cat "$work/order.out"; fail=1; }
expect order "run-whole: b/order_tests (order) passed"

# A leak into a test before it in the list, in another shard: some seed of the whole program
# puts the two in that order.
run late-leak fail "b=clean,late_leak:2"
grep -qE "run-whole: b/late_leak_tests \((1|11|29)\) FAILED" "$work/late-leak.out" \
  || { echo "late-leak: no shuffled run of the whole program failed:"; cat "$work/late-leak.out"; fail=1; }
expect late-leak "run-whole: b/late_leak_tests (order) passed"
for how in order 1 11 29; do
  for k in 0 1; do expect late-leak "run-whole: b/late_leak_tests.shard-$k-of-2 ($how) passed"; done
done
exit $fail
