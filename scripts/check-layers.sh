#!/usr/bin/env bash
# Checks the layering. The table of libraries and their edges is docs/ARCHITECTURE.md's
# "Libraries and their edges"; this script only reads it.
# - Every #include in a library's folder reaches the library itself, a library it may use
#   (directly or through the libraries those may use) or an outside library it lists.
# - Our own headers are included in quotes, never in angle brackets (those are for outside
#   libraries), in the libraries and in tests, fuzz targets and benchmarks alike.
# - A private header (*Internal.h) is included only from its own folder: never from another
#   library, nor from tests, fuzz targets or benchmarks.
# - The libraries' CMake files link only what the table lets them use, and a library links
#   another of ours PUBLIC only where its headers (not its *Internal.h) need it.
#
#   scripts/check-layers.sh [root]       check the tree at root (default: this checkout)
#   scripts/check-layers.sh --self-test  show that the check passes on this tree and fails on a
#                                        copy of it with each kind of crossing injected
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
  [libsodium]='^sodium(\.h$|/)'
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

# The includes of the files named (NUL-separated) on the input, one "file:target" line each, the
# target as written ("name" or <name>).
includes_of() {
  xargs -0 -r grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*[>"]' |
    sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/:/'
}

# The top-level folders of our own headers (the libraries', the tests', the fuzz targets' and the
# benchmarks'), as an alternation for a pattern.
own_folders() {
  local folder
  { for folder in "${!lib_of[@]}"; do echo "${folder%%/*}"; done; printf '%s\n' tests fuzz bench; } |
    sort -u | paste -sd'|'
}

# What holds for every source of ours, wherever it is: our headers are included in quotes, and a
# private header only from its own folder. $1 the file, $2 its folder, $3 the target as written.
check_own_include() {
  local file="$1" dir="$2" target="$3" name home
  if [[ "$target" == \<*\> ]]; then
    name=${target:1:${#target}-2}
    if [[ "$name" =~ ^($own_pattern)/ ]]; then
      echo "$file: includes $target, a header of ours, in angle brackets: include it in quotes"
      return 1
    fi
  elif [[ "$target" == *Internal.h\" ]]; then
    name=${target//\"/}
    home=$dir
    [[ "$name" == */* ]] && home=${name%/*}
    if [ "$home" != "$dir" ]; then
      echo "$file: includes the private header $name of $home; what others need of it goes through a header without the Internal suffix"
      return 1
    fi
  fi
}

# Prints one line per forbidden include in the libraries' folders of the tree at $1; fails when
# there is any.
check_library_includes() {
  local root="$1" failed=0 folder lib file target dir owner name allowed pattern
  for folder in "${!lib_of[@]}"; do
    lib=${lib_of[$folder]}
    allowed=" $(reachable "$lib") "
    [ -d "$root/$folder" ] || { echo "$folder: the folder of $lib is missing"; failed=1; continue; }
    while IFS=: read -r file target; do
      file=${file#"$root"/}
      check_own_include "$file" "$folder" "$target" || failed=1
      if [[ "$target" == \"*\" ]]; then
        target=${target//\"/}
        [[ "$target" == */* ]] || continue  # beside the including file
        dir=${target%/*}
        owner=${lib_of[$dir]:-}
        if [ -z "$owner" ]; then
          echo "$file: includes $target, which no library's folder holds"
          failed=1
        elif [[ "$allowed" != *" $owner "* ]]; then
          echo "$file: includes $target of $owner, which $lib may not use"
          failed=1
        fi
      else
        target=${target#<}
        target=${target%>}
        for name in "${!outside_headers[@]}"; do
          pattern=${outside_headers[$name]}
          if [[ "$target" =~ $pattern ]] && [[ " ${outside_uses[$lib]} " != *" $name "* ]]; then
            echo "$file: includes <$target> of $name, which $lib may not use"
            failed=1
          fi
        done
      fi
    done < <(find "$root/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | includes_of)
  done
  return $failed
}

# The Qt backend's own tests: they drive Qt's windows and events, so they live with the backend.
backend_tests=platform/backend/tests

# The tests, fuzz targets and benchmarks of the tree at $1 use the libraries through their
# public headers, included in quotes.
check_test_includes() {
  local root="$1" failed=0 file target folders=()
  for file in tests fuzz bench $backend_tests; do [ -d "$root/$file" ] && folders+=("$root/$file"); done
  [ ${#folders[@]} -gt 0 ] || return 0
  while IFS=: read -r file target; do
    file=${file#"$root"/}
    check_own_include "$file" "${file%/*}" "$target" || failed=1
    # Tests and fuzz targets reach Qt only through the backends' Qt-free interfaces, as the system
    # does; only the backend's own tests (beside it) and the benchmarks' Qt alternatives use Qt.
    if [[ ($file == fuzz/* || $file == tests/*) && $target =~ ^\<Q ]]; then
      echo "$file: includes $target of Qt, which only platform/backend may use"
      failed=1
    fi
  done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | includes_of)
  return $failed
}

# The outside library of the table that a CMake link item stands for; nothing for one the table
# does not name (the C++ library's threads), "?" for an item this check does not know.
outside_of_link() {
  case "$1" in
    Qt6::*) echo Qt ;;
    *CUPS*) echo CUPS ;;
    SQLite::*) echo SQLite ;;
    JPEG::*) echo libjpeg ;;
    ZLIB::*) echo zlib ;;
    *XLSXWRITER*) echo libxlsxwriter ;;
    GTest::*) echo GoogleTest ;;
    *SODIUM*) echo libsodium ;;
    Threads::Threads) ;;
    *) echo "?" ;;
  esac
}

# The link edges that the libraries' CMake files in the tree at $1 declare, one
# "file library PUBLIC|PRIVATE item" line each, from their velmora_library(...) and
# target_link_libraries(velmora_... ...) calls. INTERFACE counts as PUBLIC, and so does an item
# named before any of the three words in target_link_libraries.
link_edges() {
  local root="$1" file call command lib kind word skip
  local -a words
  while IFS= read -r -d '' file; do
    sed 's/#.*//' "$file" | tr '\n' ' ' |
      grep -oE '(velmora_library|target_link_libraries)\([^)]*\)' |
      while IFS= read -r call; do
        command=${call%%(*}
        call=${call#*(}
        read -ra words <<<"${call%)}"
        lib=${words[0]}
        [[ "$lib" == velmora_* ]] || continue
        kind=PUBLIC
        [ "$command" = velmora_library ] && kind=""
        skip=0
        for word in "${words[@]:1}"; do
          if [ $skip = 1 ]; then skip=0; continue; fi
          case "$word" in
            DIR) skip=1 ;;
            PRIVATE) kind=PRIVATE ;;
            PUBLIC|INTERFACE) kind=PUBLIC ;;
            *) [ -z "$kind" ] || echo "${file#"$root"/} $lib $kind $word" ;;
          esac
        done
      done
  done < <(find $(top_folders "$root") -name CMakeLists.txt -print0)
}

# The other libraries of ours whose headers the public headers (all but *Internal.h) of library $2
# in the tree at $1 include, one a line.
header_needs() {
  local root="$1" lib="$2" file target dir owner
  find "$root/${folder_of[$lib]}" -maxdepth 1 -type f -name '*.h' ! -name '*Internal.h' -print0 |
    includes_of |
    while IFS=: read -r file target; do
      [[ "$target" == \"*/*\" ]] || continue
      dir=${target//\"/}
      dir=${dir%/*}
      owner=${lib_of[$dir]:-}
      [ -z "$owner" ] || [ "$owner" = "$lib" ] || echo "$owner"
    done | sort -u
}

# Library $2's PUBLIC links to libraries of ours ($4; declared in the file $3) against what its
# headers need in the tree at $1. A PUBLIC link is needed by a header that includes the linked
# library itself, or else by one that includes a library it brings and the needed links before it
# do not, taken in the order of the table's "may use"; any other is PRIVATE.
check_public_links() {
  local root="$1" lib="$2" file="$3" failed=0 item need reach covered=" " needed=" " public=""
  local -a needs
  mapfile -t needs < <(header_needs "$root" "$lib")
  for item in ${direct_uses[$lib]}; do
    [[ " $4 " == *" $item "* ]] && public+=" $item"
  done
  for item in $public; do
    if [[ " ${needs[*]} " == *" $item "* ]]; then
      needed+="$item "
      covered+="$(reachable "$item") "
    fi
  done
  for item in $public; do
    [[ "$needed" == *" $item "* ]] && continue
    reach=" $(reachable "$item") "
    for need in "${needs[@]}"; do
      if [[ "$covered" != *" $need "* && "$reach" == *" $need "* ]]; then
        needed+="$item "
        covered+="$reach"
        break
      fi
    done
    [[ "$needed" == *" $item "* ]] && continue
    echo "$file: $lib links $item PUBLIC, though its headers need nothing of it that its other PUBLIC links do not bring: link it PRIVATE"
    failed=1
  done
  return $failed
}

# Prints one line per link edge of the tree at $1 that the table does not allow, or that is PUBLIC
# where it should be PRIVATE; fails when there is any.
check_links() {
  local root="$1" failed=0 file lib kind item name
  local -A public_of file_of
  while read -r file lib kind item; do
    if [ -z "${folder_of[$lib]:-}" ]; then
      echo "$file: links $lib, a library the table does not list"
      failed=1
      continue
    fi
    file_of[$lib]=$file
    if [[ "$item" == velmora_* ]]; then
      if [[ " ${direct_uses[$lib]} " != *" $item "* ]]; then
        echo "$file: $lib links $item, which the table does not let it use"
        failed=1
        continue
      fi
    else
      name=$(outside_of_link "$item")
      [ -n "$name" ] || continue
      if [ "$name" = "?" ]; then
        echo "$file: $lib links $item, which this check does not know"
        failed=1
        continue
      elif [[ " ${outside_uses[$lib]} " != *" $name "* ]]; then
        echo "$file: $lib links $item of $name, which the table does not let it use"
        failed=1
        continue
      fi
      continue
    fi
    [ "$kind" = PRIVATE ] || public_of[$lib]+=" $item"
  done < <(link_edges "$root")
  for lib in "${!file_of[@]}"; do
    check_public_links "$root" "$lib" "${file_of[$lib]}" "${public_of[$lib]:-}" || failed=1
  done
  return $failed
}

# Prints one line per crossing in the tree at $1; fails when there is any.
check_tree() {
  local root="$1" failed=0 file dir
  read_table "$root" || return 1
  own_pattern=$(own_folders)
  check_library_includes "$root" || failed=1
  check_test_includes "$root" || failed=1
  check_links "$root" || failed=1
  # Sources outside every library's folder would escape the check.
  while IFS= read -r -d '' file; do
    dir=${file#"$root"/}
    dir=${dir%/*}
    [ "$dir" = "$backend_tests" ] && continue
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

# A copy of what the check reads, for the self-test: the table, the sources and the libraries'
# CMake files, the tests, fuzz targets and benchmarks.
copy_tree() {
  local folders
  mkdir -p "$2/docs"
  cp "$1/docs/ARCHITECTURE.md" "$2/docs/"
  read_table "$1"
  folders=$(cd "$1" && { top_folders .; for folder in tests fuzz bench; do [ -d "$folder" ] && echo "$folder"; done; } |
              sed 's|^\./||')
  (cd "$1" && find $folders -type f \( -name '*.h' -o -name '*.cpp' -o -name CMakeLists.txt \) -print0 |
     xargs -0 cp --parents -t "$2")
}

# Injects the line at the top of the file in the self-test's copy of the tree, expects the check
# to fail with a line that starts with the expected text, and puts the file back.
expect_failure() {
  local file="$1" line="$2" expected="$3" output found
  cp "$copy/$file" "$copy/.original"
  sed -i "1i $line" "$copy/$file"
  output=$(check_tree "$copy") && {
    echo "check-layers self-test: '$line' in $file was not caught" >&2
    return 1
  }
  mv "$copy/.original" "$copy/$file"
  found=$(grep -F -- "$expected" <<<"$output") || true
  [[ "$found" == "$expected"* ]] || {
    echo "check-layers self-test: '$line' in $file failed without saying '$expected...':" >&2
    echo "$output" >&2
    return 1
  }
  echo "check-layers self-test: caught: $output"
}

self_test() {
  check_tree "$here" >/dev/null || { echo "check-layers self-test: this tree does not pass" >&2; return 1; }
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  copy_tree "$here" "$copy"
  expect_failure application/Database.cpp '#include <QString>' \
    'application/Database.cpp: includes <QString> of Qt'
  expect_failure platform/graphics/Graphics.h '#include "platform/windows/Windows.h"' \
    'platform/graphics/Graphics.h: includes platform/windows/Windows.h of velmora_windows'
  expect_failure platform/windows/Windows.h '#include "platform/backend/desktop/QtWindowBackend.h"' \
    'platform/windows/Windows.h: includes platform/backend/desktop/QtWindowBackend.h of velmora_backend_desktop'
  expect_failure platform/data/DB.h '#include <cups/cups.h>' \
    'platform/data/DB.h: includes <cups/cups.h> of CUPS'
  expect_failure platform/vcl/Forms.h '#include <platform/rtl/System.h>' \
    'platform/vcl/Forms.h: includes <platform/rtl/System.h>, a header of ours, in angle brackets'
  expect_failure tests/rtl/StringsTest.cpp '#include <controls/tabs/QorTabs.h>' \
    'tests/rtl/StringsTest.cpp: includes <controls/tabs/QorTabs.h>, a header of ours, in angle brackets'
  expect_failure platform/vcl/Forms.cpp '#include "platform/windows/WinInternal.h"' \
    'platform/vcl/Forms.cpp: includes the private header platform/windows/WinInternal.h'
  expect_failure tests/windows/WinFixture.h '#include "platform/windows/WinInternal.h"' \
    'tests/windows/WinFixture.h: includes the private header platform/windows/WinInternal.h'
  expect_failure controls/tabs/CMakeLists.txt 'target_link_libraries(velmora_tabs PRIVATE velmora_ole)' \
    'controls/tabs/CMakeLists.txt: velmora_tabs links velmora_ole, which the table does not let it use'
  expect_failure application/CMakeLists.txt 'target_link_libraries(velmora_application PRIVATE Qt6::Gui)' \
    'application/CMakeLists.txt: velmora_application links Qt6::Gui of Qt'
  expect_failure script/CMakeLists.txt 'target_link_libraries(velmora_script PUBLIC velmora_ole)' \
    'script/CMakeLists.txt: velmora_script links velmora_ole PUBLIC'
  expect_failure fuzz/Variant.cpp '#include <QMimeData>' \
    'fuzz/Variant.cpp: includes <QMimeData> of Qt'
  expect_failure tests/vcl/FormsTest.cpp '#include <QWindow>' \
    'tests/vcl/FormsTest.cpp: includes <QWindow> of Qt'
  echo "check-layers self-test: passed"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  root=$(cd "${1:-$here}" && pwd)
  if check_tree "$root"; then
    echo "check-layers: every include and link keeps to docs/ARCHITECTURE.md's edges"
  else
    echo "check-layers: includes or links cross the edges of docs/ARCHITECTURE.md (above)" >&2
    exit 1
  fi
fi
