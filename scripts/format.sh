#!/usr/bin/env bash
# Formats the repository's C and C++ files with its .clang-format (clang-format 14, as Debian 12
# ships it). With --check, changes nothing and fails, listing the files, when any file differs.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
    --check) check=true ;;
    "") ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

formatter=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
        formatter=$candidate
        break
    fi
done
if [[ -z $formatter ]]; then
    echo "clang-format 14 is missing (Debian package clang-format)" >&2
    exit 1
fi

mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' ':!:tests/fuzz/corpus/*')
if ! $check; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
differing=()
for f in "${files[@]}"; do
    "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1 || differing+=("$f")
done
if ((${#differing[@]})); then
    echo "These files differ from .clang-format (bash scripts/format.sh rewrites them):" >&2
    printf '  %s\n' "${differing[@]}" >&2
    exit 1
fi
echo "All ${#files[@]} C and C++ files are formatted."
