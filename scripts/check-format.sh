#!/usr/bin/env bash
# Fails when a C++ file of the tree is not in the project's clang-format style (.clang-format).
# Usage: scripts/check-format.sh        check, listing the files that differ
#        scripts/check-format.sh --fix  rewrite them in place
set -euo pipefail
cd "$(dirname "$0")/.."
# The tracked sources; outside a usable git checkout, the source folders' files.
if ! mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null) || [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find app bench content game platform tests tools \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-format: ${#bad[@]} file(s) not in the project's style (scripts/check-format.sh --fix rewrites them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in the project's style"
