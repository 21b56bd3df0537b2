#!/usr/bin/env bash
# The one command that builds everything and runs every test, on a fresh Debian
# 12 machine as well as on a developer's:
#
#   tools/setup.sh, then four stages, in parallel where they do not share a
#   build folder:
#   native-debug    Debug build with AddressSanitizer + UBSan, all unit tests
#   native-release  Release build with the benchmarks, all unit tests, then a
#                   short smoke run of every benchmark (once the others are done,
#                   so its figures are not taken on a loaded machine)
#   windows         mingw-w64 build, all its tests under Wine, with a virtual
#                   display of its own and a persistent, warmed-up wineserver
#   fuzz            clang libFuzzer build; every fuzzer runs ORRA_FUZZ_SECONDS
#                   (default 30) from a copy of its seed corpus, several at once
#
# Build folders: <repo>/build/{native-debug,native-release,windows,fuzz}
# (ORRA_BUILD_ROOT moves them); logs in <build root>/logs. Exit status 0 only
# when every stage passed. One summary line per stage, with its duration.
set -uo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${ORRA_BUILD_ROOT:-$REPO/build}
export ORRA_BUILD_ROOT=$BUILD_ROOT
LOGS=$BUILD_ROOT/logs
JOBS=$(nproc)
FUZZ_SECONDS=${ORRA_FUZZ_SECONDS:-30}
STARTED=$(date +%s)

say() { echo "test-all: $*"; }
elapsed() { local s=$(( $(date +%s) - $1 )); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

if [ "${1:-}" != --stage ]; then
  say "setup"
  if ! "$REPO/tools/setup.sh"; then
    say "setup failed"
    exit 1
  fi
  rm -rf "$LOGS"
fi
mkdir -p "$LOGS"

# configure <build dir> <cmake args ...>: a folder made by another generator is
# made anew, since CMake refuses to switch generators in place.
configure() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S "$REPO" -B "$dir" -G Ninja "$@"
}

# since <start>: seconds from then to now.
since() { echo $(( $(date +%s) - $1 )); }

# Tests that skip because of where they run (tests/TestEnvironment.h) fail
# instead when this script runs them: a run that did not test something must not
# pass as if it had.
export ORRA_STRICT_TESTS=1

# run_ctest <build dir> <log> [ctest args ...]: CTest's output also goes to the log.
# A test CTest did not run to its end (skipped, disabled, not built) fails the
# run like a failed one; skipped_tests names them.
run_ctest() {
  local dir=$1 log=$2 rc skipped
  shift 2
  ctest --test-dir "$dir" -j"$JOBS" --timeout 300 --output-on-failure --no-tests=error "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  skipped=$(skipped_tests "$log")
  if [ -n "$skipped" ]; then
    echo "tests that did not run: $skipped"
    return 1
  fi
  return "$rc"
}

# skipped_tests <ctest log>: the names under CTest's "did not run" list.
skipped_tests() {
  sed -n '/^The following tests did not run:/,/^$/p' "$1" |
    sed -nE 's/^[[:space:]]+[0-9]+ - (.+) \(([A-Za-z ]+)\)$/\1 (\2)/p' | tr '\n' ',' | sed 's/,$//; s/,/, /g'
}

# test_failure <ctest log> <detail>: the stage's failure detail, naming the tests
# that did not run when there were any.
test_failure() {
  local skipped
  skipped=$(skipped_tests "$1")
  echo "$2${skipped:+; did not run: $skipped}"
}

# Each stage runs as a process of its own (this script with --stage <name>),
# with its output in $LOGS/<stage>.log, and leaves $LOGS/<stage>.result:
# "<status> <seconds> <detail>".
finish() {
  local stage=$1 status=$2 start=$3
  shift 3
  echo "$status $(( $(date +%s) - start )) $*" >"$LOGS/$stage.result"
}

