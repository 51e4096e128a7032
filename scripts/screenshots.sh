#!/usr/bin/env bash
# Takes the screenshots of the windows and dialogs under a real X server (Xvfb) in English,
# German and Russian, into out/screenshots/. Each part of the GUI has its own script in
# scripts/screenshots.d/, run once per language with BUILD_DIR, OUT (the folder to write to) and
# BXR_LANG (en, de, ru) set, and DISPLAY pointing at the X server.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${BXR_UNDER_XVFB:-}" ]; then
  exec env BXR_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
fi
export BUILD_DIR=${BUILD_DIR:-$PWD/build}
export OUT=${OUT:-$PWD/out/screenshots}
export QT_QPA_PLATFORM=xcb
mkdir -p "$OUT"
for part in scripts/screenshots.d/*.sh; do
  [ -e "$part" ] || continue
  for lang in ${LANGS:-en de ru}; do
    echo "== $part ($lang)"
    BXR_LANG=$lang bash "$part"
  done
done
ls "$OUT"
