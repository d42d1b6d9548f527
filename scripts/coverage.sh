#!/usr/bin/env bash
# Measures what the test suite runs, with Clang's source-based coverage: every test program, the
# fuzz targets' replays and the program itself are built instrumented (build-coverage), the whole
# suite runs as CI runs it, and the lines and branches each library's sources ran are summed.
#   scripts/coverage.sh            build, run every test, write the figures and the report
# Writes build-coverage/coverage-summary.md (lines and branches per library, the table kept in
# docs/TESTING.md) and build-coverage/coverage-html/index.html (every source, its unreached lines
# and branches marked). The figure informs; nothing fails on it. Not part of the two README
# commands: the instrumented build costs as much again as the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Clang 16 with its profile runtime and tools: the tests capture structured bindings in lambdas,
# which Debian's default Clang (14) does not compile.
llvm=16
missing=()
for p in "clang-$llvm" "llvm-$llvm" "libclang-rt-$llvm-dev"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
dir=build-coverage
jobs=${JOBS:-$(nproc)}
# Unoptimised and without debugging information: the counters need neither, and the build is the
# cost of the measurement.
CC=clang-$llvm CXX=clang++-$llvm cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DCMAKE_C_FLAGS_DEBUG=-O0 -DVELMORA_COVERAGE=ON -DVELMORA_FUZZ_REPLAY=ON -DVELMORA_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"
rm -rf "$dir/profiles"
mkdir -p "$dir/profiles"
# One profile per process (%p), merged below; a failing test still counts what it ran.
LLVM_PROFILE_FILE="$PWD/$dir/profiles/%p-%m.profraw" QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$dir" -j $((jobs + 2)) --timeout 900 --output-on-failure >"$dir/ctest.log" 2>&1 ||
  echo "coverage: some tests failed (see $dir/ctest.log); the figures count what ran"
tail -n 3 "$dir/ctest.log"
# The profiles listed in a file (a suite of forking tests leaves thousands); a process killed while
# writing its profile leaves a torn one, which is skipped with a warning.
find "$dir/profiles" -name '*.profraw' >"$dir/profiles.list"
llvm-profdata-$llvm merge -sparse --failure-mode=all --input-files="$dir/profiles.list" -o "$dir/coverage.profdata"
# llvm-cov takes the first program as it is and every other after -object.
mapfile -t programs < <(find "$dir" -type f -perm -u+x \( -name '*_tests' -o -path "$dir/fuzz/fuzz_*" \
  -o -name Velmora_System \) | sort)
objects=("${programs[0]}")
for program in "${programs[@]:1}"; do objects+=(-object "$program"); done
# Only our own sources: not the build tree's generated files, nor the tests and their support.
# llvm-cov warns of thousands of "functions with mismatched data": the inline functions of headers
# that a program never calls, recorded without counts; they count as not run.
ignore='(/usr/|/build-coverage/|/tests/|/fuzz/|/bench/|platform/backend/tests/|platform/testing/)'
llvm-cov-$llvm export -summary-only -instr-profile "$dir/coverage.profdata" -ignore-filename-regex="$ignore" \
  "${objects[@]}" >"$dir/coverage.json"
scripts/coverage-summary.py "$dir/coverage.json" >"$dir/coverage-summary.md"
llvm-cov-$llvm show -format=html -show-branches=count -instr-profile "$dir/coverage.profdata" \
  -ignore-filename-regex="$ignore" -output-dir "$dir/coverage-html" "${objects[@]}"
cat "$dir/coverage-summary.md"
echo "coverage: the report is $dir/coverage-html/index.html"
