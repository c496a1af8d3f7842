#!/usr/bin/env bash
# scripts/run-whole on planted test builds: programs whose tests stand alone pass, each test run
# once in order and once per seed, sharded or not; a test that leaks state into the next one, or
# leans on running after another, fails the step, which names the program, the shard and the run.
set -uo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Every planted test notes its name in $PLANTED_MARKS/ran, so that the runs can be counted.
cat >"$work/common.h" <<'EOF'
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
inline void NoteRun() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string ran = std::string(std::getenv("PLANTED_MARKS")) + "/ran";
  if (std::FILE* f = std::fopen(ran.c_str(), "a")) {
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
# The first test leaves the global set; the one after it expects it clear.
cat >"$work/leak.cpp" <<'EOF'
#include "common.h"
static int g_mode = 0;
TEST(Leak, SetsTheModeAndLeavesIt) { NoteRun(); g_mode = 1; }
TEST(Leak, ExpectsTheModeClear) { NoteRun(); EXPECT_EQ(g_mode, 0); }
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
# In two shards: tests 0 and 2 share the first, where 0 leaks into 2; test 1 runs in the other.
cat >"$work/sharded_leak.cpp" <<'EOF'
#include "common.h"
static int g_mode = 0;
TEST(ShardedLeak, SetsTheModeAndLeavesIt) { NoteRun(); g_mode = 1; }
TEST(ShardedLeak, InTheOtherShard) { NoteRun(); EXPECT_EQ(g_mode, 0); }
TEST(ShardedLeak, ExpectsTheModeClear) { NoteRun(); EXPECT_EQ(g_mode, 0); }
EOF
mkdir -p "$work/bin"
pids=()
for t in clean leak order sharded_leak; do
  g++ -std=c++20 -I"$work" "$work/$t.cpp" -o "$work/bin/${t}_tests" -lgtest_main -lgtest -pthread & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || { echo "a planted test program did not build"; exit 1; }; done

# run CASE WANT PROGRAM[:SHARDS]...: a build holding the programs (with the number of shards to
# run each as), the step run on it; WANT is pass or fail. Leaves the output in $work/CASE.out and
# the tests' names, one line per run of a test, in $work/CASE.marks/ran.
run() {
  local name="$1" want="$2"
  shift 2
  local build="$work/$name" out="$work/$name.out" p
  mkdir -p "$work/$name.marks"
  for p in "$@"; do
    mkdir -p "$build/tests/${p%%:*}"
    cp "$work/bin/${p%%:*}_tests" "$build/tests/${p%%:*}/"
    [ "${p#*:}" != "$p" ] && echo "${p#*:}" >"$build/tests/${p%%:*}/${p%%:*}_tests.whole-shards"
  done
  local got=pass
  PLANTED_MARKS="$work/$name.marks" JOBS=4 RUN_WHOLE_SEEDS="1 11 29" "$repo/scripts/run-whole" "$build" \
    >"$out" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "$name: the step should $want, it did $got:"; cat "$out"; fail=1
  fi
}

# expect CASE TEXT: the step's output holds the line.
expect() {
  grep -qF -- "$2" "$work/$1.out" || { echo "$1: no line '$2' in:"; cat "$work/$1.out"; fail=1; }
}

# Each test of the clean program runs four times (in order, then each seed), as one program or as
# three shards.
for shards in 1 3; do
  run "clean-$shards" pass "clean:$shards"
  counts=$(sort "$work/clean-$shards.marks/ran" | uniq -c | awk '{print $1}' | sort -u)
  lines=$(sort -u "$work/clean-$shards.marks/ran" | wc -l)
  if [ "$counts" != 4 ] || [ "$lines" != 7 ]; then
    echo "clean-$shards: every test should run 4 times, the runs were:"
    sort "$work/clean-$shards.marks/ran" | uniq -c
    fail=1
  fi
done
expect clean-3 "run-whole: clean_tests.shard-2-of-3 (29) passed"

run leak fail clean leak
expect leak "run-whole: leak_tests (order) FAILED"
expect leak "[  FAILED  ] Leak.ExpectsTheModeClear"

# Some seed puts the test that needs the first one before it.
run order fail clean order
grep -qE "run-whole: order_tests \((1|11|29)\) FAILED" "$work/order.out" \
  || { echo "order: no shuffled run failed:"; cat "$work/order.out"; fail=1; }
expect order "run-whole: order_tests (order) passed"

run sharded-leak fail clean "sharded_leak:2"
expect sharded-leak "run-whole: sharded_leak_tests.shard-0-of-2 (order) FAILED"
expect sharded-leak "run-whole: sharded_leak_tests.shard-1-of-2 (order) passed"
exit $fail
