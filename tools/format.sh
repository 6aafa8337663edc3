#!/usr/bin/env bash
# Lays out every C++ file of the tree as .clang-format says; with --check, changes nothing
# and lists the files that differ, failing when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --check ]]; then
  differ=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 25 clang-format --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  if [[ -n $differ ]]; then
    echo "$differ"
    echo "$(wc -l <<<"$differ") files differ from .clang-format; tools/format.sh lays them out." >&2
    exit 1
  fi
  echo "format: every file follows .clang-format"
else
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 25 clang-format -i
fi
