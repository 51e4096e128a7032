#!/usr/bin/env bash
# The main job: renders the invoice report from the sample SQLite data to PDF and to text and
# says where the files are.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
OUT=${OUT:-$PWD/out}
BXR="$BUILD_DIR/apps/bxr/bxr"
REPORT="$BUILD_DIR/examples/reports/invoice.bxr"
DB="$BUILD_DIR/examples/data/sales.db"
for f in "$BXR" "$REPORT" "$DB"; do
  if [ ! -f "$f" ]; then
    echo "$f is missing; build first (bash scripts/build.sh)" >&2
    exit 1
  fi
done
mkdir -p "$OUT"
# The report carries its dataset Lines (one row per order line with its order and customer),
# read from the sample database beside it (../data/sales.db).
"$BXR" render "$REPORT" -o "$OUT/invoice.pdf" --locale en_US
"$BXR" render "$REPORT" -o "$OUT/invoice.txt" --locale en_US
echo "The invoice report is in $OUT/invoice.pdf and $OUT/invoice.txt"