stage_native_debug() {
  local start built tested dir=$BUILD_ROOT/native-debug
  start=$(date +%s)
  configure "$dir" -DCMAKE_BUILD_TYPE=Debug -DORRA_SANITIZE=ON &&
    cmake --build "$dir" -j"$JOBS" ||
    { finish native-debug FAILED "$start" "build failed"; return; }
  built=$(since "$start")
  tested=$(date +%s)
  # Leaks count as failures; UBSan findings already stop the test
  # (-fno-sanitize-recover), the stack trace says where.
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest "$dir" "$LOGS/native-debug-ctest.log" ||
    { finish native-debug FAILED "$start" "$(test_failure "$LOGS/native-debug-ctest.log" "tests failed")"; return; }
  finish native-debug PASSED "$start" "ASan+UBSan; build ${built}s, tests $(since "$tested")s"
}

stage_native_release() {
  local start built tested dir=$BUILD_ROOT/native-release bench=OFF
  start=$(date +%s)
  if [ -f "$REPO/bench/CMakeLists.txt" ]; then
    bench=ON
  else
    echo "no bench/CMakeLists.txt yet: building without benchmarks"
  fi
  configure "$dir" -DCMAKE_BUILD_TYPE=Release -DORRA_BUILD_BENCH=$bench &&
    cmake --build "$dir" -j"$JOBS" ||
    { finish native-release FAILED "$start" "build failed"; return; }
  built=$(since "$start")
  tested=$(date +%s)
  run_ctest "$dir" "$LOGS/native-release-ctest.log" ||
    { finish native-release FAILED "$start" "$(test_failure "$LOGS/native-release-ctest.log" "tests failed")"; return; }
  finish native-release PASSED "$start" "build ${built}s, tests $(since "$tested")s"
}

# The smoke run only proves that every benchmark runs to its end; a benchmark
# that crashes or reports an error fails the stage. Google Benchmark ends with
# code 0 after a SkipWithError, so its "ERROR OCCURRED" lines are read too.
bench_smoke() {
  local exe found=0 failed=0 out errors
  for exe in "$BUILD_ROOT"/native-release/bench/bench_*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    found=1
    echo "--- $(basename "$exe")"
    out=$LOGS/$(basename "$exe").out
    # Benchmarks may write scratch files where they run: keep them in the build.
    if ! (cd "$BUILD_ROOT/native-release/bench" && "$exe" --benchmark_min_time=0.05) >"$out" 2>&1; then
      cat "$out"
      echo "$(basename "$exe") FAILED"
      failed=1
      continue
    fi
    cat "$out"
    errors=$(grep -E 'ERROR OCCURRED' "$out" | awk '{print $1}' | tr '\n' ' ' | sed 's/ $//')
    if [ -n "$errors" ]; then
      echo "$(basename "$exe") reported errors in: $errors"
      echo "$(basename "$exe") FAILED"
      failed=1
    fi
  done
  [ "$found" = 1 ] || echo "no benchmark executables in $BUILD_ROOT/native-release/bench (skipped)"
  return "$failed"
}

XVFB_PID=
start_xvfb() {
  local fdfile=$LOGS/xvfb.display n
  : >"$fdfile"
  # Xvfb picks a free display itself and writes its number to the given fd.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >"$LOGS/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for n in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$fdfile" ] || { echo "Xvfb did not start"; cat "$LOGS/xvfb.log"; return 1; }
  export DISPLAY=:$(head -n 1 "$fdfile")
  echo "Xvfb on $DISPLAY"
}

stop_windows_services() {
  "$REPO/tools/wine-run" --stop "$BUILD_ROOT/windows" 2>/dev/null
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
}

stage_windows() {
  local start built tested dir=$BUILD_ROOT/windows
  start=$(date +%s)
  configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$REPO/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DORRA_WIN_PREFIX="$BUILD_ROOT/win-prefix" &&
    cmake --build "$dir" -j"$JOBS" ||
    { finish windows FAILED "$start" "build failed"; return; }
  built=$(since "$start")
  tested=$(date +%s)
  trap stop_windows_services EXIT
  start_xvfb ||
    { finish windows FAILED "$start" "Xvfb failed"; return; }
  "$REPO/tools/wine-run" --start "$dir" ||
    { finish windows FAILED "$start" "Wine set-up failed"; return; }
  # Now and then, on a loaded machine, a test program under Wine ends at once
  # with exit code 1 and no output at all, before its own main has printed
  # anything; run again it passes. tools/wine-run runs such a program once more,
  # on that signature only, and notes it in the retry list, which the summary
  # names, so that a test which really fails now and then still shows.
  local ctest_log=$LOGS/windows-ctest.log retries
  retries=$("$REPO/tools/wine-run" --retries "$dir")
  rm -f "$retries"
  run_ctest "$dir" "$ctest_log" ||
    { finish windows FAILED "$start" "$(test_failure "$ctest_log" "tests failed under Wine")"; return; }
  local retried=
  [ -f "$retries" ] && retried=$(sort -u "$retries" | tr '\n' ' ' | sed 's/ $//')
  finish windows PASSED "$start" "build ${built}s, Wine and tests $(since "$tested")s${retried:+; ran again after a start-up death: $retried}"
}

