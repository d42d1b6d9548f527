#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (headless: Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The layering first: it needs no build, and a crossing include is cheaper to hear of before one.
scripts/check-layers.sh
jobs=$(nproc)
# Line tables only: sanitizer reports keep file and line, and the many test programs stay small.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 300
