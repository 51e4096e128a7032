#!/usr/bin/env bash
# The host grids (data grid, string grid, decision grid) over the sample data, and the text file
# dialog of the text printing component, in the language BXR_LANG.
set -euo pipefail
"$BUILD_DIR/tests/autoprint/autoprint_screenshots" "$OUT" "$BXR_LANG" "$BUILD_DIR/examples/data/sales.db"
