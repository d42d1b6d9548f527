#!/usr/bin/env bash
# Builds the fuzz targets with Clang and runs each for the given number of seconds (default 60).
#   scripts/fuzz.sh [seconds] [target...]
# Corpora grow in build-fuzz/corpus/<target>/, seeded from fuzz/seeds/<target>/ when that exists.
# A crash leaves its input in build-fuzz/findings/<target>/; turn each into a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
# Clang and its libFuzzer runtime, from Debian's packages, only when missing.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q 'install ok'; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("fuzz_$(basename "${f%.cpp}")"); done
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus=build-fuzz/corpus/$name findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "== $t: $seconds s"
  "build-fuzz/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 \
    | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss|INFO: .*seed corpus|==[0-9]+==ERROR|SUMMARY|Done)' \
    || true
  if ls "$findings"/* >/dev/null 2>&1; then echo "!! $t left findings in $findings"; status=1; fi
done
exit $status
