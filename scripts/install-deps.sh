#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests need and the
# machine lacks. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcre2-dev  # the mask matcher's reference in tests and benchmarks only
  qt6-base-dev libsqlite3-dev zlib1g-dev libjpeg-dev libxlsxwriter-dev libcups2-dev
  fonts-wqy-microhei locales
  fonts-urw-base35  # Nimbus Sans: the widths of Arial, which the report designs name
  cups  # the print server the printing tests start privately
  poppler-utils  # the printing tests read the printed PDF back: its text and its pages as pictures
  liblua5.4-dev  # the script engine's benchmark measures against Lua
  libsodium-dev  # operators' passwords are kept as salted hashes
  xvfb xdotool  # the end-to-end test runs the program on a virtual X display with real key events
  libxcb1-dev  # and beside a clipboard manager of its own (tests/ClipboardManager.cpp)
  sqlite3  # and reads what it stored back from the database
  xdg-utils  # the program opens an exported workbook with the desktop's spreadsheet program
  python3  # the layering check
  clang-format-14  # the layout check; one version, as versions lay code out differently
  libclang-rt-14-dev  # LLVM's FuzzedDataProvider header, which the fuzz targets replayed as tests use
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