# run_fuzzer <exe>: a scratch folder per fuzzer keeps the seeds clean and keeps
# two fuzzers from sharing the scratch files their targets write.
run_fuzzer() {
  local exe=$1 name run seeds
  name=$(basename "$exe")
  run=$BUILD_ROOT/fuzz/run/$name
  seeds=$BUILD_ROOT/fuzz/fuzz/corpus/$name
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/tmp"
  if [ -d "$seeds" ]; then
    cp -R "$seeds/." "$run/corpus/"
  else
    echo "$name: no seed corpus at $seeds, starting empty" >"$run/note"
  fi
  (
    cd "$run" &&
      TMPDIR=$run/tmp ORRA_FILE_ROOT=$run/tmp ORRA_TEST_TMP=$run/tmp \
      "$exe" -max_total_time="$FUZZ_SECONDS" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run/" corpus
  ) >"$run/log" 2>&1
  echo $? >"$run/rc"
}

stage_fuzz() {
  local start built tested dir=$BUILD_ROOT/fuzz
  start=$(date +%s)
  if [ ! -f "$REPO/fuzz/CMakeLists.txt" ]; then
    echo "no fuzz/CMakeLists.txt yet: nothing to fuzz"
    finish fuzz SKIPPED "$start" "no fuzz targets yet"
    return
  fi
  # -O1 -g without NDEBUG: fast enough to fuzz, assertions kept, readable traces.
  CC=clang CXX=clang++ configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
      -DORRA_BUILD_FUZZ=ON -DORRA_BUILD_TESTS=OFF &&
    cmake --build "$dir" -j"$JOBS" ||
    { finish fuzz FAILED "$start" "build failed"; return; }
  built=$(since "$start")
  local exes=() exe
  for exe in "$dir"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] && exes+=("$exe")
  done
  if [ ${#exes[@]} -eq 0 ]; then
    finish fuzz SKIPPED "$start" "no fuzz_* executables built"
    return
  fi
  # Each fuzzer takes one core; half the machine leaves room for the stages
  # that run alongside.
  local parallel=$(( JOBS / 2 > 0 ? JOBS / 2 : 1 )) running=0 failed=()
  for exe in "${exes[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
      wait -n
      running=$((running - 1))
    fi
    run_fuzzer "$exe" &
    running=$((running + 1))
  done
  wait
  for exe in "${exes[@]}"; do
    local name run
    name=$(basename "$exe")
    run=$dir/run/$name
    if [ "$(cat "$run/rc" 2>/dev/null)" = 0 ]; then
      echo "$name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$run/log" | tail -n 1)"
      grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$run/log" | tr '\n' ' '
      echo
    else
      failed+=("$name")
      echo "$name: FAILED; the end of its log ($run/log):"
      tail -n 60 "$run/log"
      ls "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-* 2>/dev/null
    fi
    [ -f "$run/note" ] && cat "$run/note"
  done
  if [ ${#failed[@]} -gt 0 ]; then
    finish fuzz FAILED "$start" "${failed[*]}"
  else
    finish fuzz PASSED "$start" "build ${built}s, ${#exes[@]} fuzzers x ${FUZZ_SECONDS}s"
  fi
}

if [ "${1:-}" = --stage ]; then
  # A stage that is stopped still runs its EXIT trap (the Windows stage stops
  # its wineserver and Xvfb there).
  trap 'exit 143' TERM
  trap 'exit 130' INT
  case "${2:-}" in
    native-debug | native-release | windows | fuzz) "stage_${2//-/_}"; exit 0 ;;
    *) say "unknown stage: ${2:-}"; exit 2 ;;
  esac
