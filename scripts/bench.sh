#!/usr/bin/env bash
# Builds the benchmarks optimised, apart from the sanitized test build, and runs them.
#   scripts/bench.sh [bench_<name>...] [-- benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_TESTS=OFF >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  for f in bench/*Bench.cpp; do n=$(basename "${f%Bench.cpp}"); targets+=("bench_${n,,}"); done
fi
cmake --build build-bench -j "$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
# Repetitions of the benchmarks of a program run in a random interleaved order, so that both sides
# of a pair meet the same slow and fast phases of a shared machine; options given after "--" come
# later and win.
for t in "${targets[@]}"; do "build-bench/bench/$t" --benchmark_enable_random_interleaving=true "$@"; done
