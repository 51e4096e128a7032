#!/usr/bin/env bash
# The pictures of sample pages that the README shows: each page of the sales dashboard's PDF as a
# PNG in docs/images/ (sales-dashboard-1.png, ...). Run after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
BXR="$BUILD_DIR/apps/bxr/bxr"
REPORTS="$BUILD_DIR/examples/reports"
for f in "$BXR" "$REPORTS/sales-dashboard.bxr"; do
  [ -f "$f" ] || { echo "$f is missing; build first (bash scripts/build.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/images
"$BXR" render "$REPORTS/sales-dashboard.bxr" -o "$work/sales-dashboard.pdf" --locale en_US
rm -f docs/images/sales-dashboard-*.png
pdftoppm -png -r 80 "$work/sales-dashboard.pdf" docs/images/sales-dashboard
ls docs/images/sales-dashboard-*.png