fi

STAGES=(native-debug native-release windows fuzz)
declare -A PID

# Each stage runs as this script again in a session of its own, so that an
# interrupted run can end a stage together with everything it started.
for s in "${STAGES[@]}"; do
  setsid "$REPO/tools/test-all.sh" --stage "$s" </dev/null >"$LOGS/$s.log" 2>&1 &
  PID[$s]=$!
  say "$s started (log: $LOGS/$s.log)"
done

kill_stages() {
  local s
  for s in "${STAGES[@]}"; do
    kill -TERM -- "-${PID[$s]}" 2>/dev/null
  done
}
trap 'kill_stages; exit 130' INT TERM

# Test counts come from CTest's closing line of each stage's log.
TOTAL_PASSED=0
TOTAL_FAILED=0
count_tests() {
  local line failed total
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$LOGS/$1.log" | tail -n 1)
  [ -n "$line" ] || return
  failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/')
  total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
  TOTAL_FAILED=$((TOTAL_FAILED + failed))
  TOTAL_PASSED=$((TOTAL_PASSED + total - failed))
}

report() {
  local s=$1 status secs detail
  read -r status secs detail <"$LOGS/$s.result" 2>/dev/null ||
    { status=FAILED; secs=0; detail="ended without a result (see its log)"; }
  echo
  echo "===== $s: $status"
  if [ "$status" = FAILED ]; then
    tail -n 80 "$LOGS/$s.log"
  else
    grep -E '^[0-9]+% tests passed|^Total Test time|^fuzz_|^stat::|^no |^Xvfb' "$LOGS/$s.log"
  fi
  count_tests "$s"
  printf -v "SUMMARY_${s//-/_}" '%-15s %-8s %4dm%02ds  %s' "$s" "$status" $((secs / 60)) $((secs % 60)) "$detail"
  [ "$status" = FAILED ] && FAILED_ANY=1
}

FAILED_ANY=0
remaining=("${STAGES[@]}")
while [ ${#remaining[@]} -gt 0 ]; do
  wait -n
  still=()
  for s in "${remaining[@]}"; do
    if kill -0 "${PID[$s]}" 2>/dev/null; then
      still+=("$s")
    else
      wait "${PID[$s]}" 2>/dev/null
      report "$s"
    fi
  done
  remaining=("${still[@]}")
done

# Benchmarks last, on a quiet machine.
if grep -q '^PASSED' "$LOGS/native-release.result" 2>/dev/null; then
  echo
  echo "===== benchmarks (smoke run, min time 0.05 s)"
  bench_start=$(date +%s)
  if bench_smoke 2>&1 | tee "$LOGS/bench.log"; then
    bench_status=PASSED
  else
    bench_status=FAILED
    FAILED_ANY=1
  fi
  grep -q 'FAILED$' "$LOGS/bench.log" && { bench_status=FAILED; FAILED_ANY=1; }
  grep -q '^no benchmark executables' "$LOGS/bench.log" && bench_status=SKIPPED
  bench_secs=$(( $(date +%s) - bench_start ))
  bench_detail="smoke run"
  bench_errors=$(sed -nE 's/^(.*) reported errors in: (.*)$/\1: \2/p; s/^(bench_[^ ]*) FAILED$/\1 failed/p' "$LOGS/bench.log" |
    sort -u | tr '\n' ';' | sed 's/;$//; s/;/; /g')
  [ -n "$bench_errors" ] && bench_detail="smoke run; $bench_errors"
  printf -v SUMMARY_bench '%-15s %-8s %4dm%02ds  %s' bench "$bench_status" $((bench_secs / 60)) $((bench_secs % 60)) "$bench_detail"
fi

echo
echo "===== summary ($(elapsed "$STARTED") in all, $JOBS cores)"
for v in SUMMARY_native_debug SUMMARY_native_release SUMMARY_windows SUMMARY_fuzz SUMMARY_bench; do
  [ -n "${!v:-}" ] && echo "${!v}"
done
echo "tests: $TOTAL_PASSED passed, $TOTAL_FAILED failed"
exit "$FAILED_ANY"
