#!/usr/bin/env bash
# The cross-tab of the sales dashboard in the designer window and in its dialog, in the language
# BXR_LANG.
set -euo pipefail
"$BUILD_DIR/tests/designer/dialogs/crosstab_screenshots" "$OUT" "$BXR_LANG" "$BUILD_DIR/examples/reports/sales-dashboard.bxr"
