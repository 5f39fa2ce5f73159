#!/usr/bin/env bash
# Fails when a file of the desktop program includes a header of a window family it may not
# depend on. The families, from the bottom up:
#   common < session < {dictionary, rules, weights, results, settings} < values < editors < app
# A folder includes its own headers and those of the folders below it; the five families on one
# level do not include one another. Every file of ui/ lives in one of these folders.
# Usage: check_ui_layers.sh [ui folder]   (default: the repository's ui/)
set -euo pipefail
ui=${1:-"$(dirname "$0")/../ui"}

level() {
  case $1 in
  common) echo 0 ;;
  session) echo 1 ;;
  dictionary | rules | weights | results | settings) echo 2 ;;
  values) echo 3 ;;
  editors) echo 4 ;;
  app) echo 5 ;;
  *) echo -1 ;;
  esac
}

failures=0
while IFS= read -r file; do
  relative=${file#"$ui"/}
  folder=${relative%%/*}
  if [[ $relative != */* || $(level "$folder") -lt 0 ]]; then
    echo "$relative: not in a window family's folder" >&2
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r line target; do
    used=${target%%/*}
    [[ $used == "$folder" ]] && continue
    here=$(level "$folder")
    there=$(level "$used")
    if [[ $there -lt 0 || $there -gt $here || $there -eq $here ]]; then
      echo "$relative:$line: includes ui/$target (the $folder family may not depend on $used)" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -n -o '#include "ui/[^"]*"' "$file" | sed 's/#include "ui\///; s/"$//')
done < <(find "$ui" -name '*.cpp' -o -name '*.h' | sort)

if ((failures > 0)); then
  echo "check_ui_layers: $failures include(s) against the order of the window families" >&2
  exit 1
fi
echo "check_ui_layers: every include of ui/ follows the order of the window families"
