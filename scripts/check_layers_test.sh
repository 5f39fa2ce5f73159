#!/usr/bin/env bash
# The layering check must refuse what goes against the order: in a small planted tree, an
# upward include in ui/, an include between the two parts of the model on one level, an upward
# include in the core, a program's header in the core, and a Qt header in the core; and it must
# blame nothing else.
set -uo pipefail
check="$(dirname "$0")/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/ui/common" "$tree/ui/app" "$tree/model/base" "$tree/model/editing" \
  "$tree/model/evaluation" "$tree/storage" "$tree/cli"
printf '#include "ui/common/dialogs.h"\n#include "model/base/task.h"\n' >"$tree/ui/app/fine.h"
printf '#include "model/editing/rule_edit.h"\n' >"$tree/storage/fine.cpp"
printf '#include "storage/crypt_lib.h"\n' >"$tree/cli/fine.cpp"
printf '#include "ui/app/main_window.h"\n' >"$tree/ui/common/upward.h"
printf '#include "model/editing/rule_edit.h"\n' >"$tree/model/evaluation/sideways.h"
printf '#include "storage/task_text.h"\n' >"$tree/model/base/upward.h"
printf '#include "ui/common/dialogs.h"\n' >"$tree/storage/program.cpp"
printf '#include "cli/options.h"\n' >"$tree/ui/app/other_program.cpp"
printf '#include <QString>\n' >"$tree/model/base/qt.h"
if output=$("$check" "$tree" 2>&1); then
  echo "check_layers passed a tree with includes against the order" >&2
  exit 1
fi
expected=(
  'ui/common/upward.h:1: includes ui/app/main_window.h'
  'model/evaluation/sideways.h:1: includes model/editing/rule_edit.h'
  'model/base/upward.h:1: includes storage/task_text.h'
  'storage/program.cpp:1: includes ui/common/dialogs.h'
  'ui/app/other_program.cpp:1: includes cli/options.h'
  'model/base/qt.h: the core includes a Qt header'
)
for line in "${expected[@]}"; do
  if ! grep -qF "$line" <<<"$output"; then
    echo "check_layers did not blame: $line" >&2
    echo "$output" >&2
    exit 1
  fi
done
if grep -q 'fine' <<<"$output"; then
  echo "check_layers blamed an include that follows the order:" >&2
  echo "$output" >&2
  exit 1
fi
echo "check_layers refuses every planted include against the order"
