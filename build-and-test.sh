#!/usr/bin/env bash
# Installs what is missing, then builds everything twice and runs every test in each (headless:
# Qt's offscreen platform): with AddressSanitizer and UndefinedBehaviorSanitizer, which catch
# memory and arithmetic faults where they happen, and optimised as the program users run
# (./build-and-run.sh), where a fault the sanitizer's memory quarantine hides shows. On a machine
# of fewer than four processors only the first fits the run's 30 minutes (see below). The optimised
# build is Release: the code of the users' RelWithDebInfo without its debugging information,
# which the compiler writes beside the code without changing it, and which takes about a sixth
# of that build's compiling time.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The layering first: it needs no build, and a crossing include is cheaper to hear of before one.
scripts/check-layers.py
# The layout too: every source follows .clang-format (a few seconds, no build).
scripts/check-format.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# build_and_test <build folder> <cmake settings>...
# Both builds link every fuzz target with its replay entry and run it over its seeds as the test
# fuzz/<name> (fuzz/CMakeLists.txt): in the sanitizer build the sanitizers see what the saved
# inputs reach, in the optimised one a fault the sanitizer's quarantine hides shows.
build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVELMORA_BENCH=OFF -DVELMORA_FUZZ_REPLAY=ON -DVELMORA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Two suites beyond the processors: several wait seconds for the print server or the X display.
  ctest --test-dir "$dir" -j $((jobs + 2)) --output-on-failure --timeout 300
}

# The optimised half costs as much again as the sanitizer half, which alone takes about 25
# minutes on two processors: on a machine with fewer than four the run keeps within its 30 minutes
# by leaving it out (say VELMORA_CI_OPTIMISED=1 to run it there all the same, or =0 to leave it
# out anywhere).
optimised=${VELMORA_CI_OPTIMISED:-$((jobs >= 4))}
# Every benchmark is built and run once (the tests bench/<name>, at the small amounts of a check
# run: cmake/Velmora.cmake) in one of the two builds, so that one that no longer builds or crashes
# fails CI: in the optimised build where it runs, else in the sanitizer build.
bench_in_sanitizer=$((optimised != 1))
# Line tables only: sanitizer reports keep file and line, and the many test programs stay small.
build_and_test build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVELMORA_SANITIZE=ON \
  -DVELMORA_BENCH_TESTS=$([[ $bench_in_sanitizer == 1 ]] && echo ON || echo OFF)
if [[ $optimised == 1 ]]; then
  build_and_test build-optimised -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH_TESTS=ON
else
  echo "build-and-test: the optimised build is left out on $jobs processors"
fi
