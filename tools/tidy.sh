#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) on every source of the build and fails on a
# finding that tools/tidy-baseline.txt does not list. Findings are compared by file, check and
# message, not by line, so an edit above one does not make it new. With --baseline, writes
# today's findings as the new baseline instead (after fixing some, or to accept one).
set -euo pipefail
export LC_ALL=C  # one collation for sort and comm
top=$(cd "$(dirname "$0")/.." && pwd)
baseline="$top/tools/tidy-baseline.txt"
cd "$top"
[[ -f build/compile_commands.json ]] || { echo "tidy: configure the build first (tools/setup.sh)" >&2; exit 1; }

# One line per finding: "file: message [check]"; a header seen from many sources counts once.
findings=$(python3 -c '
import json, sys
for e in json.load(open("build/compile_commands.json")):
    f = e["file"]
    if "/build" not in f[len(sys.argv[1]):]: print(f)' "$top" | sort -u |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet 2>/dev/null |
  sed -n "s|^$top/\([^:]*\):\([0-9]*\):[0-9]*: warning: \(.*\)|\1:\2: \3|p" | sort -u |
  sed 's/^\([^:]*\):[0-9]*: /\1: /' | sort)

if [[ ${1:-} == --baseline ]]; then
  printf '%s\n' "$findings" | sed '/^$/d' >"$baseline"
  echo "tidy: $(wc -l <"$baseline") findings written to tools/tidy-baseline.txt"
  exit 0
fi
new=$(comm -23 <(printf '%s\n' "$findings" | sed '/^$/d') <(sort "$baseline"))
if [[ -n $new ]]; then
  echo "$new"
  echo "tidy: $(wc -l <<<"$new") findings not in tools/tidy-baseline.txt (fix them, or accept with --baseline)" >&2
  exit 1
fi
echo "tidy: no finding beyond the $(wc -l <"$baseline") of the baseline"
