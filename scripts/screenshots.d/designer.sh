#!/usr/bin/env bash
# The report designer with the invoice report open, and its settings dialogs, in the language
# BXR_LANG.
set -euo pipefail
BXR="$BUILD_DIR/apps/bxr/bxr"
REPORT="$BUILD_DIR/examples/reports/invoice.bxr"
DB="$BUILD_DIR/examples/data/sales.db"
SQL=$(cat examples/reports/invoice.sql)
BXR_SCREENSHOT="$OUT/designer-$BXR_LANG.png" "$BXR" design "$REPORT" --data "Lines=sqlite:$DB?sql=$SQL" --lang "$BXR_LANG"
echo "$OUT/designer-$BXR_LANG.png"
# The invoice as orders with their lines (sub-detail bands).
BXR_SCREENSHOT="$OUT/designer-master-detail-$BXR_LANG.png" "$BXR" design "$BUILD_DIR/examples/reports/invoice-master-detail.bxr" --lang "$BXR_LANG"
echo "$OUT/designer-master-detail-$BXR_LANG.png"
# The customer list with its sub-report of each customer's orders.
BXR_SCREENSHOT="$OUT/designer-subreport-$BXR_LANG.png" "$BXR" design "$BUILD_DIR/examples/reports/customers.bxr" --lang "$BXR_LANG"
echo "$OUT/designer-subreport-$BXR_LANG.png"
# Its settings dialogs (report settings, designer options), every tab.
"$BUILD_DIR/tests/designer/designer_screenshots" "$OUT" "$BXR_LANG" "$REPORT"
