#!/usr/bin/env bash
# The main job: renders the sample report from the sample data and says where the files are.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
OUT=${OUT:-$PWD/out}
mkdir -p "$OUT"
BXR="$BUILD_DIR/apps/bxr/bxr"
SAMPLE="$BUILD_DIR/examples/reports/sample.bxr"
if [ -f "$SAMPLE" ]; then
  "$BXR" dump "$SAMPLE" > "$OUT/sample.txt"
  echo "The component tree of $SAMPLE is in $OUT/sample.txt"
else
  echo "no sample report was built" >&2
  exit 1
fi
