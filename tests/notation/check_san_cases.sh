#!/usr/bin/env bash
# Writes the SAN cases afresh with chess.js and compares them with the committed file, so
# the data and its generator cannot drift apart. Skips (77) without node or chess.js.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: check_san_cases.sh OUTPUT}"
command -v node >/dev/null || { echo "node is missing"; exit 77; }
[ -d "$here/node_modules/chess.js" ] || { echo "chess.js is missing (npm ci in $here)"; exit 77; }
node "$here/gen_san_cases.js" "$out"
cmp "$out" "$here/san_cases.txt"
