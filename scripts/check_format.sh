#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted as .clang-format says
# (`make format` formats them all).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is missing (scripts/bootstrap.sh installs it)" >&2
  exit 1
fi
files=$(git ls-files '*.cpp' '*.h')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
echo "check_format: $(echo "$files" | wc -l) files formatted"
