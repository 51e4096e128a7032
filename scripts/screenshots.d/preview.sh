#!/usr/bin/env bash
# The preview window on the invoice at fit-to-width and at 200 % with margins and grid, its
# lens, the last page whole, the setup dialog for printing and for export, and the progress form.
set -euo pipefail
cd "$(dirname "$0")/../.."
SQL=$(cat examples/reports/invoice.sql)
"$BUILD_DIR/tests/preview/preview_screenshots" "$OUT" "$BXR_LANG" "$BUILD_DIR/examples/reports/invoice.bxr" \
  "Lines=sqlite:$BUILD_DIR/examples/data/sales.db?sql=$SQL"
