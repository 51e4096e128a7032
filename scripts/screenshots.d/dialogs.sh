#!/usr/bin/env bash
# Every designer dialog (element properties, format, expression builder, groups, explorer, data
# sources, wizard), filled from the invoice sample and its stored data, in the language BXR_LANG.
set -euo pipefail
cd "$(dirname "$0")/../.."
"$BUILD_DIR/tests/designer/dialogs/dialog_screenshots" "$OUT" "$BXR_LANG" "$BUILD_DIR/examples/reports/invoice.bxr"
