#!/usr/bin/env bash
# The designer's workspace on the invoice (docked explorer, property grid on two selected
# captions) and the page zoomed to 50 % and 200 %, in the language BXR_LANG; in English also at
# twice the scale.
set -euo pipefail
REPORT="$BUILD_DIR/examples/reports/invoice.bxr"
"$BUILD_DIR/tests/designer/dialogs/workspace_screenshots" "$OUT" "$BXR_LANG" "$REPORT"
echo "$OUT/workspace-$BXR_LANG.png"
echo "$OUT/workspace-grid-narrow-$BXR_LANG.png"
echo "$OUT/workspace-zoom50-$BXR_LANG.png"
echo "$OUT/workspace-zoom200-$BXR_LANG.png"
echo "$OUT/workspace-wizard-$BXR_LANG.png"
if [ "$BXR_LANG" = en ]; then
  QT_SCALE_FACTOR=2 "$BUILD_DIR/tests/designer/dialogs/workspace_screenshots" "$OUT" "$BXR_LANG" "$REPORT" -x2
  echo "$OUT/workspace-$BXR_LANG-x2.png"
fi
