#!/usr/bin/env bash
# The layering check must refuse an upward include: a family's header planted in a copy of the
# tree that includes the main window's header.
set -uo pipefail
check="$(dirname "$0")/check_ui_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/common" "$tree/app"
printf '#include "ui/common/dialogs.h"\n' >"$tree/app/fine.h"
printf '#include "ui/app/main_window.h"\n' >"$tree/common/planted.h"
if output=$("$check" "$tree" 2>&1); then
  echo "check_ui_layers passed a tree with an upward include" >&2
  exit 1
fi
if ! grep -q 'common/planted.h:1: includes ui/app/main_window.h' <<<"$output" ||
  grep -q 'fine.h' <<<"$output"; then
  echo "check_ui_layers blamed the wrong include:" >&2
  echo "$output" >&2
  exit 1
fi
echo "check_ui_layers refuses the planted upward include"
