#!/usr/bin/env bash
# Checks that C++ sources follow .clang-format. With a commit (scripts/check-format.sh main), only
# the lines changed since it are checked, as a developer does before committing; without one,
# every tracked source, as CI does: the tree was formatted whole once, so every line is a line that
# changed since. The formatter is pinned to one version, as versions lay code out differently.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14

if [ $# -gt 0 ]; then
  out=$(git clang-format-14 --binary "$(command -v $formatter)" --diff "$1" -- '*.cpp' '*.h' || true)
  case "$out" in
    "" | "no modified files to format" | "clang-format did not modify any files") exit 0 ;;
  esac
  printf '%s\n' "$out"
  echo "check-format: lines changed since $1 do not follow .clang-format (run git clang-format-14 $1)" >&2
  exit 1
fi

if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 50 $formatter --dry-run --Werror 2>/tmp/check-format.$$; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' /tmp/check-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  rm -f /tmp/check-format.$$
  echo "check-format: run clang-format-14 -i on the files above" >&2
  exit 1
fi
rm -f /tmp/check-format.$$
