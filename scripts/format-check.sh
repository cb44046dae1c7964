#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE (default: the merge base with main, else HEAD~1) are
# formatted as .clang-format says. Only changed lines are checked, so older code need not be reformatted
# first. Prints the wanted change and exits 1 when a line differs. Usable from CI or a pre-commit hook
# (there, pass --cached to check what is staged).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-diff-14 || command -v clang-format-diff || true)
if [ -z "$tool" ]; then
    echo "format-check: clang-format-diff not found (apt-get install clang-format-14)" >&2
    exit 1
fi
if [ "${1:-}" = --cached ]; then
    range=(--cached)
else
    base=${1:-$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD~1 2>/dev/null || true)}
    [ -n "$base" ] || { echo "format-check: nothing to compare with"; exit 0; }
    range=("$base")
fi
diff=$(git diff -U0 --no-color "${range[@]}" -- '*.h' '*.cpp' | "$tool" -p1)
if [ -n "$diff" ]; then
    echo "$diff"
    echo "format-check: the changed lines above differ from .clang-format (fix with clang-format-diff -p1 -i)" >&2
    exit 1
fi
echo "format-check: changed lines are formatted"
