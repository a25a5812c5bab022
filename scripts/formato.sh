#!/usr/bin/env bash
# formato.sh [--arreglar]: checks that every C++ file of the tree is laid out
# as .clang-format says; with --arreglar, rewrites the files that are not.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t archivos < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t archivos < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi
if [ "${1:-}" = "--arreglar" ]; then
  printf '%s\0' "${archivos[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
  exit 0
fi
informe=$(mktemp)
trap 'rm -f "$informe"' EXIT
if ! printf '%s\0' "${archivos[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run --Werror 2>"$informe"; then
  grep -o '^[^:]*\.\(cpp\|h\):' "$informe" | sort -u | sed 's/:$//; s/^/  /'
  echo "formato.sh: these files are not laid out as .clang-format says; scripts/formato.sh --arreglar rewrites them" >&2
  exit 1
fi
