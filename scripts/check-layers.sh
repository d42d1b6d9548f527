#!/usr/bin/env bash
# Checks the layering: every #include in a library's folder must reach the library itself, a
# library it may use (directly or through the libraries those may use) or an outside library it
# lists. The table of libraries and their edges is docs/ARCHITECTURE.md's "Libraries and their
# edges"; this script only reads it.
#
#   scripts/check-layers.sh [root]       check the tree at root (default: this checkout)
#   scripts/check-layers.sh --self-test  show that the check passes on this tree and fails on a
#                                        copy of it with a forbidden include injected
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"

# The headers of the outside libraries the table may name; other names (the C++ library, iconv)
# are not checked.
declare -A outside_headers=(
  [Qt]='^Q[A-Za-z]*(/|$)'
  [CUPS]='^cups/'
  [SQLite]='^sqlite3'
  [libjpeg]='^(jpeglib|jerror|jconfig|jmorecfg)\.h$'
  [zlib]='^zlib\.h$'
  [libxlsxwriter]='^xlsxwriter'
  [GoogleTest]='^(gtest|gmock)/'
)

# Reads the table: folder_of[lib], lib_of[folder], direct_uses[lib] (libraries), outside_uses[lib].
declare -A folder_of lib_of direct_uses outside_uses
read_table() {
  local doc="$1/docs/ARCHITECTURE.md" line lib folder uses item
  [ -f "$doc" ] || { echo "check-layers: $doc is missing" >&2; return 1; }
  while IFS= read -r line; do
    IFS='|' read -r _ lib folder _ uses _ <<<"$line"
    lib=${lib//[\` ]/}
    folder=${folder//[\` ]/}
    [[ "$lib" == velmora_* ]] || continue
    folder_of[$lib]=$folder
    lib_of[$folder]=$lib
    direct_uses[$lib]=""
    outside_uses[$lib]=""
    IFS=',' read -ra items <<<"$uses"
    for item in "${items[@]}"; do
      item=${item#"${item%%[! ]*}"}
      item=${item%"${item##*[! ]}"}
      if [[ "$item" == \`*\` ]]; then
        direct_uses[$lib]+=" velmora_${item//\`/}"
      else
        outside_uses[$lib]+=" $item"
      fi
    done
  done < <(sed -n '/^## Libraries and their edges/,/^## /p' "$doc" | grep '^| `velmora_')
  [ ${#folder_of[@]} -gt 0 ] || { echo "check-layers: no table of libraries in $doc" >&2; return 1; }
  for lib in "${!direct_uses[@]}"; do
    for item in ${direct_uses[$lib]}; do
      [ -n "${folder_of[$item]:-}" ] || {
        echo "check-layers: $lib may use $item, which the table does not list" >&2
        return 1
      }
    done
  done
}

# The libraries a library may include: itself and everything reachable through its edges.
reachable() {
  local -A seen=([$1]=1)
  local queue=("$1") lib next
  while [ ${#queue[@]} -gt 0 ]; do
    lib=${queue[0]}
    queue=("${queue[@]:1}")
    for next in ${direct_uses[$lib]}; do
      [ -n "${seen[$next]:-}" ] || { seen[$next]=1; queue+=("$next"); }
    done
  done
  echo "${!seen[@]}"
}

# Prints one line per forbidden include in the tree at $1; fails when there is any.
check_tree() {
  local root="$1" failed=0 folder lib file target dir owner name allowed pattern
  read_table "$root" || return 1
  for folder in "${!lib_of[@]}"; do
    lib=${lib_of[$folder]}
    allowed=" $(reachable "$lib") "
    [ -d "$root/$folder" ] || { echo "$folder: the folder of $lib is missing"; failed=1; continue; }
    while IFS=: read -r file target; do
      [[ "$target" =~ [\"\<][^\"\>]*[\"\>] ]] && target=${BASH_REMATCH[0]}
      if [[ "$target" == \"*\" ]]; then
        target=${target//\"/}
        [[ "$target" == */* ]] || continue  # beside the including file
        dir=${target%/*}
        owner=${lib_of[$dir]:-}
        if [ -z "$owner" ]; then
          echo "${file#"$root"/}: includes $target, which no library's folder holds"
          failed=1
        elif [[ "$allowed" != *" $owner "* ]]; then
          echo "${file#"$root"/}: includes $target of $owner, which $lib may not use"
          failed=1
        fi
      else
        target=${target#<}
        target=${target%>}
        for name in "${!outside_headers[@]}"; do
          pattern=${outside_headers[$name]}
          if [[ "$target" =~ $pattern ]] && [[ " ${outside_uses[$lib]} " != *" $name "* ]]; then
            echo "${file#"$root"/}: includes <$target> of $name, which $lib may not use"
            failed=1
          fi
        done
      fi
    done < <(find "$root/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
               xargs -0 -r grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*[>"]')
  done
  # Sources outside every library's folder would escape the check.
  while IFS= read -r -d '' file; do
    dir=${file#"$root"/}
    dir=${dir%/*}
    [ -n "${lib_of[$dir]:-}" ] || { echo "${file#"$root"/}: in a folder no library of the table holds"; failed=1; }
  done < <(find $(top_folders "$root") -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  return $failed
}

# The existing top-level folders that hold the table's libraries (platform, application and
# the component families), as paths under the root $1.
top_folders() {
  local folder
  for folder in "${!lib_of[@]}"; do echo "${folder%%/*}"; done | sort -u |
    while read -r folder; do [ -d "$1/$folder" ] && echo "$1/$folder"; done
}

# A copy of what the check reads, for the self-test.
copy_tree() {
  mkdir -p "$2/docs"
  cp "$1/docs/ARCHITECTURE.md" "$2/docs/"
  read_table "$1"
  (cd "$1" && find $(top_folders . | sed 's|^\./||') -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
     xargs -0 cp --parents -t "$2")
}

# Injects the line into a copy of the file and expects the check to name it.
expect_failure() {
  local file="$1" line="$2" copy output
  copy=$(mktemp -d)
  copy_tree "$here" "$copy"
  sed -i "1i $line" "$copy/$file"
  if output=$(check_tree "$copy"); then
    echo "check-layers self-test: '$line' in $file was not caught" >&2
    rm -rf "$copy"
    return 1
  fi
  rm -rf "$copy"
  grep -q "^$file: includes" <<<"$output" || {
    echo "check-layers self-test: '$line' in $file failed without naming it:" >&2
    echo "$output" >&2
    return 1
  }
  echo "check-layers self-test: caught: $output"
}

self_test() {
  check_tree "$here" >/dev/null || { echo "check-layers self-test: this tree does not pass" >&2; return 1; }
  expect_failure application/Database.cpp '#include <QString>'
  expect_failure platform/graphics/Graphics.h '#include "platform/windows/Windows.h"'
  expect_failure platform/windows/Windows.h '#include "platform/backend/desktop/QtWindowBackend.h"'
  expect_failure platform/data/DB.h '#include <cups/cups.h>'
  echo "check-layers self-test: passed"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  root=$(cd "${1:-$here}" && pwd)
  if check_tree "$root"; then
    echo "check-layers: every include keeps to docs/ARCHITECTURE.md's edges"
  else
    echo "check-layers: includes cross the edges of docs/ARCHITECTURE.md (above)" >&2
    exit 1
  fi
fi
