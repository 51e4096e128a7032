#!/bin/bash
# The speed and memory table in one command: the grouped "Page n of m" report from SQLite to
# PDF by bxr on every core and with --jobs 1 against the QPdfWriter floor, at 10,000, 100,000
# and 1,000,000 rows (or the rows given), medians of interleaved rounds; then, with --formats,
# every export format at 1,000,000 rows.
#
#     bench/run-table.sh [--build DIR] [--formats] [ROWS...]
set -euo pipefail
build=build
formats=0
rows=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --formats) formats=1; shift ;;
    *) rows+=("$1"); shift ;;
  esac
done
cmake --build "$build" --target bench_scale bxr >/dev/null
export QT_QPA_PLATFORM=offscreen
"$build/bench/bench_scale" table "${rows[@]}"
if [ "$formats" = 1 ]; then
  "$build/bench/bench_scale" formats 1000000
fi
