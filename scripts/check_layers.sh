#!/usr/bin/env bash
# Fails when a file includes a header of a folder it may not depend on. The folders, from the
# bottom up (folders on one line are one level and do not include one another):
#   core:  model/base
#          model/editing  model/evaluation
#          dictionary
#          storage  settings  report
#   kestrova-cli:  cli
#   kestrova:      ui/common
#                  ui/session
#                  ui/dictionary  ui/rules  ui/weights  ui/results  ui/settings  ui/import
#                  ui/values
#                  ui/editors
#                  ui/app
# A folder includes its own headers and those of the folders below it in its own program and
# in the core; the two programs never include each other, and the core includes no Qt header.
# Every source file lives in one of these folders.
# Usage: check_layers.sh [repository folder]   (default: this repository)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}

# The level of a folder; -1 for a folder that is not in the order.
level() {
  case $1 in
  model/base) echo 0 ;;
  model/editing | model/evaluation) echo 1 ;;
  dictionary) echo 2 ;;
  storage | settings | report) echo 3 ;;
  cli | ui/common) echo 10 ;;
  ui/session) echo 11 ;;
  ui/dictionary | ui/rules | ui/weights | ui/results | ui/settings | ui/import) echo 12 ;;
  ui/values) echo 13 ;;
  ui/editors) echo 14 ;;
  ui/app) echo 15 ;;
  *) echo -1 ;;
  esac
}

# The program a folder belongs to: core, cli or ui.
program() {
  case $1 in
  cli) echo cli ;;
  ui/*) echo ui ;;
  *) echo core ;;
  esac
}

# The folder of a path below the repository: "ui/<family>", "model/<part>", or its top folder.
folder_of() {
  case $1 in
  ui/* | model/*) cut -d/ -f1-2 <<<"$1" ;;
  *) echo "${1%%/*}" ;;
  esac
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

check_file() {
  local relative=$1 folder here
  folder=$(folder_of "$relative")
  here=$(level "$folder")
  if [[ $relative != */* || $here -lt 0 ]]; then
    fail "$relative: not in a folder of the layer order"
    return
  fi
  if [[ $(program "$folder") == core ]] && grep -q '#include <Q' "$root/$relative"; then
    fail "$relative: the core includes a Qt header"
  fi
  local line target used there
  while IFS=: read -r line target; do
    used=$(folder_of "$target")
    [[ $used == "$folder" ]] && continue
    there=$(level "$used")
    if [[ $there -lt 0 || $there -ge $here ||
      ($(program "$used") != core && $(program "$used") != $(program "$folder")) ]]; then
      fail "$relative:$line: includes $target (the $folder folder may not depend on $used)"
    fi
  done < <(grep -n -o '#include "[a-z_]*/[^"]*"' "$root/$relative" | sed 's/#include "//; s/"$//')
}

while IFS= read -r file; do
  check_file "${file#"$root"/}"
done < <(find "$root/model" "$root/storage" "$root/dictionary" "$root/settings" "$root/report" \
  "$root/cli" "$root/ui" \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)

if ((failures > 0)); then
  echo "check_layers: $failures include(s) against the layer order" >&2
  exit 1
fi
echo "check_layers: every include of the core and the programs follows the layer order"
