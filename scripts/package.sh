#!/usr/bin/env bash
# Builds the Debian package of the library, its headers, the bxr tool, the man page and the
# sample reports into out/ (bash scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=${OUT:-$PWD/out}
mkdir -p "$OUT"
(cd "$BUILD_DIR" && cpack -G DEB -B "$OUT/cpack" > "$OUT/cpack.log")
mv "$OUT"/cpack/*.deb "$OUT"/
rm -rf "$OUT/cpack"
ls "$OUT"/*.deb
